/*
 * Builds the constant record tables that the tests read as one small rule set. Field records start
 * in feldEintrag, which empties a record and sets its basics, then pass by value through the
 * mit... helpers, which overwrite single members and return the copy. Records refer to one another
 * by pointer, internal field number or path, so a changed number or path has to be followed
 * through the other tables. A list either closes with a null or empty record or travels with a
 * count kept by hand.
 */
#include "TestTabellen.h"

namespace metatest {

using namespace tamrinrules_37_0;

namespace {

const char* const BEDINGUNGEN[] = {"GewSt_SummeEinheitswert", nullptr};

// The end record repeats the 0 of the first entry, so the null key alone marks the end, not the
// number beside it.
const MetaSortSchluesselEintrag SORT_OHG[] = {{"4040102", 0}, {"4040103", 1}, {nullptr, 0}};
const MetaSortInfoEintrag SORT_INFO[] = {{"/OHG", SORT_OHG}, {nullptr, nullptr}};

const MetaFormatJaEintrag FORMAT_JA = {"X"};
const MetaFormatJaNeinEintrag FORMAT_JANEIN = {"1", "2"};

// The second literal is split before the e because a hex escape takes in every hex digit that
// follows; written together, \x9Fe would be read as one character value that is out of range.
const char* const RECHTSFORMEN[] = {"A",
                                    "Gr\xC3\xBC\xC3\x9F"
                                    "e",
                                    "BB", nullptr};
const char* const RECHTSFORM_TEXTE[] = {"Einzel", "Gruppe", "Beide", nullptr};
const char* const KATEGORIEN[] = {"Gruppe", nullptr};
// Unlike the lists above, this one has no null at its end, so it can't be walked until a null
// turns up. Its three entries match the three values in RECHTSFORMEN.
const char* const KATEGORIE_WERTE[] = {"1", "2", "2"};
const MetaFormatEnumerationEintrag FORMAT_ENUM = {"", RECHTSFORMEN, RECHTSFORM_TEXTE, KATEGORIEN, KATEGORIE_WERTE, ""};

const char* const SPARTEN[] = {"S1", "S2", "S3", nullptr};
// Gives values alone: the null pointers leave out texts and categories. The order of SPARTEN
// matters, since SBKZ_4040103 is keyed by the position in it, counted from 1.
const MetaFormatEnumerationEintrag FORMAT_SPARTEN = {"Sparte unbekannt", SPARTEN, nullptr, nullptr, nullptr, ""};

const MetaFormatStringEintrag FORMAT_BETEILIGTER = {
    1, 4, 1, 4, "[0-9]{4}", "Der Wert $Feld.Wert$ ist keine Nummer.", false, false};

const MetaFormatDatumEintrag FORMAT_DATUM = {"dd.MM.yyyy", true, 0};
const MetaFormatDatumBereichEintrag FORMAT_ZEITRAUM = {"dd.MM.yyyy", false, "-", 0};
const MetaFormatVordefiniertEintrag FORMAT_STEUERNUMMER = {-1, -1, "Steuernummer"};

const MetaFormatZahlEintrag FORMAT_ZAHL = {true, true, false, -1, -1, 2, -1, 1, -1, 15, 0, "", ""};

// A 0 is a real entry here, so these lists can't be closed with one. The count passed beside the
// pointer is their only length.
const unsigned long JEDE_INSTANZ[] = {0};
const unsigned long ERSTE_INSTANZ[] = {1};

// Keys fill the first two of five levels and leave the rest at -1. The four entries cover three
// combinations, because {1, 2} occurs twice and ends up with "Sb2neu" and "Kz2neu". The count 4 is
// repeated by hand where the table is attached to field 4040102.
const MetaZusatzEintrag SBKZ_4040102[] = {
    {{1, 1, -1, -1, -1}, "Sb1", "Kz1"},
    {{1, 2, -1, -1, -1}, "Sb2", "Kz2"},
    // The same combination again: the later texts win.
    {{1, 2, -1, -1, -1}, "Sb2neu", "Kz2neu"},
    {{7, 3, -1, -1, -1}, "Sb3", "Kz3"},
};

// Keyed by the index field's position (2 for "S2") at the field's row level.
const MetaZusatzEintrag SBKZ_4040103[] = {
    {{1, 2, -1, -1, -1}, "SbS2", "KzS2"},
    {{1, 3, -1, -1, -1}, "SbS3", "KzS3"},
};
const int WIEDERHOLUNG_ERSTE_EBENE[] = {0};

// Works on a copy of the record but stores the two list pointers as they are, so the lists have to
// outlive the record; the static arrays above do. No list is written as nullptr with count 0.
MetaFeldEintrag mitPflicht(MetaFeldEintrag e, bool pflicht, const unsigned long* vordruck, int anzahlVordruck,
                           const unsigned long* liste, int anzahl) {
    e.pflicht = pflicht;
    e.vordruckPflichtfeld = vordruck;
    e.anzahlVordruckPflichtfeld = anzahlVordruck;
    e.pflichtfeld = liste;
    e.anzahlPflichtfeld = anzahl;
    return e;
}

MetaFeldEintrag mitZeilen(MetaFeldEintrag e, int maxZeile) {
    e.maxZeile = maxZeile;
    return e;
}

// The number is what the rule references in REFERENZEN name, so it has to be unique across both
// field tables, not just within one.
MetaFeldEintrag mitNummer(MetaFeldEintrag e, int nummer) {
    e.interneFeldnummer = nummer;
    return e;
}

// The index field is given by its unique name, or as nullptr when the entries are keyed by row
// numbers alone. Both array pointers are stored with counts that the caller has to keep in step.
MetaFeldEintrag mitSbKz(MetaFeldEintrag e, const MetaZusatzEintrag* zusatz, int anzahl, const char* indexFeld,
                        const int* wiederholung, int anzahlWiederholung) {
    e.zusatzEintraege = zusatz;
    e.anzahlZusatzEintraege = anzahl;
    e.indexFieldRequired4SbKzQuery = indexFeld;
    e.sbKzRepetition1 = wiederholung;
    e.anzahlSbKzRepetition1 = anzahlWiederholung;
    return e;
}

MetaFeldEintrag alsIndexFeld(MetaFeldEintrag e) {
    e.indexField = true;
    return e;
}

// Gives the marks and texts distinct values, so a test can tell which member a text came from. It
// also sets indexField to false, so alsIndexFeld would have to be applied after it, not before.
MetaFeldEintrag mitMarken(MetaFeldEintrag e) {
    e.formatKennzeichen = "S";
    e.sonderdruck = "D";
    e.eingefuegtKennzeichen = "E";
    e.ersteSeiteFeld = true;
    e.vordruckZeilennummer = "12";
    e.globalesFeld = true;
    e.transientField = false;
    e.druckText = "Name";
    e.oberflaechenText = "Name des Unternehmens";
    e.explicitlyMandatory = true;
    e.indexField = false;
    return e;
}

// The records come from function calls, so the table may be filled only during start-up; static
// objects in other source files shouldn't read it while they are being initialised. Taking the
// address of FORMAT_TEXT before its definition is fine, since the header declares it.
const MetaFeldEintrag FELDER_GEWST1A[] = {
    mitMarken(mitPflicht(mitNummer(feldEintrag("4001503", "/GewSt1A/Allgemeine_Angaben/4001503", 1, &FORMAT_TEXT), 1),
                         true, JEDE_INSTANZ, 1, nullptr, 0)),
    mitNummer(feldEintrag("4001510", "/GewSt1A/Allgemeine_Angaben/4001510", 4, &FORMAT_JA), 2),
    mitNummer(feldEintrag("4001520", "/GewSt1A/Allgemeine_Angaben/4001520", 5, &FORMAT_JANEIN), 3),
    mitNummer(feldEintrag("4001530", "/GewSt1A/Allgemeine_Angaben/4001530", 7, &FORMAT_ENUM), 4),
    mitNummer(feldEintrag("4001540", "/GewSt1A/Allgemeine_Angaben/4001540", 2, &FORMAT_DATUM), 6),
    mitNummer(feldEintrag("4001550", "/GewSt1A/Allgemeine_Angaben/4001550", 3, &FORMAT_ZEITRAUM), 7),
    mitNummer(feldEintrag("4001560", "/GewSt1A/Allgemeine_Angaben/4001560", 6, &FORMAT_STEUERNUMMER), 8),
    mitPflicht(
        mitZeilen(mitNummer(feldEintrag("4002801", "/GewSt1A/Hinzurechnungen/4002801", 0, &FORMAT_BETRAG), 5), 5),
        false, nullptr, 0, ERSTE_INSTANZ, 1),
    {},
};

const MetaFeldEintrag FELDER_WEITERE[] = {
    alsIndexFeld(mitNummer(feldEintrag("4031700", "/EMU_B/Angaben_zu_den_Beteiligten/4031700", 1, &FORMAT_TEXT), 10)),
    mitNummer(feldEintrag("4031730", "/EMU_B/Angaben_zu_den_Beteiligten/4031730", 1, &FORMAT_BETEILIGTER), 11),
    mitNummer(feldEintrag("4040100", "/OHG/Ermittlung_des_Gewerbeertrages/4040100", 7, &FORMAT_SPARTEN), 20),
    mitSbKz(mitZeilen(mitNummer(feldEintrag("4040102", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen/4040102", 0,
                                            &FORMAT_ZAHL),
                                21),
                      3),
            SBKZ_4040102, 4, nullptr, nullptr, 0),
    mitSbKz(mitZeilen(mitNummer(feldEintrag("4040103", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen/4040103", 0,
                                            &FORMAT_ZAHL),
                                22),
                      3),
            SBKZ_4040103, 2, "4040100", WIEDERHOLUNG_ERSTE_EBENE, 1),
    {},
};

const MetaRegelReferenz SEMANTISCH_4040100 = {20, "1,1", -2, "", nullptr};
// The first number of each record is an internal field number: 5 is 4002801, 11 is 4031730, 21 is
// 4040102, and 999 belongs to no field. There is no end record, so REGELN has to state the length
// 4.
const MetaRegelReferenz REFERENZEN[] = {
    {5, "1,x,2", -2, "", nullptr},
    {999, "1,1", -2, "", nullptr},
    {11, "1,1", 3, "Sparte", nullptr},
    {21, "1,2", -2, "", &SEMANTISCH_4040100},
};
// The second rule has no references, given as count 0 with a null pointer. The last member names a
// field by unique name in the first rule and by full path in the second, so both spellings occur.
const MetaRegelEintrag REGELN[] = {
    {"R001", "/GewSt1A/R001", "100001", "Der Betrag fehlt.", "0", 4, REFERENZEN, "4001503"},
    // A rule whose name is another rule's path.
    {"/GewSt1A/R001", "/GewSt1A/R002", "100002", "Zweite Regel", "1", 0, nullptr, "/GewSt1A/Hinzurechnungen/4002801"},
    {},
};
const MetaRegelEintrag KEINE_REGELN[] = {{}};

}  // namespace

// A const at namespace scope is local to its source file by default. The extern declarations in
// the included header are what make these records visible to the tests.
const MetaFormatStringEintrag FORMAT_TEXT = {-1, 25, -1, 25, "", "", false, false};
const MetaFormatStringEintrag FORMAT_TEXT_OHNE_PRUEFUNG = {-1, 3, -1, 3, "[0-9]", "", false, true};
const MetaFormatStringEintrag FORMAT_TEXT_MEHRZEILIG = {-1, 25, 2, 20, "", "", true, false};
const MetaFormatZahlEintrag FORMAT_BETRAG = {false, true, false, 12, 0, 0, -1, 1, -1, 12, 1, "", ""};

// The format pointer is untyped, so the compiler can't check it against formatTyp. The tables pair
// 0 with number, 1 with string, 2 with date, 3 with date range, 4 with yes, 5 with yes/no, 6 with
// predefined and 7 with enumeration records. The default of one row is raised by mitZeilen.
MetaFeldEintrag feldEintrag(const char* uniqueName, const char* pfad, int formatTyp, const void* format) {
    MetaFeldEintrag e = {};
    e.uniqueName = uniqueName;
    e.pfadName = pfad;
    e.maxZeile = 1;
    e.formatTyp = formatTyp;
    e.formatEintrag = format;
    return e;
}

// Members are filled by position. Two neighbours of the same type can be swapped without a compile
// error, so the trailing names have to follow the order of the struct.
const MetaDatenartEintrag TEST_DESKRIPTOR = {
    "37.0.1",          // trVersion
    ',',               // dezimaltrenner
    false,             // zielDatenart
    false,             // quelldatenart
    BEDINGUNGEN,       // applikationsBedingungen
    SORT_INFO,         // sortInfo
    "20",              // datenart
    "20",              // langName
    2018,              // vz
    2018,              // vzFuerDatumsErgaenzung
    "",                // appVersion
    "Regelwerk",       // anwendung
    "2.4",             // version
    "",                // branchUrsprung
    true,              // vzBasiert
    99999,             // maxAnzahlUsb
    "Generator 37",    // trServletname
    "build01",         // trHostname
    true,              // feldnamenEindeutig
    false,             // teilgenerierung
    false,             // mitOberflaeche
    true,              // jahressteuer
    true,              // encodingUtf8
    false,             // xmlRootGroupLevelAsRoot
    "",                // xmlRootElementName
    "",                // xmlSchemaSpecificationVersion
    "",                // dvlNamespace
    "1",               // anhaengeVersion
    "urn:anhaenge:1",  // anhaengeNamespace
};

// Two ends are nested here: the null pointer closes the list of tables, and an empty record closes
// each table.
const MetaFeldEintrag* const TEST_FELDTABELLEN[] = {FELDER_GEWST1A, FELDER_WEITERE, nullptr};
const MetaRegelEintrag* const TEST_REGELTABELLEN[] = {REGELN, nullptr};
const MetaRegelEintrag* const LEERE_REGELTABELLEN[] = {KEINE_REGELN, nullptr};

// Parents stand before their children. Forms carry their instance count and sections 0. A missing
// index field appears both as "" and, in the /GewSt1A/Hinzurechnungen row, as nullptr, so readers
// meet both.
const MetaContainerEintrag TEST_CONTAINER[] = {
    {"/GewSt1A", 1, "", -1, ""},
    {"/GewSt1A/Allgemeine_Angaben", 0, "", -1, ""},
    {"/GewSt1A/Hinzurechnungen", 0, nullptr, -1, nullptr},
    {"/EMU_B", 99, "", 99999, "/EMU_B/Angaben_zu_den_Beteiligten/4031700"},
    {"/EMU_B/Angaben_zu_den_Beteiligten", 0, "/EMU_B/Angaben_zu_den_Beteiligten/4031700", -1, ""},
    {"/OHG", 99999, "", -1, ""},
    {"/OHG/Ermittlung_des_Gewerbeertrages", 0, "", -1, ""},
    {"/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", 0, "", -1, ""},
    {nullptr, 0, nullptr, 0, nullptr},
};

// Has to stay row for row like TEST_CONTAINER. Just the two /EMU_B rows differ, with "" in place
// of the index field path; the 99999 remains.
const MetaContainerEintrag CONTAINER_OHNE_INDEXFELDER[] = {
    {"/GewSt1A", 1, "", -1, ""},
    {"/GewSt1A/Allgemeine_Angaben", 0, "", -1, ""},
    {"/GewSt1A/Hinzurechnungen", 0, nullptr, -1, nullptr},
    {"/EMU_B", 99, "", 99999, ""},
    {"/EMU_B/Angaben_zu_den_Beteiligten", 0, "", -1, ""},
    {"/OHG", 99999, "", -1, ""},
    {"/OHG/Ermittlung_des_Gewerbeertrages", 0, "", -1, ""},
    {"/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", 0, "", -1, ""},
    {nullptr, 0, nullptr, 0, nullptr},
};

}  // namespace metatest
