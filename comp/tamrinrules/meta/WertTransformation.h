#pragma once

// Value transformations: when data are taken over from one field into
// another, a source value is transformed for the target field by a
// conversion kind (Konvertierungsart). The transformation is chosen by the
// source field's "Feldtyp" and reads the properties of both fields through
// IMetaFeld. Callers go through the field query "WertTransformation"
// (wertTransformationAbfrage), which also checks the result formally against
// the target field.
//
//   toKonvertierungsart("runden")              // Konvertierungsart::RUNDEN
//   kuerzeNachkommaNullen("12,5000", 2)        // "12,50"
//   RUNDEN of "2,5" into a target with 2 places    -> "3,00"
//   FOLGE_JAHR of "29.02.2016" (TT.MM.JJJJ)        -> "28.02.2017"
//
// There is one instance per transformation class, created on first use
// under the compiler's thread-safe initialisation and immutable; every
// operation may run on any thread. Every failure is a std::runtime_error
// with the texts below (a value of the wrong type inside a field property
// may raise boost::bad_any_cast, which the query reports like the others).

#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"

namespace tamrinrules_37_0 {

struct Konvertierungsart {
    enum Wert {
        RUNDEN = 0,
        AUFRUNDEN = 1,
        ABRUNDEN = 2,
        TRUNCATE = 3,
        VORZEICHEN_WECHSEL = 4,
        AUFRUNDEN_UND_VORZEICHEN_WECHSEL = 5,
        ABRUNDEN_UND_VORZEICHEN_WECHSEL = 6,
        RUNDEN_UND_VORZEICHEN_WECHSEL = 7,
        WERTE_ZUORDNUNG = 8,
        FOLGE_JAHR = 9,
        KONSTANTE_ZUORDNUNG = 10,
        NONE = 11
    };
};

// One conversion request: the kind, the constant of KONSTANTE_ZUORDNUNG and,
// for numbers, whether a negative result becomes zero.
class Konvertierung {
public:
    explicit Konvertierung(int art);
    Konvertierung(int art, const std::string& parameter, bool negativAufNull);

    int getArt() const { return art_; }
    const std::string& getParameter() const { return parameter_; }
    bool isNegativAufNull() const { return negativAufNull_; }

private:
    int art_;
    std::string parameter_;
    bool negativAufNull_;
};

class WertTransformation {
public:
    virtual ~WertTransformation();

    // The value transformed by the kind; kinds a class does not know leave
    // the value unchanged unless the class says otherwise.
    virtual std::string transformiere(const std::string& wert, const Konvertierung& konvertierung,
                                      const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const = 0;
    virtual const std::set<int>& getUnterstuetzteKonvertierungsarten() const = 0;

    // KONSTANTE_ZUORDNUNG gives its parameter whatever the value and the
    // field type; any other kind is first checked against the supported set.
    std::string transformiereWert(const std::string& wert, const Konvertierung& konvertierung,
                                  const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const;
    // "Die Konvertierungsart '<name>' wird fuer das Feld '<feldName>' nicht
    // unterstuetzt\n" for a kind outside the supported set.
    void pruefeKonvertierungsart(int art, const std::string& feldName) const;

protected:
    WertTransformation();

private:
    WertTransformation(const WertTransformation&) = delete;
    WertTransformation& operator=(const WertTransformation&) = delete;
};

// Types "String", "NichtAbgeschlosseneEnumeration": TRUNCATE cuts to the
// target's "MaxLaenge" (UTF-8 characters or bytes by the target's
// "EncodingUTF8"; -1, no limit, leaves the value whole).
class WertTransformationString : public WertTransformation {
public:
    WertTransformationString();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// Types "Zahl", "GeldBetragOhneCent", "GeldBetragMitCent": rounding and sign
// change, written with the target's places and decimal separator. A kind
// the class does not know raises "Konvertierungsart '<n>' fuer Quellfelder
// vom Typ Zahl und GeldBetrag nicht erlaubt.".
class WertTransformationZahl : public WertTransformation {
public:
    WertTransformationZahl();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// Type "Datum": the date rewritten from the source's "Format" into a "Datum"
// target's "Format"; FOLGE_JAHR moves it into the following year (29
// February becomes 28 February). A value that does not fit the source's
// format raises a std::runtime_error.
class WertTransformationDatum : public WertTransformation {
public:
    WertTransformationDatum();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

protected:
    // The date `wert`, laid out as `quellFormat`, written as `zielFormat`.
    static std::string schreibeDatum(const std::string& wert, const std::string& quellFormat,
                                     const std::string& zielFormat, int art);

private:
    std::set<int> arten_;
};

// Type "DatumBereich": both dates of the range rewritten into a
// "DatumBereich" target's format, with the target's separator.
class WertTransformationDatumBereich : public WertTransformationDatum {
public:
    WertTransformationDatumBereich();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// Type "Ja": the source's true text becomes the true text of a "Ja" or
// "JaNein" target.
class WertTransformationJa : public WertTransformation {
public:
    WertTransformationJa();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// Type "JaNein": true and false texts mapped onto a "JaNein" target's.
class WertTransformationJaNein : public WertTransformation {
public:
    WertTransformationJaNein();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// Type "Enumeration": WERTE_ZUORDNUNG maps the value through the source's
// value-assignment table for the target (query "WertZuordnung"); a value the
// table does not hold stays.
class WertTransformationEnumeration : public WertTransformation {
public:
    WertTransformationEnumeration();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// The predefined types ("EMail", "IBAN", "Steuernummer", ...): the value
// unchanged.
class WertTransformationVordefiniert : public WertTransformation {
public:
    WertTransformationVordefiniert();
    std::string transformiere(const std::string& wert, const Konvertierung& konvertierung, const IMetaFeld* quellFeld,
                              const IMetaFeld* zielFeld) const override;
    const std::set<int>& getUnterstuetzteKonvertierungsarten() const override { return arten_; }

private:
    std::set<int> arten_;
};

// A number text with the zeros after its separator ('.' first, else ',')
// removed down to `mindestStellen` places, and the separator too when no
// place remains; a text without separator is returned unchanged.
std::string kuerzeNachkommaNullen(const std::string& zahl, int mindestStellen);

// The instance for a field type (exact comparison); "Der Feldtyp '<typ>'
// wird nicht unterstuetzt." for any other.
const WertTransformation& getWertTransformation(const std::string& feldtyp);

// The kind for a name, case-insensitively; the empty text is NONE. "Die
// Konvertierungsart '<text>' wird nicht unterstuetzt." for any other text.
int toKonvertierungsart(const std::string& text);

// The name of a kind ("RUNDEN", ...); "Unbekannte KovnertierungsArt." for a
// number outside 0 to 11.
std::string konvertierungsartName(int art);

// The field query "WertTransformation" on the source field, with the
// parameters [value (std::string), target (const IMetaFeld*), kind name
// (std::string), parameter (std::string), flag (bool)]: the value
// transformed and checked against the target. Texts of its failures:
//   wrong or missing parameters: "Der zweite Parameter muss drei Referencen
//     in der Reihenfolge [String, IMetaFeld, KonvertierungsInformation]
//     beinhalten."
//   unknown field type or kind name: the texts above;
//   a failing transformation: "Der Wert '<v>' kann nicht vom Quellfeld
//     '<Pfad>' ins Zielfeld '<Pfad>' transformiert werden.";
//   an empty result or one the target rejects (not checked for the source
//     types "Steuernummer", "Laenderkuerzel", "Bundesfinanzamtsnummer",
//     "Bundessteuernummer"): "Der Wert '<r>' ist fuer das Zielfeld '<Pfad>'
//     nicht gueltig.".
std::string wertTransformationAbfrage(const IMetaFeld& quellFeld, const std::vector<boost::any>& params);

}  // namespace tamrinrules_37_0
