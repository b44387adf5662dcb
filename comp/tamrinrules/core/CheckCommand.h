#pragma once

// CheckCommand: what every validation run holds, and its formal phase.
//
// Before any rule runs, formalePruefung checks every value of the input data
// (in a partial validation only the selected occurrences): the field must be
// known, its indices and sub-area number within the metadata's limits, and
// its value non-empty, made of permitted characters, without a blank or tab
// at either end, at most 99999 characters long and accepted by the field's
// format definition. Every violation is reported to the result sink under
// the rule name "formalePruefung" with its message key (the key stands in the
// place of a rule number) and the German text of its message id:
//
//   feldLeer 74, ZeichenNichtImZeichensatz 79, fuehrendesBlank 76,
//   nachfolgendesBlank 77, wertZuLang 75, falscheAnzahlIndices 80,
//   zuKleineLfdNummer 66*, zuKleineZeile 68*, zuKleineKontextnummer 81*,
//   zuGrosseLfdNummer 67, zuGrosseZeile 69, zuGrosseKontextnummer 82,
//   usbAngegebenBeiMaxUsbNull 73, keinUsbAngegeben 72, zuKleinerUsb 70*,
//   zuGrosserUsb 71, feldUnbekannt 78        (* without an info log line)
//
// A value that passes is converted into its internal form and handed to the
// data store, in identifier order; a value whose check failed is recorded as
// faulty (the rules then read it as undefined). With the rule kind 1 (hints
// only) the checks still filter the values but report nothing.
//
// The validation run (ValidationCommand) derives from it; the data sorter's
// formal pre-check uses the constructor with data. The metadata view, the
// rule set, the logger and the data are not owned and must outlive the
// command; the command owns its data store, mode copy, conversion
// information and character tester. One command per call, single-threaded.
//
// Throws: formal violations never throw. What the metadata view, the format
// definitions, their conversions and the data store raise passes through and
// ends the phase; so does the conversion information's refusal of a display
// information at construction.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/LegalCharTester.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"

namespace tamrinrules_37_0 {

class FeldTabelle;
class IDefdatenSteuernummer;
class IFormatDefinition;
class IMetaDataValidierung;
struct FeldAngaben;

class CheckCommand {
public:
    // A command over the data with the default mode (the data sorter's check).
    CheckCommand(IValidatorIntern* regeln, IMetaDataValidierung* meta, ILogger* logger, IDaten* daten);
    CheckCommand(const CheckCommand&) = delete;
    CheckCommand& operator=(const CheckCommand&) = delete;
    virtual ~CheckCommand();

    // The formal phase over every value of the data store's data, or over the
    // occurrences of `relevant` (null or empty: every value). A pattern in
    // `relevant` (index or sub-area 0) stands for every occurrence it matches.
    void formalePruefung(const std::set<RtInternalIdentifier>* relevant, IErgebnis* ergebnis);

    // Reports a formal error unless reporting is off: "<fieldName>" in the
    // message becomes the data's text for the occurrence; the info line
    // "Feld <text> hat formalen Fehler key: message" is written first (with
    // the message as given).
    void meldeFormalenFehler(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& schluessel,
                             const std::string& meldung, int kategorie);
    // The same without the log line, always with the category 1.
    void meldeFormalenFehlerOhneLog(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& schluessel,
                                    const std::string& meldung);

    RuntimeDataStore& getRuntimeDataStore() { return daten_; }
    const RuntimeDataStore& getRuntimeDataStore() const { return daten_; }
    ValidationLogger& getLogger() { return logger_; }
    const ValidierungsModus& getModus() const { return modus_; }
    const KonvertierungsInformation& getKonvertierungsInformation() const { return konvertierungsInformation_; }
    IMetaDataValidierung* getMeta() const { return meta_; }
    // Values whose format check reported a finding but kept the value.
    int getPassedFindings() const { return passedFindings_; }
    // The highest maximum sub-area count of the fields checked; -1 before any.
    int getMaxUsb() const { return maxUsb_; }
    bool isReportFormalErrors() const { return reportFormalErrors_; }

protected:
    // The run's constructor: the mode given, no data yet.
    CheckCommand(IValidatorIntern* regeln, const ValidierungsModus& modus, IMetaDataValidierung* meta, ILogger* logger);

    ValidationLogger logger_;
    ValidierungsModus modus_;
    KonvertierungsInformation konvertierungsInformation_;
    IValidatorIntern* regeln_;
    IMetaDataValidierung* meta_;
    RuntimeDataStore daten_;
    LegalCharTester legalCharTester_;
    bool reportFormalErrors_;
    int passedFindings_;
    int maxUsb_;
    const IDefdatenSteuernummer* defdaten_;
    // The metadata's answers per field; null for a view that has none.
    const FeldTabelle* feldTabelle_;

private:
    // One occurrence that passed, in the order of the scan: the value as
    // given and converted, the field's answers (null for a container value
    // or a placeholder) and whether its sub-area still has to be numbered.
    // The occurrence is held by its parts, not as an identifier: a value
    // costs no heap object of its own beyond texts too long to be inline.
    struct Ergebnis {
        Ergebnis(const std::string* pfad_, const std::vector<int>& indizes_, int usb_, std::string&& gegeben_,
                 std::string&& intern_, const FeldAngaben* feld_, bool vorbelegen_);
        // Both values as the data hold them in `gelesen_`.
        Ergebnis(const std::string* pfad_, const std::vector<int>& indizes_, int usb_, std::string_view gelesen_,
                 const FeldAngaben* feld_, bool vorbelegen_);
        // The path, in a text that outlives the phase.
        const std::string* pfad;
        int usb;
        std::uint32_t anzahl;
        const int* indizes() const { return lang ? lang.get() : kurz; }
        // Sets `ziel` to this occurrence, keeping its storage.
        void alsIdentifier(RtInternalIdentifier& ziel) const;
        RtInternalIdentifier identifier() const {
            return RtInternalIdentifier(*pfad, std::vector<int>(indizes(), indizes() + anzahl), usb);
        }
        // As RtInternalIdentifier's order, the entry having no semantic index.
        int vergleiche(const std::string& anderer, const int* andere, std::size_t andereAnzahl, int andererUsb) const;

        int kurz[4];
        std::unique_ptr<int[]> lang;
        std::string gegeben;
        std::string intern;
        const FeldAngaben* feld;
        // The value's text in the data, which the store may refer to; a null
        // data() where the data keep none.
        std::string_view gelesen;
        bool vorbelegen;
        // Both values are `gelesen`; `gegeben` and `intern` stay empty.
        bool wieGelesen = false;
        std::string_view internerText() const { return wieGelesen ? gelesen : std::string_view(intern); }

    private:
        void uebernimmIndizes(const std::vector<int>& indizes_);
    };
    // The entries in blocks of a fixed size. The store takes the values in
    // identifier order, which walks the few ascending runs of the scan side
    // by side: a block is given up once all its entries are taken, so that a
    // large declaration's values are not held twice.
    class Ergebnisse {
    public:
        template <typename... Args>
        void emplace_back(Args&&... args) {
            if (bloecke_.empty() || bloecke_.back().size() == BLOCK) {
                bloecke_.emplace_back();
                bloecke_.back().reserve(BLOCK);
                genommen_.push_back(0);
            }
            bloecke_.back().emplace_back(std::forward<Args>(args)...);
            ++anzahl_;
        }
        std::size_t size() const { return anzahl_; }
        Ergebnis& operator[](std::size_t i) { return bloecke_[i / BLOCK][i % BLOCK]; }
        const Ergebnis& operator[](std::size_t i) const { return bloecke_[i / BLOCK][i % BLOCK]; }
        // The entry's values have been taken; the last taken of a block
        // frees it.
        void genommen(std::size_t i);

    private:
        static const std::size_t BLOCK = 256;
        std::vector<std::vector<Ergebnis>> bloecke_;
        std::vector<std::size_t> genommen_;
        std::size_t anzahl_ = 0;
    };
    using Einschraenkung = std::map<std::string, std::set<RtInternalIdentifier>>;
    // The paths of the entries that are no field's unique name.
    std::unordered_set<std::string> namen_;
    // The view's encoding and kind, asked once for the values of a phase.
    bool utf8_ = false;
    bool quelldatenart_ = false;

    // The positions of the entries in identifier order, each identifier once:
    // of equal identifiers the first recorded stays, as in an ordered map.
    static std::vector<std::size_t> ordne(const Ergebnisse& ergebnisse);

    // Index count, lower and upper bounds; false after reporting the first
    // violation.
    bool pruefeIndizes(IErgebnis* ergebnis, const IIdentifier& feld, const std::vector<long>& maxIndizes);
    bool pruefeUsb(IErgebnis* ergebnis, const IIdentifier& feld, int max);
    // The value checks; the format definition's result, or 1 after a
    // violation found here. `angaben` are the character test's findings,
    // null when it refused the value.
    int pruefeWert(IErgebnis* ergebnis, const IIdentifier& feld, std::string_view wert, const IFormatDefinition* format,
                   bool enumeration, const Textangaben* angaben);
    void pruefeContainerWert(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& wert,
                             Ergebnisse& ergebnisse);
    // The parent group occurrences of the identifier, innermost first, up to
    // the first one already in `bekannt` (then not included).
    template <typename Menge>
    std::vector<RtInternalIdentifier> elternGruppen(const RtInternalIdentifier& identifier, const Menge& bekannt) const;
    static bool istRelevant(const Einschraenkung& einschraenkung, const RtInternalIdentifier& identifier);
    // The template of the message id with the run's table and encoding.
    std::string vorlage(int meldungsId) const;
    std::string feldText(const IIdentifier& feld) const;
    void melde(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& schluessel, int meldungsId,
               bool mitLog);
};

}  // namespace tamrinrules_37_0
