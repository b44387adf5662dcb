// The data block of one declaration: an OXADaten (with the empty block name)
// that also carries the envelope values outside the field list (Copyright,
// the Rueckuebermittlung data, the Telenummer, the declaration's version),
// typed access to the Vorsatz fields, the private Kennnummern (aliases) of
// field occurrences and the occurrences whose sub-area text was unreadable.
//
// The Vorsatz fields are ordinary values stored under
// "/Vorsatzdat/Vorsatzdaten/<name>" with the indices [1, 1] and no sub-area;
// an absent one reads as the empty text. getXPath gives the short form
// ("StNr/1.1"). setPrivateKennnummer throws PrivateKennnummerFehler for a
// second alias of one occurrence (the first one stays). Not synchronised.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "kavooxa2/OXADaten.h"

namespace kavo::oxa2 {

class PrivateKennnummerFehler : public std::runtime_error {
public:
    explicit PrivateKennnummerFehler(const std::string& text) : std::runtime_error(text) {}
};

class OXAErklDaten : public OXADaten {
public:
    using NichtLesbareUsb = std::multimap<OXAIdentifier, std::string>;

    // The value map on blocks of that pool, where given (OXADaten).
    explicit OXAErklDaten(std::shared_ptr<util::BlockPool> bloecke = nullptr);
    ~OXAErklDaten() override {}

    using OXADaten::getXPath;
    std::string getXPath(const tamrinrules_37_0::IIdentifier& feld) const override;
    // A notice line at level 2, then the dump of the block.
    void dump() const override;

    virtual std::string getUnterfallart() const;
    virtual std::string getOrdNrArt() const;
    virtual std::string getVorgang() const;
    virtual std::string getStNr() const;
    virtual std::string getID() const;
    virtual std::string getIDEhefrau() const;
    virtual std::string getZeitraum() const;
    virtual std::string getErstelldatum() const;
    virtual std::string getErstellzeit() const;
    virtual std::string getAbsName() const;
    virtual std::string getAbsStr() const;
    virtual std::string getAbsPlz() const;
    virtual std::string getAbsOrt() const;

    virtual void setUnterfallart(const std::string& wert);
    virtual void setOrdNrArt(const std::string& wert);
    virtual void setVorgang(const std::string& wert);
    virtual void setStNr(const std::string& wert);
    virtual void setID(const std::string& wert);
    virtual void setIDEhefrau(const std::string& wert);
    virtual void setZeitraum(const std::string& wert);
    virtual void setErstelldatum(const std::string& wert);
    virtual void setErstellzeit(const std::string& wert);
    virtual void setAbsName(const std::string& wert);
    virtual void setAbsStr(const std::string& wert);
    virtual void setAbsPlz(const std::string& wert);
    virtual void setAbsOrt(const std::string& wert);

    const std::string& getCopyright() const { return copyright_; }
    void setCopyright(const std::string& text) { copyright_ = text; }
    const std::string& getBescheid() const { return bescheid_; }
    void setBescheid(const std::string& text) { bescheid_ = text; }
    const std::string& getArtRueckuebermittlung() const { return artRueckuebermittlung_; }
    void setArtRueckuebermittlung(const std::string& text) { artRueckuebermittlung_ = text; }
    const std::string& getSchluesselRueckuebermittlung() const { return schluesselRueckuebermittlung_; }
    void setSchluesselRueckuebermittlung(const std::string& text) { schluesselRueckuebermittlung_ = text; }
    const std::string& getAdresseRueckuebermittlung() const { return adresseRueckuebermittlung_; }
    void setAdresseRueckuebermittlung(const std::string& text) { adresseRueckuebermittlung_ = text; }
    const std::string& getTeleNummer() const { return teleNummer_; }
    void setTeleNummer(const std::string& text) { teleNummer_ = text; }
    const std::string& getErklVersion() const { return erklVersion_; }
    void setErklVersion(const std::string& text) { erklVersion_ = text; }

    void setPrivateKennnummer(const tamrinrules_37_0::IIdentifier& feld, const std::string& alias);
    // The alias, or the empty text.
    std::string getPrivateKennnummer(const tamrinrules_37_0::IIdentifier& feld) const;
    const std::map<OXAIdentifier, std::string>& getPrivateKennnummern() const { return privateKennnummern_; }

    // Several entries per occurrence are kept, in insertion order.
    void addNotParsableUntersachbereich(const tamrinrules_37_0::IIdentifier& feld, const std::string& usbText);
    const NichtLesbareUsb& getNotParsableUntersachbereiche() const { return nichtLesbareUsb_; }

private:
    std::string copyright_;
    std::string bescheid_;
    std::string artRueckuebermittlung_;
    std::string schluesselRueckuebermittlung_;
    std::string adresseRueckuebermittlung_;
    std::string teleNummer_;
    std::string erklVersion_;
    std::map<OXAIdentifier, std::string> privateKennnummern_;
    NichtLesbareUsb nichtLesbareUsb_;
};

}  // namespace kavo::oxa2
