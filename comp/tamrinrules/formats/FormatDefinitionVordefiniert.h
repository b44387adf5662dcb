// The format of fields of a predefined field type (type code 6): tax numbers,
// identification numbers, tax-office numbers, IBAN, BIC, VAT numbers and the
// others of VordefinierteFeldtypen.h. The format knows the type name and two
// length limits; the type's verifier judges the value, and a failing value is
// reported under the type's error key with the German text of the message
// lookup. Tax numbers are converted between display and internal form through
// their verifier when the conversion information asks for it.
//
// Immutable after construction; check, checkWert, konvertiere and vergleiche
// may run concurrently. check and checkWert throw std::runtime_error
// "Ungueltiger Vordefinierter Typ" for a type name outside the sixteen (the
// constructor accepts any name); the exceptions of the tax-number verifier
// and its conversions pass through check unchanged.
#pragma once

#include <atomic>
#include <boost/any.hpp>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

class IFeldtypVordefiniert;
struct MetaFormatVordefiniertEintrag;

// The result of one verification: when `verifiziert` is set the verifier ran
// and `fehlerId` counts; otherwise `ergebnis` is the final result of check.
struct VerifyErgebnis {
    int fehlerId;
    int ergebnis;
    bool verifiziert;
};

// What a predefined-type format knows of its type: the error keys of the
// sixteen types and the types that Rofo mode does not test.
class FeldtypRegistry {
public:
    explicit FeldtypRegistry(const std::string& typName);

    // "testIDNummer" for id 705, else the key of the type. Throws
    // std::runtime_error "FeldtypName nicht unterstuetzt!" for a type without
    // a key.
    std::string getFehlerKey(int fehlerId) const;

    // {verifier's id, 1, true}.
    VerifyErgebnis verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const;

    // Skips the types not tested in Rofo mode, converts a tax number given in
    // display form first and reports a failed conversion.
    VerifyErgebnis verifyUndMelde(const FormatPruefKontext& kontext) const;

    // (value, message): a tax number converted through its verifier, anything
    // else unchanged; the empty value is never converted.
    std::pair<std::string, std::string> konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                                    bool inDarstellung, const IDefdatenSteuernummer* defdaten) const;

private:
    bool istSteuernummerTyp() const { return steuernummerTyp; }
    // The type's verifier, looked up on the first use (the lookup throws for
    // an unknown type) and kept; formats are shared between threads.
    const IFeldtypVordefiniert& verifier() const;

    std::string typName;
    // Tables shared by every format of a predefined type.
    const std::map<std::string, std::string>& fehlerKeys;
    const std::set<std::string>& rofoUebersprungen;
    bool steuernummerTyp;
    mutable std::atomic<const IFeldtypVordefiniert*> verifier_;
};

class FormatDefinitionVordefiniert : public IFormatDefinition {
public:
    // From the generated record (factory code 6).
    explicit FormatDefinitionVordefiniert(const MetaFormatVordefiniertEintrag* eintrag);
    // As the rule context builds it.
    FormatDefinitionVordefiniert(int minLaenge, int maxLaenge, const std::string& typName);

    int check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const override;
    // "Feldtyp" (std::string), "MinLaenge" and "MaxLaenge" (int).
    const boost::any& getWert(const std::string& key) const override;
    int getFormatTyp() const override { return 6; }
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation& info, bool inDarstellung,
                            const IDefdatenSteuernummer* defdaten) const override;
    // Case-insensitive byte order, as for text fields.
    int vergleiche(const std::string& a, const std::string& b) const override;

    // 0 when the verifier accepts the value, else 1; reports nothing and
    // neither converts nor skips anything in Rofo mode.
    int checkWert(const std::string& wert, const IDefdatenSteuernummer* defdaten) const;

private:
    // The length limits of e-mail addresses, counted in characters for UTF-8
    // data and in bytes otherwise.
    int pruefeLaenge(const FormatPruefKontext& kontext) const;

    boost::any feldtyp;
    int minLaenge;
    boost::any minLaengeWert;
    int maxLaenge;
    boost::any maxLaengeWert;
    std::string minLaengeText;
    std::string maxLaengeText;
    std::string typName;
    FeldtypRegistry registry;
};

}  // namespace tamrinrules_37_0
