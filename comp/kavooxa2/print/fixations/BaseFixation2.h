// The general print variables of every printed declaration: program version
// line and footer, print mode and its hint, signed or not, test case or not,
// date and time of the transmission, the framework's operating mode, the
// data fields the template lists by id, the debug variables, the names of the
// taxable persons, the tax office's name, the texts of the signature blocks
// 1030/1031, the case subtype and the PDF file name; and, for fixations built
// on it, the sender blocks, a tax number in its print form and the assessment
// period as text.
//
// The print preparation makes one as a local object and calls evaluate and
// the exports it needs; no template names it. evaluate throws PrintException
// (source path "comp/kavooxa2/print/fixations/BaseFixation2") when the
// data-set service, the print data or the document store are missing;
// exportOperatingMode when the data-set service is missing, istSigniert when
// the print data are. Everything else that is missing is logged or skipped.
// The class holds no data; all state lives in the framework's stores.
//
//   formatVersion("32, 1, 6, 0") == "32.1.6"
//   exportAusgabedateiname with prefix "2018", data kind "GewSt", suffix
//     "1234567890" and preview: "2018GewSt1234567890_Preview.pdf"
#pragma once

#include <array>
#include <list>
#include <string>

#include "kavoapi/IHostServices.h"
#include "kavoapi/IPrintDaten.h"
#include "kavoapi/IProcessingOptions.h"
#include "print2/FormatFixationExternalClass.h"

namespace kavo::print2::businesslogic {

class BaseFixation2 : public FormatFixationExternalClass {
public:
    using Service = BaseIntrusivePtr<DataSetServiceKAVODataImpl>;
    using Variablen = BaseIntrusivePtr<FormatStateVariables>;
    using PrintDaten = kavo::plugin2::iface::IPrintDaten;
    // Name kind 2 and the telephone (8) and e-mail (9) ids of a prefixed sender.
    using NamensSuffixe = std::array<std::string, 9>;
    using AdressSuffixe = std::array<std::string, 8>;

    ~BaseFixation2() override;

    void evaluate(FormatState* state, std::list<std::string> parameters, SimplyTypedMap* fixationVariables,
                  SimplyTypedMap* exportVariables) override;
    void finalize(FormatState* state) override;

    virtual bool exportSteuernummer(const kavo::plugin2::iface::IHostServices* converter,
                                    const std::string& steuernummer, SimplyTypedMap* parameters,
                                    SimplyTypedMap* exportVariables, const std::string& variableName);
    virtual bool exportAbsenderPrefixed(FormatState* state, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables,
                                        int nummer, std::string ueberschrift, int namensart, std::string prefix,
                                        NamensSuffixe namen, AdressSuffixe adresseA, AdressSuffixe adresseB,
                                        AdressSuffixe adresseC);
    // The sixteen ids: name parts 1-3; street, house number, its suffix;
    // postcode A, town, town addition, postcode B; P.O. box, its postcode,
    // town C, postcode C; telephone, e-mail.
    virtual bool exportAbsender(FormatState* state, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables,
                                int nummer, const std::string& ueberschrift, const std::string& name1,
                                const std::string& name2, const std::string& name3, const std::string& strasse,
                                const std::string& hausnummer, const std::string& hausnummerZusatz,
                                const std::string& plzA, const std::string& ort, const std::string& ortZusatz,
                                const std::string& plzB, const std::string& postfach, const std::string& postfachPlz,
                                const std::string& ortC, const std::string& plzC, const std::string& telefon,
                                const std::string& email);
    virtual bool exportVeranlagungszeitraum(SimplyTypedMap* exportVariables, const std::string& variableName,
                                            const std::string& jahr, const std::string& zeitraumCode);
    virtual bool istSigniert(const PrintDaten* printDaten);
    virtual void exportBlock103031(bool signiert, bool mitBescheid, const std::string& lang1031,
                                   const std::string& kurz1031, const std::string& lang1030,
                                   const std::string& kurz1030, const std::string& unterschriftlinie1030,
                                   SimplyTypedMap* parameters, SimplyTypedMap* exportVariables);
    virtual void exportSteuernamen(const Service& service, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables);
    virtual void exportOperatingMode(FormatState* state, const Variablen& variables);
    virtual void exportProgrammversion(const PrintDaten* printDaten, const Variablen& variables,
                                       SimplyTypedMap* parameters, SimplyTypedMap* exportVariables);
    virtual void onClientMode(const Variablen& variables);
    virtual void onServerMode(const Variablen& variables);
    virtual std::string formatVersion(const std::string& version);
    virtual std::string formatPluginName(const std::string& name);
    virtual void exportHashcode(const std::string& hashcode, SimplyTypedMap* exportVariables);
    virtual void exportUebermittlungszeitpunkt(const PrintDaten* printDaten, SimplyTypedMap* exportVariables);
    virtual void exportDebugVariablen(FormatState* state, SimplyTypedMap* exportVariables, const std::string& name);
    virtual void exportSigniert(const Variablen& variables, const PrintDaten* printDaten);
    virtual void exportTestfall(const Service& service, SimplyTypedMap* exportVariables);
    virtual void exportDruckmodus(int druckmodus, SimplyTypedMap* exportVariables);
    virtual void exportFeldvariablen(FormatState* state, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables,
                                     const std::string& listName, bool optional);

    void exportAusgabedateiname(const kavo::plugin2::iface::IProcessingOptions* options, const std::string& prefix,
                                const std::string& suffix, SimplyTypedMap* exportVariables);
    void exportFinanzamtname(const PrintDaten* printDaten, SimplyTypedMap* exportVariables);
    void exportUnterfallart(const std::string& text, SimplyTypedMap* exportVariables);
    void exportAbsenderSimple(FormatState* state, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables,
                              int nummer, const std::string& ueberschrift, const std::string& name,
                              const std::string& strasse, const std::string& plz, const std::string& ort,
                              const std::string& telefon, const std::string& email);

private:
    // The start of every sender export: the data-set service (false after the
    // level-4 line when there is none) and the two prefixes.
    bool absenderAnfang(FormatState* state, SimplyTypedMap* parameters, Service& service, std::string& telefonPrefix,
                        std::string& emailPrefix) const;
    // The value of a field id that has a value: the id is not empty and the
    // service finds the field.
    static bool feldwert(const Service& service, const std::string& id, std::string& wert);
};

// A text read from a typed map, empty when the variable is missing.
std::string lese(const SimplyTypedMap* map, const std::string& name);

}  // namespace kavo::print2::businesslogic
