#pragma once

// The records of the generated tables of a rule set: the descriptor of the
// data kind, the field, extra (SbKz), container, rule and rule-reference
// records, the sort information, and the format record of each format type
// code. The generator writes them as constant aggregates with static
// lifetime; the metadata model and the format classes read them once and may
// keep pointers into them.
//
// Conventions: texts are null-terminated UTF-8 (`const char*`); a list with a
// count member is a pointer to that many entries; a table of records ends
// with a record whose path (or name) is null, so a value-initialised record
// `{}` is a terminator. Nothing here owns anything.

namespace tamrinrules_37_0 {

// --- sort information -------------------------------------------------------

// One sort key: a field name and its order code (0 ascending, any other value
// descending). A list of keys ends with a record whose field name is null.
struct MetaSortSchluesselEintrag {
    const char* feldName;
    int sortOrder;
};

// The sort keys of one group (a container path). A list of groups ends with
// a record whose group name is null.
struct MetaSortInfoEintrag {
    const char* gruppenName;
    const MetaSortSchluesselEintrag* schluessel;
};

// --- descriptor -----------------------------------------------------------

// The one descriptor record of a data kind. The comments name the key under
// which the model keeps each value.
struct MetaDatenartEintrag {
    const char* trVersion;                       // "TRVersion"
    char dezimaltrenner;                         // "Dezimaltrenner"
    bool zielDatenart;                           // target data kind of assignments
    bool quelldatenart;                          // "Quelldatenart"
    const char* const* applikationsBedingungen;  // "ApplikationsBedingungen", null-terminated
    const MetaSortInfoEintrag* sortInfo;         // "SortInfo"
    const char* datenart;                        // "Datenart"
    const char* langName;                        // "LangName"
    int vz;                                      // "VZ"; 0 means none
    int vzFuerDatumsErgaenzung;                  // "VZFuerDatumsErgaenzung" (a year)
    const char* appVersion;                      // "AppVersion"
    const char* anwendung;                       // "Anwendung"
    const char* version;                         // "Version"
    const char* branchUrsprung;                  // "BranchUrsprung"
    bool vzBasiert;                              // "VZbasiert"
    int maxAnzahlUsb;                            // "MaxAnzahlUSB"; -1 means none
    const char* trServletname;                   // "TRServletname" (generator text)
    const char* trHostname;                      // "TRHostname" (build host)
    bool feldnamenEindeutig;                     // "Feldnamen_Eindeutig"
    bool teilgenerierung;                        // "Teilgenerierung"
    bool mitOberflaeche;                         // "MitOberflaeche"
    bool jahressteuer;                           // "Jahressteuer"
    bool encodingUtf8;                           // "EncodingUTF8"
    bool xmlRootGroupLevelAsRoot;                // "eXMLRootGroupLevelAsRoot"
    const char* xmlRootElementName;              // "eXMLRootElementName"
    const char* xmlSchemaSpecificationVersion;   // "eXMLSchemaSpecificationVersion"
    const char* dvlNamespace;                    // "DVLNamespace"
    const char* anhaengeVersion;                 // "AnhaengeVersion"
    const char* anhaengeNamespace;               // "AnhaengeNamespace"
};

// --- fields -----------------------------------------------------------------

// One extra (SbKz) record of a field: an index pattern of five positions
// (-1: position not used) and the two number texts.
struct MetaZusatzEintrag {
    int indexMuster[5];
    const char* ersterText;
    const char* zweiterText;
};

// One field record. A field table ends with a record whose pfadName is null.
struct MetaFeldEintrag {
    int interneFeldnummer;  // "Validierung"
    int anzahlVordruckPflichtfeld;
    const unsigned long* vordruckPflichtfeld;  // "VordruckPflichtfeld"; 0 stands for every instance
    int anzahlPflichtfeld;
    const unsigned long* pflichtfeld;          // "Pflichtfeld"
    const char* uniqueName;                    // "UniqueName" (the Kennzahl)
    const char* pfadName;                      // "PfadName"
    int maxZeile;                              // "MaxZeile"
    bool pflicht;                              // listed among the mandatory fields
    int formatTyp;                             // type code 0 to 8 of the format factory
    const void* formatEintrag;                 // the format record of that type code (below)
    const char* formatKennzeichen;             // "FormatKennzeichen"
    const char* sonderdruck;                   // "Sonderdruck"
    const char* eingefuegtKennzeichen;         // "EingefuegtKennzeichen"
    bool ersteSeiteFeld;                       // "ErsteSeiteFeld"
    const char* vordruckZeilennummer;          // "VordruckZeilennummer"
    bool globalesFeld;                         // "GlobalesFeld"
    bool transientField;                       // "TransientField"
    const char* druckText;                     // "DruckText"
    const char* oberflaechenText;              // "OberflaechenText"
    bool explicitlyMandatory;                  // "ExplicitlyMandatory"
    const char* indexFieldRequired4SbKzQuery;  // "IndexFieldRequired4SbKzQuery"; null means empty
    bool indexField;                           // "IndexField"
    int anzahlSbKzRepetition1;
    const int* sbKzRepetition1;  // "SbKzRepetition1"; only kept when not null
    int anzahlZusatzEintraege;
    const MetaZusatzEintrag* zusatzEintraege;  // becomes "SbKz"
};

// --- containers and rules ---------------------------------------------------

// One container record. The table ends with a record whose pfadName is null.
struct MetaContainerEintrag {
    const char* pfadName;      // "PfadName"
    int maxIndex;              // "MaxIndex"; 0 means not given
    const char* indexFelder;   // names or paths of the index fields, comma-separated
    int maxUsb;                // "MaxUSB"; -1 means none
    const char* usbIndexFeld;  // path of the sub-area index field
};

// A field reference of a rule. The semantic index is the text when it is not
// empty, else the occurrence of the referenced record when that is not null.
struct MetaRegelReferenz {
    int interneFeldnummer;
    const char* indexWerte;  // comma-separated; entries that are no integers are skipped
    int usb;
    const char* semantischerIndex;
    const MetaRegelReferenz* semantischerIndexReferenz;
};

// One rule record. A rule table ends with a record whose regelPfad is null.
struct MetaRegelEintrag {
    const char* regelName;
    const char* regelPfad;
    const char* fehlerCode;
    const char* fehlerText;
    const char* regelArt;
    int anzahlReferenzen;
    const MetaRegelReferenz* referenzen;
    const char* fehlerFeld;  // name or path of the error field
};

// --- format records, by type code -----------------------------------------

// Code 0: number.
struct MetaFormatZahlEintrag {
    bool vorzeichen;          // "Vorzeichen"
    bool nullErlaubt;         // "NullErlaubt"
    bool fuehrendeNullen;     // "FuehrendeNullen"
    int vorkommastellen;      // "Vorkommastellen"; -1 no limit
    int nachkommastellen;     // "Nachkommastellen"; -1 none given
    int maxNachkommastellen;  // "MaxNachkommastellen"; -1 none given
    int minLaengeGrenze;      // checked minimum length; -1 none
    int minLaenge;            // reported "MinLaenge"
    int maxLaengeGrenze;      // checked maximum length; -1 none
    int maxLaenge;            // reported "MaxLaenge"
    int geldBetrag;           // 0 plain number, else a money amount
    const char* minWert;      // empty for none
    const char* maxWert;      // empty for none
};

// Code 1: text.
struct MetaFormatStringEintrag {
    int minLaenge;           // checked; -1 none
    int maxLaenge;           // checked; -1 none
    int gemeldeteMinLaenge;  // reported "MinLaenge"
    int gemeldeteMaxLaenge;  // reported "MaxLaenge"
    const char* muster;      // empty: no pattern
    const char* fehlertext;
    bool zeilenumbruch;      // "Zeilenumbruch"
    bool noValueValidation;  // "NoValueValidation"
};

// Code 7: closed enumeration. The lists are null-terminated; the category
// values hold (number of values) x (number of categories) texts grouped by
// value: entry j + i * c is category j of value i.
struct MetaFormatEnumerationEintrag {
    const char* fehlertext;
    const char* const* werte;
    const char* const* oberflaechenwerte;  // may be null
    const char* const* kategorieNamen;     // may be null
    const char* const* kategorieWerte;     // read only with category names
    const char* sValue;                    // "SValue"
};

// Code 8: open enumeration (proposed values, any value of the length passes).
struct MetaFormatOffeneEnumerationEintrag {
    int maxLaenge;
    const char* const* werte;  // null-terminated
};

// Code 2: date.
struct MetaFormatDatumEintrag {
    const char* muster;  // internal pattern such as "dd.MM.yyyy"
    bool ab1900;         // years before 1900 are errors
    int teilBekanntArt;  // 0 Bekannt, 1 TagOptional, 2 MonatOptional, 3 JahrOptional
};

// Code 3: date range.
struct MetaFormatDatumBereichEintrag {
    const char* muster;  // internal pattern of one date
    bool ab1900;
    const char* trenner;   // internal separator between the dates
    int jahreswechselArt;  // 0 none, 1 end in the next year, 2 start in the previous year
};

// Code 4: yes.
struct MetaFormatJaEintrag {
    const char* wertWahr;
};

// Code 5: yes/no.
struct MetaFormatJaNeinEintrag {
    const char* wertWahr;
    const char* wertFalsch;
};

// Code 6: predefined field type.
struct MetaFormatVordefiniertEintrag {
    int minLaenge;
    int maxLaenge;
    const char* typName;  // such as "Steuernummer"
};

}  // namespace tamrinrules_37_0
