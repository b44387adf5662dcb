#pragma once

// The format of one field and what every format shares: the interface
// IFormatDefinition, its factory, the check context FormatPruefKontext and
// the reporting of a formal error.
//
// A format definition is built once per field from a type code and a
// generated format record, owned by the field's metadata and immutable
// afterwards: check, getWert, konvertiere and vergleiche may run concurrently
// on one instance. Exceptions raised inside check (an invalid pattern, an
// unsupported predefined type) pass to the caller; nothing has been reported
// for the value then. getWert never throws.
//
// check results: 0 the value passed; 1 a finding was reported (unless
// suppressed) and the value is unusable; 2 the finding's key was
// "testIDNummer" and the value is kept like a valid one.

#include <string>
#include <string_view>

#include <boost/any.hpp>

namespace tamrinrules_37_0 {

class DarstellungsInformation;
class IDaten;
class IDefdatenSteuernummer;
class IErgebnis;
class IIdentifier;
class IMetaDataValidierung;
class KonvertierungsInformation;
class ValidationLogger;
struct FormatPruefKontext;

class IFormatDefinition {
public:
    virtual ~IFormatDefinition();

    // The formal check of the context's value (result codes above).
    virtual int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const = 0;
    // The format's property under the key, or the empty property value.
    virtual const boost::any& getWert(const std::string& key) const = 0;
    // The value zero in display form; the empty text unless a format says otherwise.
    virtual std::string getNullwert(const IMetaDataValidierung& meta, const DarstellungsInformation& darstellung) const;
    // The type code: 0 number, 1 text (also both enumerations), 2 date,
    // 3 date range, 4 yes, 5 yes/no, 6 predefined type.
    virtual int getFormatTyp() const = 0;
    // The value in display form (flag set) or internal form (flag clear);
    // unchanged unless a format says otherwise.
    virtual std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                                    const IDefdatenSteuernummer* defdaten) const;
    // True when konvertiere returns every value unchanged under that
    // information, so that a caller may keep a value instead of converting
    // it; false where a value may change.
    virtual bool konvertiertUnveraendert(const KonvertierungsInformation& info, bool inDarstellung) const;
    // Two values in internal form: -1 when the first sorts before the
    // second, 1 when after, 0 when equal.
    virtual int vergleiche(const std::string& a, const std::string& b) const = 0;

protected:
    IFormatDefinition();
    // The answer of getWert for a key the format does not know.
    const boost::any& getLeererWert() const { return leererWert_; }

private:
    IFormatDefinition(const IFormatDefinition&) = delete;
    IFormatDefinition& operator=(const IFormatDefinition&) = delete;

    const boost::any leererWert_;
};

// The format factory: a new definition owned by the caller, or null for a
// code outside 0 to 8. The record is handed unchanged to the chosen class;
// its layout depends on the code (the format records of
// tamrinrules/base/GenerierteEintraege.h). Exceptions of a constructor pass
// to the caller.
IFormatDefinition* createFormatDefinition(int formatTyp, const void* formatEintrag);

// What the character test learnt about a permitted text in its one pass,
// so that a format check need not walk the text again.
struct Textangaben {
    // A line feed or a carriage return among the characters.
    bool umbruch;
    // The length in characters: decoded UTF-8 characters, or bytes when the
    // text is not read as UTF-8.
    int zeichen;
};

// The findings read from the text alone.
Textangaben leseTextangaben(std::string_view text, bool utf8);

// The argument record of check. It holds a copy of the value, or, built with
// `geliehen`, refers to the caller's text, which must then outlive it
// unchanged; the other arguments as given. It owns none of the objects
// pointed to, which must live at least as long as the check. A copy of a
// context holds a copy of its value.
struct FormatPruefKontext {
    struct Geliehen {};
    static constexpr Geliehen geliehen{};

    FormatPruefKontext(const std::string& wert, const IIdentifier* identifier, IErgebnis* ergebnis,
                       bool meldungUnterdruecken, const KonvertierungsInformation* konvertierungsInformation,
                       const IDefdatenSteuernummer* defdaten, ValidationLogger* logger, IDaten* daten, bool rofoModus,
                       bool utf8);
    // The value checked per field occurrence is not copied.
    FormatPruefKontext(Geliehen, std::string_view wert, const IIdentifier* identifier, IErgebnis* ergebnis,
                       bool meldungUnterdruecken, const KonvertierungsInformation* konvertierungsInformation,
                       const IDefdatenSteuernummer* defdaten, ValidationLogger* logger, IDaten* daten, bool rofoModus,
                       bool utf8);
    FormatPruefKontext(Geliehen, std::string&&, const IIdentifier*, IErgebnis*, bool, const KonvertierungsInformation*,
                       const IDefdatenSteuernummer*, ValidationLogger*, IDaten*, bool, bool) = delete;
    FormatPruefKontext(const FormatPruefKontext& anderer);
    FormatPruefKontext& operator=(const FormatPruefKontext&) = delete;

    // Replaces every "<fieldName>" in the text by the field's text form and
    // reports the text under the key (meldeFehler); returns its result.
    int melde(const std::string& fehlerSchluessel, const std::string& text) const;
    // The field's text form as the data object gives it (IDaten::getXPath);
    // without data the identifier's path, without identifier the empty text.
    std::string getFeldname() const;

private:
    FormatPruefKontext(bool kopieren, std::string_view wert, const IIdentifier* identifier, IErgebnis* ergebnis,
                       bool meldungUnterdruecken, const KonvertierungsInformation* konvertierungsInformation,
                       const IDefdatenSteuernummer* defdaten, ValidationLogger* logger, IDaten* daten, bool rofoModus,
                       bool utf8);

    std::string eigenerWert_;

public:
    std::string_view wert;
    const IIdentifier* identifier;
    IErgebnis* ergebnis;
    bool meldungUnterdruecken;
    const KonvertierungsInformation* konvertierungsInformation;
    const IDefdatenSteuernummer* defdaten;
    ValidationLogger* logger;
    IDaten* daten;
    bool rofoModus;
    bool utf8;
    // The character test's findings about the value, read in the mode of
    // `utf8`; null when unknown (then a check that needs them reads the text).
    const Textangaben* textangaben = nullptr;
};

// Reports one formal error to the receiver (rule "formalePruefung", the key
// in the place of the rule's id, category 1, a set holding the identifier and
// two empty sets) unless `unterdruecken` is set or there is no receiver or no
// identifier to report at. Returns 2 for the key "testIDNummer", else 1.
int meldeFehler(IErgebnis* ergebnis, const std::string& fehlerSchluessel, const IIdentifier* identifier,
                const std::string& text, bool unterdruecken);

// A field-specific error text made ready for reporting: every "$Feld.Wert$"
// becomes the context's value and every "$Feld$" becomes "$" + the field's
// text form + "$". Inserted text is not scanned again, so a value holding a
// placeholder stays as it is.
std::string fuelleFeldtext(const std::string& text, const FormatPruefKontext& kontext);

// The order of two texts without regard to the case of the letters a to z,
// byte by byte as signed char (a byte above 127 comes before every ASCII
// byte); a text that is the start of the other comes first. -1, 0 or 1.
int vergleicheOhneGrossKlein(const std::string& a, const std::string& b);

}  // namespace tamrinrules_37_0
