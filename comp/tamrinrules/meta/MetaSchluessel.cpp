/*
 * Defines the key texts by which properties of the metadata model are stored and queried, so that
 * both sides can share one constant instead of repeating a literal. Data-kind keys stand directly
 * in the library namespace; those of fields, rules, containers and assignments have nested
 * namespaces, which lets one identifier serve several kinds of entity. Changing a text here
 * changes the key for users of the constant, but not for code that spells the text out. The
 * strings are namespace-scope objects, so a static initialiser in another translation unit must
 * not count on them being constructed already.
 */
#include "tamrinrules/meta/MetaSchluessel.h"

namespace tamrinrules_37_0 {

const std::string KEY_Datenart = "Datenart";
const std::string KEY_LangName = "LangName";
const std::string KEY_VZ = "VZ";
const std::string KEY_AppVersion = "AppVersion";
const std::string KEY_VZFuerDatumsErgaenzung = "VZFuerDatumsErgaenzung";
const std::string KEY_Anwendung = "Anwendung";
const std::string KEY_Version = "Version";
const std::string KEY_BranchUrsprung = "BranchUrsprung";
const std::string KEY_TRVersion = "TRVersion";
// Written with a small t, unlike the field key "DezimalTrenner". String comparison is
// case-sensitive, so the two constants are not interchangeable, although a field answers its own
// key with the data kind's value.
const std::string KEY_Dezimaltrenner = "Dezimaltrenner";
const std::string KEY_VZbasiert = "VZbasiert";
const std::string KEY_MetaContainer = "MetaContainer";
const std::string KEY_ContainerListe = "ContainerListe";
const std::string KEY_ApplikationsBedingungen = "ApplikationsBedingungen";
const std::string KEY_IndexFields = "IndexFields";
const std::string KEY_SortInfo = "SortInfo";
const std::string KEY_MetaFeld = "MetaFeld";
const std::string KEY_MetaRegel = "MetaRegel";
const std::string KEY_MaxAnzahlUSB = "MaxAnzahlUSB";
const std::string KEY_TRServletname = "TRServletname";
const std::string KEY_TRHostname = "TRHostname";
// Identifier and text differ here: a query by literal has to use "MetaFeldEindeutig", as
// "MetaFeldUnique" is not the text of a key in this list.
const std::string KEY_MetaFeldUnique = "MetaFeldEindeutig";
const std::string KEY_Feldnamen_Eindeutig = "Feldnamen_Eindeutig";
const std::string KEY_MitOberflaeche = "MitOberflaeche";
const std::string KEY_Teilgenerierung = "Teilgenerierung";
const std::string KEY_PflichtFelder = "PflichtFelder";
const std::string KEY_Jahressteuer = "Jahressteuer";
// This value must be stored in the data kind before its fields are built, because the MetaFeld
// constructor needs it when it creates the format definition.
const std::string KEY_EncodingUTF8 = "EncodingUTF8";
const std::string KEY_ZielDatenart = "ZielDatenart";
const std::string KEY_QuellDatenarten = "QuellDatenarten";
const std::string KEY_ZuordnungEinfuelldaten = "ZuordnungEinfuelldaten";
const std::string KEY_ZuordnungBenoetigteZielFelder = "ZuordnungBenoetigteZielFelder";
const std::string KEY_DatenuebernahmeInnerhalbVonVZ = "DatenuebernahmeInnerhalbVonVZ";
const std::string KEY_ZuordnungReferenzierteQuellfelder = "ZuordnungReferenzierteQuellfelder";
const std::string KEY_EinfuelldatenAusVorjahr = "EinfuelldatenAusVorjahr";
// The value is a list of MetaLokalePflichtInfo records, each holding its own copies of its trigger
// and required patterns.
const std::string KEY_AdditivPflichtfeld = "AdditivPflichtfeld";
const std::string KEY_XMLReader = "XMLReader";
const std::string KEY_XMLWriter = "XMLWriter";
const std::string KEY_SortedData = "SortedData";
// The texts of this group keep the small e at the start, and a literal with a capital E would be a
// different key.
const std::string KEY_eXMLRootGroupLevelAsRoot = "eXMLRootGroupLevelAsRoot";
const std::string KEY_eXMLRootElementName = "eXMLRootElementName";
const std::string KEY_eXMLSchemaSpecificationVersion = "eXMLSchemaSpecificationVersion";
const std::string KEY_DVLNamespace = "DVLNamespace";
const std::string KEY_AnhaengeVersion = "AnhaengeVersion";
const std::string KEY_AnhaengeNamespace = "AnhaengeNamespace";

namespace MetaFeldSchluessel {
// Inside this namespace an unqualified name finds the field's constant before the data kind's, as
// with KEY_EncodingUTF8, which exists in both with the same text.
const std::string KEY_Name = "Name";
const std::string KEY_PfadName = "PfadName";
const std::string KEY_Vordruck = "Vordruck";
const std::string KEY_MaxZeile = "MaxZeile";
// For date and yes fields the two lengths depend on the display format, so getWertParams takes
// that as an optional single parameter; more than one parameter is an error.
const std::string KEY_MaxLaenge = "MaxLaenge";
const std::string KEY_MinLaenge = "MinLaenge";
const std::string KEY_Feldtyp = "Feldtyp";
const std::string KEY_Muster = "Muster";
const std::string KEY_Fehlertext = "Fehlertext";
const std::string KEY_Zeilenumbruch = "Zeilenumbruch";
const std::string KEY_Vorzeichen = "Vorzeichen";
const std::string KEY_Nachkommastellen = "Nachkommastellen";
const std::string KEY_MaxNachkommastellen = "MaxNachkommastellen";
const std::string KEY_Vorkommastellen = "Vorkommastellen";
const std::string KEY_NullErlaubt = "NullErlaubt";
const std::string KEY_FuehrendeNullen = "FuehrendeNullen";
const std::string KEY_Format = "Format";
const std::string KEY_Zusatzpruefung = "Zusatzpruefung";
// getWert turns the stored instance list into a flag: a list of 0 and 3 gives true, a list of 1
// and 3 gives false. Code that needs the instances themselves calls getPflichtfeldListe.
const std::string KEY_Pflichtfeld = "Pflichtfeld";
const std::string KEY_VordruckPflichtfeld = "VordruckPflichtfeld";
const std::string KEY_WertWahr = "WertWahr";
const std::string KEY_WertFalsch = "WertFalsch";
const std::string KEY_EnumerationWerte = "EnumerationWerte";
const std::string KEY_DezimalTrenner = "DezimalTrenner";
const std::string KEY_FormatKennzeichen = "FormatKennzeichen";
const std::string KEY_UniqueName = "UniqueName";
const std::string KEY_Sonderdruck = "Sonderdruck";
const std::string KEY_EingefuegtKennzeichen = "EingefuegtKennzeichen";
const std::string KEY_ErsteSeiteFeld = "ErsteSeiteFeld";
const std::string KEY_VordruckZeilennummer = "VordruckZeilennummer";
// Like "SbKz", this is available only after initIndizes, since it is derived from the containers
// on the path, which must all exist by then.
const std::string KEY_MaxIndices = "MaxIndices";
const std::string KEY_EnumerationOberflaechenwerte = "EnumerationOberflaechenwerte";
const std::string KEY_DruckText = "DruckText";
const std::string KEY_OberflaechenText = "OberflaechenText";
const std::string KEY_TeilBekanntArt = "TeilBekanntArt";
const std::string KEY_EnumerationCategoryValues = "EnumerationCategoryValues";
const std::string KEY_NoValueValidation = "NoValueValidation";
// One text serves two queries: getWert returns the record number, while getWertParams runs the
// formal check of a value and fails if no parameter is given.
const std::string KEY_Validierung = "Validierung";
const std::string KEY_WertTransformation = "WertTransformation";
const std::string KEY_WertZuordnung = "WertZuordnung";
const std::string KEY_GlobalesFeld = "GlobalesFeld";
const std::string KEY_TransientField = "TransientField";
const std::string KEY_SValue = "SValue";
const std::string KEY_ExplicitlyMandatory = "ExplicitlyMandatory";
const std::string KEY_EncodingUTF8 = "EncodingUTF8";
const std::string KEY_SbKzRepetition1 = "SbKzRepetition1";
const std::string KEY_SbKz = "SbKz";
const std::string KEY_IndexFieldRequired4SbKzQuery = "IndexFieldRequired4SbKzQuery";
const std::string KEY_IndexField = "IndexField";
}  // namespace MetaFeldSchluessel

namespace MetaRegelSchluessel {
// Several texts here equal those of the field keys, such as "Name" and "Fehlertext". A text alone
// therefore does not tell which kind of entity is meant; the object that is asked decides.
const std::string KEY_Name = "Name";
const std::string KEY_PfadName = "PfadName";
const std::string KEY_Fehlercode = "Fehlercode";
const std::string KEY_Fehlertext = "Fehlertext";
const std::string KEY_Regelart = "Regelart";
const std::string KEY_RefFelder = "RefFelder";
const std::string KEY_Vordruck = "Vordruck";
const std::string KEY_Fehlerfeld = "Fehlerfeld";
const std::string KEY_ReferenzierteFeldIdentifierIntern = "ReferenzierteFeldIdentifierIntern";
}  // namespace MetaRegelSchluessel

namespace MetaContainerSchluessel {
const std::string KEY_Name = "Name";
const std::string KEY_PfadName = "PfadName";
const std::string KEY_ContainerListe = "ContainerListe";
const std::string KEY_RegelListe = "RegelListe";
const std::string KEY_FelderListe = "FelderListe";
// "MaxIndex" and "MaxIndices" are separate keys that differ only in their ending, so a mix-up
// still compiles and shows only when the query runs.
const std::string KEY_MaxIndex = "MaxIndex";
const std::string KEY_MaxIndices = "MaxIndices";
const std::string KEY_MaxUSB = "MaxUSB";
const std::string KEY_USBIndexFeld = "USBIndexFeld";
const std::string KEY_IndexFields = "IndexFields";
}  // namespace MetaContainerSchluessel

namespace MetaZuordnungSchluessel {
// None of these four texts occurs in the other groups, so unlike "Name" or "PfadName" they point
// to one kind of entity.
const std::string KEY_Quelleinheit = "Quelleinheit";
const std::string KEY_Zieleinheit = "Zieleinheit";
const std::string KEY_BenutzerEntscheidet = "BenutzerEntscheidet";
const std::string KEY_GruppenIDFuerNaechsteFreie = "GruppenIDFuerNaechsteFreie";
}  // namespace MetaZuordnungSchluessel

}  // namespace tamrinrules_37_0
