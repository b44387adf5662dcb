// What the format tests share: a checker that runs one value through a format
// with a recording result sink, and a small metadata view with formats by
// unique name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/meta/MetaInterfaces.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

namespace formattest {

using namespace tamrinrules_37_0;

// The field every check reports at, and its text form in messages.
inline const testsupport::TestIdentifier& testFeld() {
    static const testsupport::TestIdentifier feld("4001503", {1, 2});
    return feld;
}
inline const char* testFeldText() { return "4001503[1][2]"; }

struct Pruefung {
    int ergebnis;
    std::vector<testsupport::Befund> befunde;
};

struct PruefOptionen {
    bool rofo = false;
    bool utf8 = true;
    bool unterdruecken = false;
    // The run's metadata handed to check (the date formats read their
    // default year from it).
    const IMetaDataValidierung* meta = nullptr;
};

inline Pruefung pruefe(const IFormatDefinition& format, const std::string& wert, const KonvertierungsInformation& info,
                       PruefOptionen optionen = PruefOptionen()) {
    testsupport::MapDaten daten;
    testsupport::RecordingErgebnis ergebnis;
    FormatPruefKontext kontext(wert, &testFeld(), &ergebnis, optionen.unterdruecken, &info, nullptr, nullptr, &daten,
                               optionen.rofo, optionen.utf8);
    const int code = format.check(kontext, optionen.meta);
    return Pruefung{code, ergebnis.getBefunde()};
}

// The one formal finding a failing check reports.
inline testsupport::Befund formalerFehler(const std::string& schluessel, const std::string& text) {
    return testsupport::Befund{true, "formalePruefung", schluessel, "4001503", {1, 2}, -2, text, 1,
                               {testFeldText()},    {},          {}};
}

// Expects exactly one finding under the key, with the text; the check answers 1.
inline void erwarteFehler(const Pruefung& p, const std::string& schluessel, const std::string& text) {
    EXPECT_EQ(1, p.ergebnis);
    EXPECT_EQ((std::vector<testsupport::Befund>{formalerFehler(schluessel, text)}), p.befunde);
}

inline void erwarteGueltig(const Pruefung& p) {
    EXPECT_EQ(0, p.ergebnis);
    EXPECT_TRUE(p.befunde.empty());
}

inline KonvertierungsInformation konvertierung(char intern = ',', const std::map<std::string, std::string>& werte = {}) {
    DarstellungsInformation info;
    for (const auto& w : werte) {
        info.setWert(w.first, w.second);
    }
    return KonvertierungsInformation(intern, info, 2018);
}

// A metadata view with what the formats ask of one: the decimal separator,
// the completion year and the formats of fields. Everything else answers
// neutrally.
class FormatMetaView : public IMetaDataValidierung {
public:
    char dezimaltrenner = ',';
    int jahr = 2018;
    std::map<std::string, const IFormatDefinition*> formate;

    void setErlaubteZeichen(const boost::unordered_set<unsigned short>&) override {}
    const boost::unordered_set<unsigned short>& getErlaubteZeichen() const override { return zeichen_; }
    const std::vector<std::string>& getUsbIndexFelder() const override { return texte_; }
    const boost::posix_time::ptime& getVZFuerDatumsErgaenzung() const override { return zeit_; }
    const std::string& getAnwendung() const override { return leer_; }
    const std::string& getDatenart() const override { return leer_; }
    bool isVZbasiert() const override { return true; }
    bool isEncodingUTF8() const override { return true; }
    const std::string& getVZ() const override { return leer_; }
    const std::string& getAppVersion() const override { return leer_; }
    const std::string& getVersion() const override { return leer_; }
    char getDezimaltrenner() const override { return dezimaltrenner; }
    int getJahrFuerDatumsErgaenzung() const override { return jahr; }
    const std::string& getPfadName(const std::string&) const override { return leer_; }
    const std::string& getUniqueName(const std::string&) const override { return leer_; }
    bool existsFeld(const std::string&) const override { return false; }
    bool existsContainer(const std::string&) const override { return false; }
    const std::vector<long>& getMaxIndices(const IMetaFeld*) const override { return indices_; }
    const std::vector<long>& getMaxIndices(const std::string&) const override { return indices_; }
    const std::vector<long>& getMaxIndicesContainer(const std::string&) const override { return indices_; }
    int getValidierung(const std::string&) const override { return 0; }
    bool isQuelldatenart() const override { return false; }
    bool existsFeldEindeutig(const std::string&) const override { return false; }
    bool isFeldnamenEindeutig() const override { return true; }
    const std::vector<const IMetaFeld*>& getIndexFields(const std::string&) const override { return felder_; }
    bool isIndexField(const std::string&) const override { return false; }
    bool hasIndexFields() const override { return false; }
    const std::set<const RtInternalIdentifier*>& getReferenzierteFeldIdentifierIntern(
        const std::string&) const override {
        return referenzen_;
    }
    bool isExplicitlyMandatory(const std::string&) const override { return false; }
    const IMetaFeld* getMetaFeld(const std::string&) const override { return nullptr; }
    std::set<std::string> getAlleNamen(const std::string&) const override { return {}; }
    std::set<std::string> getContainerPfadNamen(const std::string&) const override { return {}; }
    std::set<std::string> getFeldUniqueNames(const std::string&) const override { return {}; }
    int getMaxUsb(const std::string&) const override { return -2; }
    const IFormatDefinition* getFormatDefinition(const std::string& uniqueName) const override {
        const auto it = formate.find(uniqueName);
        return it != formate.end() ? it->second : nullptr;
    }
    int getMaxZeile(const std::string&) const override { return 0; }
    const SortInfo& getSortInfo() const override { return sortInfo_; }

private:
    boost::unordered_set<unsigned short> zeichen_;
    std::vector<std::string> texte_;
    boost::posix_time::ptime zeit_;
    std::string leer_;
    std::vector<long> indices_;
    std::vector<const IMetaFeld*> felder_;
    std::set<const RtInternalIdentifier*> referenzen_;
    SortInfo sortInfo_;
};

}  // namespace formattest
