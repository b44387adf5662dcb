/*
 * Provides metadata built in memory for a data kind, its forms and its fields. TestEntitaet holds
 * the key/value part for each of them and separates keys that are unknown from keys that merely
 * have no value. TestMetadaten owns the containers and fields and hands out plain pointers to
 * them, so these are valid as long as the metadata object lives.
 */
#include "TestMetadaten.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavo::oxa2::test {

const boost::any& TestEntitaet::wert(const std::string& key) const {
    // An unknown key throws, while a known key without a value gives an empty any. That one is
    // static because the function returns a reference.
    if (schluessel_.count(key) == 0) throw std::runtime_error("Schluessel " + key + " ist nicht definiert");
    static const boost::any leer;
    const auto it = werte_.find(key);
    return it == werte_.end() ? leer : it->second;
}

// The key is registered even for an empty value, which is how a field can lack a value without the
// query throwing.
void TestEntitaet::setze(const std::string& key, const boost::any& wert) {
    schluessel_.insert(key);
    if (!wert.empty()) werte_[key] = wert;
}

TestMetaFeld::TestMetaFeld(const TestFeld& feld) : name_(feld.nr) {
    entitaet_.setze("PfadName", feld.pfad.empty() ? boost::any() : boost::any(feld.pfad));
    entitaet_.setze("FormatKennzeichen", feld.mitFormat ? boost::any(feld.formatKennzeichen) : boost::any());
    // Three states in one int: -1 gives no value, 0 gives false and 1 gives true.
    entitaet_.setze("TransientField", feld.transient < 0 ? boost::any() : boost::any(feld.transient != 0));
    entitaet_.setze("EingefuegtKennzeichen",
                    feld.eingefuegtKennzeichen.empty() ? boost::any() : boost::any(feld.eingefuegtKennzeichen));
}

TestMetaContainer::TestMetaContainer(const std::string& name) : name_(name) { entitaet_.setze("Name", name); }

TestMetadaten::TestMetadaten(const std::vector<std::string>& formulare, const std::vector<TestFeld>& felder)
    : name_("Testdatenart") {
    std::vector<const tamrinrules_37_0::IMetaContainer*> liste;
    for (const std::string& formular : formulare) {
        container_.emplace_back(new TestMetaContainer(formular));
        // The pointer stays valid while container_ grows, because the vector moves the unique_ptrs
        // and not the objects.
        liste.push_back(container_.back().get());
    }
    entitaet_.setze("ContainerListe", liste);
    // Makes the key appear in getSchluessel; its answers come from getWertParams.
    entitaet_.schluessel_.insert("MetaFeld");
    for (const TestFeld& feld : felder) {
        felder_.emplace_back(new TestMetaFeld(feld));
        // For a repeated number the last field wins in the index; the earlier one stays owned by
        // felder_.
        nachNr_[feld.nr] = felder_.back().get();
        if (!feld.pfad.empty()) nachPfad_[feld.pfad] = felder_.back().get();
    }
}

boost::any TestMetadaten::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
    if (key != "MetaFeld") return entitaet_.wert(key);
    if (params.size() != 1) throw std::runtime_error("Anzahl der Parameter muss 1 sein");
    const std::string text = boost::any_cast<std::string>(params[0]);
    // A leading slash selects the lookup by path; other texts, the empty one included, are looked
    // up as numbers.
    const auto& index = !text.empty() && text[0] == '/' ? nachPfad_ : nachNr_;
    const auto it = index.find(text);
    // The cast fixes the type inside the any, since any_cast needs an exact match. An unknown
    // field gives a null pointer in an any that is not empty.
    return static_cast<const tamrinrules_37_0::IMetaFeld*>(it == index.end() ? nullptr : it->second);
}

const TestMetadaten& TestMetadaten::gewSt2018() {
    // Built from the table on the first call and shared afterwards. If the file is missing the
    // exception leaves the object unbuilt, and the next call tries again.
    static const TestMetadaten metadaten = [] {
        std::ifstream datei(std::string(KAVO_TEST_DATA_DIR) + "/gewst_felder.tsv");
        if (!datei) throw std::runtime_error("gewst_felder.tsv fehlt");
        std::vector<TestFeld> felder;
        std::string zeile;
        std::getline(datei, zeile);  // column names
        while (std::getline(datei, zeile)) {
            if (zeile.empty()) continue;
            std::istringstream spalten(zeile);
            std::string nr, container, format, transient;
            std::getline(spalten, nr, '\t');
            std::getline(spalten, container, '\t');
            std::getline(spalten, format, '\t');
            std::getline(spalten, transient, '\t');
            TestFeld feld;
            feld.nr = nr;
            // A field can be found by this path only if the container column begins with a slash,
            // because getWertParams consults the path index just for such texts.
            feld.pfad = container + "/" + nr;
            feld.formatKennzeichen = format;
            // Anything other than "1", a missing column included, counts as not transient.
            feld.transient = transient == "1" ? 1 : 0;
            felder.push_back(feld);
        }
        return TestMetadaten({"Vorsatzdat", "ESt1A", "GewSt1A", "EMU_B", "OHG", "BEG", "SIG_GewSt"}, felder);
    }();
    return metadaten;
}

}  // namespace kavo::oxa2::test
