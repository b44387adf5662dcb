// The metadata root built from the generated tables: the census of the loaded
// model, the settings the root adds, the permitted characters of values, the
// interne Feldnummern of the partial validation and the process-wide instance
// under concurrent first use.

#include "kavo_20_2018/Meta_kavo_20_2018.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AufzeichnenderLauf.h"
#include "kavo_20_2018/GenerierteTabellen.h"
#include "kavo_20_2018/RegelTabellen.h"
#include "kavo_20_2018/TVCheck_kavo_20_2018.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/LegalCharTester.h"
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"
#include "tamrinrules/formats/FormatDefinitionJa.h"
#include "tamrinrules/formats/FormatDefinitionString.h"
#include "tamrinrules/formats/FormatDefinitionVordefiniert.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"
#include "tamrinrules/meta/FeldTabelle.h"
#include "tamrinrules/meta/MetaLokalePflichtInfo.h"
#include "tamrinrules/meta/TestSchalter.h"

namespace {

using namespace tamrinrules_37_0;
using kavo_20_2018::Meta_kavo_20_2018;

// A cast to a reference throws std::bad_cast for another type, so a wrong instance fails the test
// instead of giving a null pointer.
const Meta_kavo_20_2018& meta() { return dynamic_cast<const Meta_kavo_20_2018&>(*Meta_kavo_20_2018::getInstance()); }

const IMetaDataValidierung& sicht() { return *meta().getMetaDataValidierung(); }

template <typename T>
T wert(const IMetaEntity& e, const std::string& key) {
    // The cast demands the exact type. An empty value or another held type throws, so each use of
    // this helper also checks the type of the key.
    return boost::any_cast<T>(e.getWert(key));
}

// Every container below the forms, depth first, and every field below them.
void sammle(const IMetaContainer* c, std::vector<const IMetaContainer*>& container,
            std::vector<const IMetaFeld*>& felder) {
    // The container goes in before its fields and its subcontainers. All that lies below one form
    // therefore ends up in one unbroken stretch of the list, which modell uses for counting.
    container.push_back(c);
    for (const IMetaFeld* f : wert<std::vector<const IMetaFeld*>>(*c, "FelderListe")) felder.push_back(f);
    for (const IMetaContainer* sub : wert<std::vector<const IMetaContainer*>>(*c, "ContainerListe"))
        sammle(sub, container, felder);
}

// A flat copy of the model's structure. The pointers lead into the process-wide metadata and are
// not owned here.
struct Modell {
    std::map<std::string, int> felderJeVordruck;
    std::vector<const IMetaContainer*> container;
    std::vector<const IMetaFeld*> felder;
};

// The fields of a form are counted as the growth of the common list: with 169 fields before a form
// and 266 after it, the form has 97.
Modell modell() {
    Modell m;
    for (const IMetaContainer* form : wert<std::vector<const IMetaContainer*>>(meta(), "ContainerListe")) {
        const std::size_t vorher = m.felder.size();
        sammle(form, m.container, m.felder);
        m.felderJeVordruck[form->getName()] = static_cast<int>(m.felder.size() - vorher);
    }
    return m;
}

// The type code that created a field's format, told by the format's class.
int typCode(const IFormatDefinition* f) {
    // A dynamic_cast also succeeds for a base class, so a derived format class has to be asked
    // about before its base. Keep this order when adding a class, or the broader test answers for
    // the narrower one.
    if (dynamic_cast<const FormatDefinitionZahl*>(f)) return 0;
    if (dynamic_cast<const FormatDefinitionDatumBereich*>(f)) return 3;
    if (dynamic_cast<const FormatDefinitionDatum*>(f)) return 2;
    if (dynamic_cast<const FormatDefinitionJa*>(f)) return 4;
    if (dynamic_cast<const FormatDefinitionJaNein*>(f)) return 5;
    if (dynamic_cast<const FormatDefinitionVordefiniert*>(f)) return 6;
    if (dynamic_cast<const FormatDefinitionString*>(f)) {
        const std::string typ = boost::any_cast<std::string>(f->getWert("Feldtyp"));
        // One class serves three codes: 8 for the open enumeration, 1 if there are no enumeration
        // values, and 7 if there are.
        return typ == "NichtAbgeschlosseneEnumeration" ? 8 : f->getWert("EnumerationWerte").empty() ? 1 : 7;
    }
    // A format of any other class appears in the census under the key -1 and makes the comparison
    // fail.
    return -1;
}

TEST(MetaKavo, CensusOfTheLoadedModel) {
    const Modell m = modell();
    // The seven counts add up to 354, the total checked next, so a field moved between forms is
    // noticed here even though the total stays the same.
    const std::map<std::string, int> jeVordruck = {{"GewSt1A", 169},   {"OHG", 97},   {"BEG", 34}, {"SIG_GewSt", 23},
                                                   {"Vorsatzdat", 14}, {"EMU_B", 10}, {"ESt1A", 7}};
    EXPECT_EQ(jeVordruck, m.felderJeVordruck);
    ASSERT_EQ(354u, m.felder.size());

    ASSERT_EQ(39u, m.container.size());
    std::map<std::string, long> maxIndex;
    std::map<std::string, long> maxUsb;
    for (const IMetaContainer* c : m.container) {
        const std::string pfad = wert<std::string>(*c, "PfadName");
        // Containers without a limit answer with an empty value and are left out. The comparison
        // with the seven forms below thus also says that no container inside a form has a MaxIndex
        // of its own.
        if (!c->getWert("MaxIndex").empty()) maxIndex[pfad] = wert<long>(*c, "MaxIndex");
        if (!c->getWert("MaxUSB").empty()) maxUsb[pfad] = wert<long>(*c, "MaxUSB");
    }
    const std::map<std::string, long> formen = {{"/Vorsatzdat", 1}, {"/ESt1A", 1}, {"/GewSt1A", 1},   {"/EMU_B", 1},
                                                {"/OHG", 99999},    {"/BEG", 99},  {"/SIG_GewSt", 99}};
    EXPECT_EQ(formen, maxIndex);
    // Only EMU_B may be repeated by sub-area; a limit at any other container would add an entry
    // and fail.
    EXPECT_EQ((std::map<std::string, long>{{"/EMU_B", 99999}}), maxUsb);

    std::map<int, int> jeTyp;
    std::map<int, std::set<std::string>> formateJeTyp;
    std::map<int, int> jeMaxZeile;
    std::set<std::string> pflicht, vordruckPflicht;
    const char* const formatSchluessel[] = {
        "Feldtyp",          "MinLaenge",           "MaxLaenge",  "Muster",        "Vorkommastellen",
        "Nachkommastellen", "MaxNachkommastellen", "Vorzeichen", "NullErlaubt",   "FuehrendeNullen",
        "WertWahr",         "WertFalsch",          "Fehlertext", "Zeilenumbruch", "NoValueValidation"};
    for (const IMetaFeld* f : m.felder) {
        const std::string name = wert<std::string>(*f, "UniqueName");
        SCOPED_TRACE(name);
        const IFormatDefinition* format = sicht().getFormatDefinition(name);
        // Stops here on null, since the lines below call through the pointer.
        ASSERT_NE(nullptr, format);
        const int typ = typCode(format);
        ++jeTyp[typ];
        // Fields that share a format record answer the same format values.
        std::string signatur = std::to_string(typ);
        // Builds a text from the format's answers, so that fields with equal formats give equal
        // texts and a set can count the distinct ones. Each held type needs its own branch because
        // an any cannot be printed directly.
        for (const char* key : formatSchluessel) {
            const boost::any w = format->getWert(key);
            // Added even when the value is empty, so that each later value keeps its position and
            // a value under one key cannot look like the same value under another.
            signatur += '|';
            if (w.type() == typeid(std::string))
                signatur += boost::any_cast<std::string>(w);
            else if (w.type() == typeid(int))
                signatur += std::to_string(boost::any_cast<int>(w));
            else if (w.type() == typeid(long))
                signatur += std::to_string(boost::any_cast<long>(w));
            else if (w.type() == typeid(bool))
                signatur += boost::any_cast<bool>(w) ? "1" : "0";
            else if (!w.empty())
                signatur += w.type().name();
        }
        if (const auto* text = dynamic_cast<const FormatDefinitionString*>(format))
            signatur += "|" + std::to_string(text->getMinLaenge()) + "|" + std::to_string(text->getMaxLaenge());
        // The permitted values go in last and in their given order; two enumerations that differ
        // in a single value therefore count as two formats.
        const boost::any werte = format->getWert("EnumerationWerte");
        if (!werte.empty())
            for (const std::string& e : boost::any_cast<std::vector<std::string>>(werte)) signatur += "," + e;
        // The set drops repeats, and its size per type becomes the number of formats compared
        // below.
        formateJeTyp[typ].insert(signatur);
        ++jeMaxZeile[sicht().getMaxZeile(name)];
        if (wert<bool>(*f, "Pflichtfeld")) pflicht.insert(name);
        if (wert<bool>(*f, "VordruckPflichtfeld")) vordruckPflicht.insert(name);
    }
    // The counts add up to 354 again. There is no entry for code 3, so the model has no date range
    // field.
    EXPECT_EQ((std::map<int, int>{{0, 225}, {1, 80}, {2, 6}, {4, 19}, {5, 5}, {6, 14}, {7, 3}, {8, 2}}), jeTyp);
    std::map<int, int> formate;
    for (const auto& t : formateJeTyp) formate[t.first] = static_cast<int>(t.second.size());
    // Distinct formats per type, not fields: the 225 fields of type 0, for instance, share 11
    // formats.
    EXPECT_EQ((std::map<int, int>{{0, 11}, {1, 27}, {2, 2}, {4, 2}, {5, 1}, {6, 3}, {7, 3}, {8, 1}}), formate);
    // Also 354 in all: most fields allow one line, six allow 5 and fifteen allow 99.
    EXPECT_EQ((std::map<int, int>{{1, 333}, {5, 6}, {99, 15}}), jeMaxZeile);
    EXPECT_EQ(12u, pflicht.size());
    EXPECT_EQ(21u, vordruckPflicht.size());
}

TEST(MetaKavo, TheRootForwardsToTheModelAndAddsItsSettings) {
    const Meta_kavo_20_2018& m = meta();
    EXPECT_EQ("kavo_20_2018_37.0.1", m.getName());
    EXPECT_EQ(39u, m.getSchluessel().size());
    EXPECT_FALSE(m.isErweitert());
    // The value is a null pointer of exactly this type and not an empty any, which would make the
    // cast throw. The same holds for the writer.
    EXPECT_EQ(nullptr, wert<const IXMLReader*>(m, "XMLReader"));
    EXPECT_EQ(nullptr, wert<const IXMLWriter*>(m, "XMLWriter"));
    EXPECT_TRUE(wert<std::vector<MetaLokalePflichtInfo>>(m, "AdditivPflichtfeld").empty());
    EXPECT_EQ((std::set<std::string>{"GewSt_SummeEinheitswert"}),
              wert<std::set<std::string>>(m, "ApplikationsBedingungen"));

    // The argument is wrapped as a std::string on purpose: a bare literal would put a character
    // pointer into the any, which is a different type.
    const boost::any feld = m.getWertParams("MetaFeld", {boost::any(std::string("4001503"))});
    ASSERT_EQ(typeid(const IMetaFeld*), feld.type());
    EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4001503",
              wert<std::string>(*boost::any_cast<const IMetaFeld*>(feld), "PfadName"));

    // The keyed information agrees with what the model stores.
    for (const char* key : {"Datenart", "LangName", "Version", "Anwendung", "BranchUrsprung", "TRVersion",
                            "TRServletname", "TRHostname", "VZ"}) {
        SCOPED_TRACE(key);
        // Compares two routes to the same information, the instance's getWert and the static
        // getInfo, so a value changed in one place only is found.
        EXPECT_EQ(wert<std::string>(m, key), boost::any_cast<std::string>(Meta_kavo_20_2018::getInfo(key)));
    }
    for (const char* key : {"VZbasiert", "Feldnamen_Eindeutig", "MitOberflaeche", "Teilgenerierung", "Jahressteuer"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(wert<bool>(m, key), boost::any_cast<bool>(Meta_kavo_20_2018::getInfo(key)));
    }
    EXPECT_EQ(wert<long>(m, "MaxAnzahlUSB"), boost::any_cast<long>(Meta_kavo_20_2018::getInfo("MaxAnzahlUSB")));
    EXPECT_EQ(wert<char>(m, "Dezimaltrenner"), boost::any_cast<char>(Meta_kavo_20_2018::getInfo("Dezimaltrenner")));
    // Checked apart from the keys in the loop because it holds no string, and the typed cast used
    // there would throw.
    EXPECT_TRUE(m.getWert("AppVersion").empty());
    EXPECT_EQ(2018, sicht().getJahrFuerDatumsErgaenzung());
}

TEST(MetaKavo, PermittedCharactersOfValues) {
    // The set must have the expected size before single texts are tried; the cases below cover
    // only a few of its members.
    ASSERT_EQ(188u, sicht().getErlaubteZeichen().size());
    ASSERT_TRUE(sicht().isEncodingUTF8());
    // The tester gets the address of the view's own set and not a copy, so the view has to outlive
    // it, which the process-wide metadata does.
    const LegalCharTester tester(&sicht().getErlaubteZeichen(), sicht().isEncodingUTF8());
    struct Fall {
        const char* wert;
        bool erlaubt;
    };
    // Line breaks are permitted, but a tab is not. Bytes are read as UTF-8 sequences: C3 9F is
    // judged as the one character U+00DF and accepted, while C3 alone is incomplete and refused.
    // One character that is not permitted refuses the whole text.
    const Fall faelle[] = {
        {"Muster GmbH & Co. KG", true},
        {"Zeile 1\r\nZeile 2\n", true},
        {"Tab\tgetrennt", false},
        {"ohne\xC2\xA0Umbruch", false},  // U+00A0 no-break space
        {"\xC2\xA9 2018", false},        // U+00A9
        {"wei\xC3\x9F", true},           // U+00DF
        {"100 \xE2\x82\xAC", true},      // U+20AC euro sign
        {"\xC5\x92uvre", true},          // U+0152
        {"\xC5\xB8", true},              // U+0178
        {"\xC2\xAD", false},             // U+00AD soft hyphen
        {"\xC2\xB6\xC2\xB7", false},     // U+00B6, U+00B7
        {"\xC4\x80", false},             // U+0100
        {"\x7F", false},
        {"\xC3", false},  // truncated sequence
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        EXPECT_EQ(f.erlaubt, tester.test(f.wert));
    }
}

TEST(MetaKavo, EveryFieldNumberAndNameOfThePartialValidationNamesTheFieldOfThatNumber) {
    for (std::size_t n = 0; n < kavo_20_2018::anzahlFeldRegeln; ++n) {
        SCOPED_TRACE(n);
        // The position in feldRegeln is itself the field number. Inserting, removing or reordering
        // a row without renumbering the model would attach the rules of one field to another.
        EXPECT_EQ(static_cast<int>(n), sicht().getValidierung(kavo_20_2018::feldRegeln[n].name));
    }
    for (std::size_t i = 0; i < kavo_20_2018::anzahlRegeln; ++i) {
        const kavo_20_2018::RegelEintrag& r = kavo_20_2018::regelEintraege[i];
        SCOPED_TRACE(r.id);
        // The number stored with a rule must agree with the one the view gives for the rule's
        // field name, since the two come from separate tables.
        EXPECT_EQ(r.interneFeldnummer, sicht().getValidierung(r.feld));
    }
}

TEST(MetaKavo, PartialValidationLooksUpTheNumbersInTheModel) {
    // Records each rule call with its indices instead of evaluating it, so the test sees only
    // which rules are chosen and for which occurrence.
    kavo_20_2018_test::AufzeichnenderLauf lauf;
    std::map<std::string, RtInternalIdentifier> felder;
    // Put in first although its rules are expected after those of 4001507. The order of insertion
    // does not count, as the map keeps its keys sorted.
    felder.emplace("4062301", RtInternalIdentifier("4062301", {2, 1}, -2));
    felder.emplace("4001507", RtInternalIdentifier("4001507", {1, 1}, -2));
    // The function that turns a field name into its number is passed in; here it is the real view,
    // so the generated tables and the loaded model are tested together.
    kavo_20_2018::laufeTeilValidierung(lauf, nullptr, 0, felder,
                                       [](const std::string& pfad) { return sicht().getValidierung(pfad); });
    const std::vector<kavo_20_2018_test::Aufruf> soll = {{"vk_vk4001507_req", {1, 1}},
                                                         {"SIG_40680", {2, 1}},
                                                         {"SIG_40681", {2, 1}},
                                                         {"SIG_40682", {2, 1}},
                                                         {"SIG_40683", {2, 1}}};
    // The indices come from the identifiers: the four rules of 4062301 run for [2,1], the one of
    // 4001507 for [1,1].
    EXPECT_EQ(soll, lauf.aufrufe);

    // Added only after the recorded calls were compared, so calls made before the refusal cannot
    // disturb that check.
    felder.emplace("4999999", RtInternalIdentifier("4999999", {1, 1}, -2));
    try {
        kavo_20_2018::laufeTeilValidierung(lauf, nullptr, 0, felder,
                                           [](const std::string& pfad) { return sicht().getValidierung(pfad); });
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ("Feld <4999999> in Regelmenge nicht definiert", e.what());
    }
}

TEST(MetaKavo, TheFieldTableAnswersAsTheViewDoesForEveryNameOfEveryField) {
    const FeldTabelle* tabelle = feldTabelleVon(&sicht());
    ASSERT_NE(nullptr, tabelle);
    const Modell m = modell();
    // Makes sure that the loop below has real work; with an empty model its comparisons would all
    // be skipped.
    ASSERT_LT(300u, m.felder.size());
    std::set<std::size_t> nummern;
    std::map<std::string, std::size_t> formNummern;
    for (const IMetaFeld* f : m.felder) {
        // Each field is looked up under both its path and its unique name, and both must lead to
        // an entry that agrees with the view.
        for (const std::string& name : {wert<std::string>(*f, "PfadName"), wert<std::string>(*f, "UniqueName")}) {
            SCOPED_TRACE(name);
            const FeldAngaben* feld = tabelle->findeGegeben(name);
            ASSERT_NE(nullptr, feld);
            const std::string& uniqueName = sicht().getUniqueName(name);
            EXPECT_EQ(uniqueName, *feld->uniqueName);
            // The stored hash has to equal what std::hash gives for the name, or code that uses it
            // in place of hashing would search the wrong bucket.
            EXPECT_EQ(std::hash<std::string>()(uniqueName), feld->uniqueNameHash);
            // Compares addresses: both lookups must return the same entry and not two equal ones.
            EXPECT_EQ(feld, tabelle->findeEindeutig(uniqueName));
            // Again an address comparison: the table points at the view's own index limits and
            // keeps no copy of them.
            EXPECT_EQ(&sicht().getMaxIndices(uniqueName), feld->maxIndices);
            EXPECT_EQ(sicht().getMaxUsb(uniqueName), feld->maxUsb);
            EXPECT_EQ(sicht().getPfadName(uniqueName), *feld->pfadName);
            EXPECT_EQ(getFirstPathElement(sicht().getPfadName(uniqueName)), feld->form);
            EXPECT_EQ(sicht().existsFeldEindeutig(uniqueName), feld->eindeutig);
            EXPECT_EQ(sicht().isIndexField(uniqueName), feld->indexFeld);
            EXPECT_EQ(sicht().hasIndexFields(), feld->mitIndexFeldern);
            const IFormatDefinition* format = sicht().getFormatDefinition(uniqueName);
            EXPECT_EQ(format, feld->format);
            // Given a pointer, any_cast returns null on another type or an empty value instead of
            // throwing. A format without this key is therefore a normal case and counts as no
            // enumeration.
            const std::string* typ =
                format == nullptr ? nullptr : boost::any_cast<std::string>(&format->getWert("Feldtyp"));
            // Only the exact text counts, so the open enumeration "NichtAbgeschlosseneEnumeration"
            // has to give false here.
            EXPECT_EQ(typ != nullptr && *typ == "Enumeration", feld->enumeration);
            const bool* ohne =
                format == nullptr ? nullptr : boost::any_cast<bool>(&format->getWert("NoValueValidation"));
            EXPECT_EQ(ohne != nullptr && *ohne, feld->ohneWertpruefung);
            // Numbers must lie in 0 to size - 1, so that they can serve as positions in an array
            // of that size.
            ASSERT_LT(feld->nummer, tabelle->size());
            nummern.insert(feld->nummer);
            // The first field of a form enters the form's number. For later ones emplace leaves
            // the entry as it is and returns it, so each field must carry the number of the first.
            EXPECT_EQ(feld->formNummer, formNummern.emplace(feld->form, feld->formNummer).first->second);
        }
    }
    // One entry, and one number, per field.
    EXPECT_EQ(tabelle->size(), nummern.size());
    // Each field was visited under two names, yet there are only as many numbers as fields: both
    // names lead to one number, and no two fields share one.
    EXPECT_EQ(m.felder.size(), nummern.size());
    EXPECT_EQ(tabelle->anzahlFormen(), formNummern.size());
    // The map shows one number per form; this set also shows that no two forms have the same
    // number.
    std::set<std::size_t> verschiedene;
    for (const auto& form : formNummern) verschiedene.insert(form.second);
    EXPECT_EQ(formNummern.size(), verschiedene.size());
    // Names that are no field: a container, a text the view does not know.
    EXPECT_EQ(nullptr, tabelle->findeGegeben("/GewSt1A/Allgemeine_Angaben"));
    EXPECT_EQ(nullptr, tabelle->findeGegeben("9999999"));
    // A path is accepted by findeGegeben but not here, where only unique names are known. Callers
    // must pick the lookup that fits the name they hold.
    EXPECT_EQ(nullptr, tabelle->findeEindeutig("/GewSt1A/Allgemeine_Angaben/4001503"));

    // While the switch is off, the view has no table to offer and callers have to cope with null.
    // It must be switched on again, as later lookups in the same process depend on it; the same
    // table then comes back.
    testschalter::setFeldTabelleAn(false);
    EXPECT_EQ(nullptr, feldTabelleVon(&sicht()));
    testschalter::setFeldTabelleAn(true);
    EXPECT_EQ(tabelle, feldTabelleVon(&sicht()));
}

TEST(MetaKavo, ConcurrentFirstUseBuildsOneInstance) {
    // Under ctest each test runs in a process of its own, so the threads
    // meet the instance's first use; all of them must get the same object.
    std::atomic<int> bereit(0);
    // Plain pointers are enough: each thread writes only its own element, and the elements are
    // read after all threads have been joined.
    const IMetaDatenartVZApp* gesehen[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread reports in and then spins until all four have done so. This brings the
            // calls to getInstance close together; without it the first thread could be finished
            // before the last one starts.
            ++bereit;
            while (bereit.load() < 4) std::this_thread::yield();
            gesehen[t] = Meta_kavo_20_2018::getInstance();
        });
    // Joining makes the written pointers visible to this thread, and it is required in any case,
    // because destroying a thread that is still joinable ends the program.
    for (std::thread& t : threads) t.join();
    for (const IMetaDatenartVZApp* g : gesehen) EXPECT_EQ(gesehen[0], g);
    EXPECT_EQ("kavo_20_2018_37.0.1", gesehen[0]->getName());
}

}  // namespace
