#pragma once

// The keys through which every subsystem addresses metadata. Each constant
// is named KEY_ and the key text (one exception: KEY_MetaFeldUnique holds
// "MetaFeldEindeutig"). The data kind's keys live in the namespace itself;
// a key text that several entities answer has one constant per entity, in
// the entity's own namespace (MetaFeldSchluessel::KEY_Name,
// MetaRegelSchluessel::KEY_Name, MetaContainerSchluessel::KEY_Name). The
// parameterised validation query of a field is MetaFeld::KEY_Validierung
// (MetaFeld.h); MetaFeldSchluessel::KEY_Validierung is the field's stored
// record number under the same text.
//
// The constants are built during static initialisation and destroyed at
// unload; another static's constructor must not read them. The entities'
// tables of allowed keys are plain C strings for that reason.
//
// The field's and the rule's "Vordruck" constants exist for callers that name
// the key; no entity stores a value under them.

#include <string>

namespace tamrinrules_37_0 {

// Answered by the data kind (MetaDatenartVZApp).
extern const std::string KEY_Datenart;
extern const std::string KEY_LangName;
extern const std::string KEY_VZ;
extern const std::string KEY_AppVersion;
extern const std::string KEY_VZFuerDatumsErgaenzung;
extern const std::string KEY_Anwendung;
extern const std::string KEY_Version;
extern const std::string KEY_BranchUrsprung;
extern const std::string KEY_TRVersion;
extern const std::string KEY_Dezimaltrenner;
extern const std::string KEY_VZbasiert;
extern const std::string KEY_MetaContainer;
extern const std::string KEY_ContainerListe;
extern const std::string KEY_ApplikationsBedingungen;
extern const std::string KEY_IndexFields;
extern const std::string KEY_SortInfo;
extern const std::string KEY_MetaFeld;
extern const std::string KEY_MetaRegel;
extern const std::string KEY_MaxAnzahlUSB;
extern const std::string KEY_TRServletname;
extern const std::string KEY_TRHostname;
extern const std::string KEY_MetaFeldUnique;
extern const std::string KEY_Feldnamen_Eindeutig;
extern const std::string KEY_MitOberflaeche;
extern const std::string KEY_Teilgenerierung;
extern const std::string KEY_PflichtFelder;
extern const std::string KEY_Jahressteuer;
extern const std::string KEY_EncodingUTF8;
extern const std::string KEY_ZielDatenart;
extern const std::string KEY_QuellDatenarten;
extern const std::string KEY_ZuordnungEinfuelldaten;
extern const std::string KEY_ZuordnungBenoetigteZielFelder;
extern const std::string KEY_DatenuebernahmeInnerhalbVonVZ;
extern const std::string KEY_ZuordnungReferenzierteQuellfelder;
extern const std::string KEY_EinfuelldatenAusVorjahr;
extern const std::string KEY_AdditivPflichtfeld;
extern const std::string KEY_XMLReader;
extern const std::string KEY_XMLWriter;
extern const std::string KEY_SortedData;
extern const std::string KEY_eXMLRootGroupLevelAsRoot;
extern const std::string KEY_eXMLRootElementName;
extern const std::string KEY_eXMLSchemaSpecificationVersion;
extern const std::string KEY_DVLNamespace;
extern const std::string KEY_AnhaengeVersion;
extern const std::string KEY_AnhaengeNamespace;

// Answered by a field (MetaFeld).
namespace MetaFeldSchluessel {
extern const std::string KEY_Name;
extern const std::string KEY_PfadName;
extern const std::string KEY_Vordruck;
extern const std::string KEY_MaxZeile;
extern const std::string KEY_MaxLaenge;
extern const std::string KEY_MinLaenge;
extern const std::string KEY_Feldtyp;
extern const std::string KEY_Muster;
extern const std::string KEY_Fehlertext;
extern const std::string KEY_Zeilenumbruch;
extern const std::string KEY_Vorzeichen;
extern const std::string KEY_Nachkommastellen;
extern const std::string KEY_MaxNachkommastellen;
extern const std::string KEY_Vorkommastellen;
extern const std::string KEY_NullErlaubt;
extern const std::string KEY_FuehrendeNullen;
extern const std::string KEY_Format;
extern const std::string KEY_Zusatzpruefung;
extern const std::string KEY_Pflichtfeld;
extern const std::string KEY_VordruckPflichtfeld;
extern const std::string KEY_WertWahr;
extern const std::string KEY_WertFalsch;
extern const std::string KEY_EnumerationWerte;
extern const std::string KEY_DezimalTrenner;
extern const std::string KEY_FormatKennzeichen;
extern const std::string KEY_UniqueName;
extern const std::string KEY_Sonderdruck;
extern const std::string KEY_EingefuegtKennzeichen;
extern const std::string KEY_ErsteSeiteFeld;
extern const std::string KEY_VordruckZeilennummer;
extern const std::string KEY_MaxIndices;
extern const std::string KEY_EnumerationOberflaechenwerte;
extern const std::string KEY_DruckText;
extern const std::string KEY_OberflaechenText;
extern const std::string KEY_TeilBekanntArt;
extern const std::string KEY_EnumerationCategoryValues;
extern const std::string KEY_NoValueValidation;
extern const std::string KEY_Validierung;
extern const std::string KEY_WertTransformation;
extern const std::string KEY_WertZuordnung;
extern const std::string KEY_GlobalesFeld;
extern const std::string KEY_TransientField;
extern const std::string KEY_SValue;
extern const std::string KEY_ExplicitlyMandatory;
extern const std::string KEY_EncodingUTF8;
extern const std::string KEY_SbKzRepetition1;
extern const std::string KEY_SbKz;
extern const std::string KEY_IndexFieldRequired4SbKzQuery;
extern const std::string KEY_IndexField;
}  // namespace MetaFeldSchluessel

// Answered by a rule (MetaRegel).
namespace MetaRegelSchluessel {
extern const std::string KEY_Name;
extern const std::string KEY_PfadName;
extern const std::string KEY_Fehlercode;
extern const std::string KEY_Fehlertext;
extern const std::string KEY_Regelart;
extern const std::string KEY_RefFelder;
extern const std::string KEY_Vordruck;
extern const std::string KEY_Fehlerfeld;
extern const std::string KEY_ReferenzierteFeldIdentifierIntern;
}  // namespace MetaRegelSchluessel

// Answered by a container (MetaContainer).
namespace MetaContainerSchluessel {
extern const std::string KEY_Name;
extern const std::string KEY_PfadName;
extern const std::string KEY_ContainerListe;
extern const std::string KEY_RegelListe;
extern const std::string KEY_FelderListe;
extern const std::string KEY_MaxIndex;
extern const std::string KEY_MaxIndices;
extern const std::string KEY_MaxUSB;
extern const std::string KEY_USBIndexFeld;
extern const std::string KEY_IndexFields;
}  // namespace MetaContainerSchluessel

// Answered by an assignment (MetaZuordnung).
namespace MetaZuordnungSchluessel {
extern const std::string KEY_Quelleinheit;
extern const std::string KEY_Zieleinheit;
extern const std::string KEY_BenutzerEntscheidet;
extern const std::string KEY_GruppenIDFuerNaechsteFreie;
}  // namespace MetaZuordnungSchluessel

}  // namespace tamrinrules_37_0
