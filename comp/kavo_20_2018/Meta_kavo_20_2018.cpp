/*
 * Builds the metadata model from the constant tables and passes queries on to it. The constructor
 * completes the model before anyone can query it, and getInstance shares one constant object.
 * getInfo stands apart: it reads the descriptor record directly and needs no instance.
 */
#include "kavo_20_2018/Meta_kavo_20_2018.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include <boost/unordered_set.hpp>

#include "kavo_20_2018/GenerierteTabellen.h"
#include "tamrinrules/core/LaufzeitFuerMeta.h"
#include "tamrinrules/meta/MetaLokalePflichtInfo.h"

namespace kavo_20_2018 {

Meta_kavo_20_2018::Meta_kavo_20_2018() : datenart_(&datenartEintrag, feldTabellen, regelTabellen, containerTabelle) {
    datenart_.setXMLWriter(nullptr);
    datenart_.setXMLReader(nullptr);
    // This rule set registers no additive mandatory fields.
    datenart_.setAdditivPflichtfeld(std::vector<tamrinrules_37_0::MetaLokalePflichtInfo>());
    datenart_.setLaufzeit(&tamrinrules_37_0::LaufzeitFuerMeta::instanz());
    // The count bounds the range, since the character table is passed as a plain pointer.
    const boost::unordered_set<unsigned short> zeichen(erlaubteZeichen, erlaubteZeichen + anzahlErlaubteZeichen);
    datenart_.getMetaDataValidierung()->setErlaubteZeichen(zeichen);
}

Meta_kavo_20_2018::~Meta_kavo_20_2018() {}

const tamrinrules_37_0::IMetaDatenartVZApp* Meta_kavo_20_2018::getInstance() {
    // Construction of a local static runs once even when several threads arrive together; the
    // others wait for it.
    static const Meta_kavo_20_2018 instanz;
    return &instanz;
}

const std::set<std::string>& Meta_kavo_20_2018::getSchluessel() const { return datenart_.getSchluessel(); }

const std::string& Meta_kavo_20_2018::getName() const { return datenart_.getName(); }

const boost::any& Meta_kavo_20_2018::getWert(const std::string& key) const { return datenart_.getWert(key); }

boost::any Meta_kavo_20_2018::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
    return datenart_.getWertParams(key, params);
}

tamrinrules_37_0::IMetaDataValidierung* Meta_kavo_20_2018::getMetaDataValidierung() const {
    return datenart_.getMetaDataValidierung();
}

boost::any Meta_kavo_20_2018::getInfo(const std::string& key) {
    const tamrinrules_37_0::MetaDatenartEintrag& d = datenartEintrag;
    // Texts are wrapped in std::string because boost::any keeps the exact type: a bare pointer
    // would fail a cast to std::string.
    if (key == "Datenart") return std::string(d.datenart);
    if (key == "LangName") return std::string(d.langName);
    // The first character decides: an empty text gives an empty any, not an empty string.
    if (key == "AppVersion") return *d.appVersion ? boost::any(std::string(d.appVersion)) : boost::any();
    if (key == "Version") return std::string(d.version);
    if (key == "Anwendung") return std::string(d.anwendung);
    if (key == "BranchUrsprung") return std::string(d.branchUrsprung);
    if (key == "TRVersion") return std::string(d.trVersion);
    if (key == "Dezimaltrenner") return d.dezimaltrenner;
    if (key == "VZbasiert") return d.vzBasiert;
    // The cast fixes the stored type to long, which a caller has to name exactly in any_cast.
    if (key == "MaxAnzahlUSB") return static_cast<long>(d.maxAnzahlUsb);
    if (key == "TRServletname") return std::string(d.trServletname);
    if (key == "TRHostname") return std::string(d.trHostname);
    if (key == "Feldnamen_Eindeutig") return d.feldnamenEindeutig;
    if (key == "MitOberflaeche") return d.mitOberflaeche;
    if (key == "Teilgenerierung") return d.teilgenerierung;
    if (key == "Jahressteuer") return d.jahressteuer;
    if (key == "VZ") {
        std::ostringstream jahr;
        // Without the classic locale, a global locale with digit grouping could turn 2018 into
        // "2.018".
        jahr.imbue(std::locale::classic());
        jahr << d.vz;
        return jahr.str();
    }
    throw std::runtime_error("Der Schlüssel wird nicht unterstützt!");
}

}  // namespace kavo_20_2018
