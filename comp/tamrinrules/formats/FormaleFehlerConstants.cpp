/*
 * Holds the one definition of each string that the header declares, so that error keys are passed
 * around as shared objects rather than repeated literals. Each text is spelled exactly like its
 * member. The date formats hand a key to meldeDatumsfehler together with a numeric error id: the
 * id selects the message text, while the key goes to the context beside it. The two vary
 * independently, so one key may go with several ids and one id with several keys.
 */
#include "tamrinrules/formats/FormaleFehlerConstants.h"

namespace tamrinrules_37_0 {

// Being virtual, it lets an object of a derived class be deleted through a pointer to this
// interface; the linker finds its body here.
IFormaleFehlerConstants::~IFormaleFehlerConstants() {}

// Within this file the strings are built from top to bottom and destroyed in reverse. An
// initialiser here may therefore use a constant defined further up, but not one further down,
// which would not be built yet.
const std::string IFormaleFehlerConstants::formalePruefung = "formalePruefung";
const std::string IFormaleFehlerConstants::stringFalschesMuster = "stringFalschesMuster";
const std::string IFormaleFehlerConstants::stringMitNewline = "stringMitNewline";
const std::string IFormaleFehlerConstants::stringZuKurz = "stringZuKurz";
const std::string IFormaleFehlerConstants::stringZuLang = "stringZuLang";
const std::string IFormaleFehlerConstants::zahlMitPlus = "zahlMitPlus";
const std::string IFormaleFehlerConstants::zahlHatUngueltigeZeichen = "zahlHatUngueltigeZeichen";
const std::string IFormaleFehlerConstants::stelligkeitZuLang = "stelligkeitZuLang";
const std::string IFormaleFehlerConstants::zahlNullEnthaeltVorzeichen = "zahlNullEnthaeltVorzeichen";
const std::string IFormaleFehlerConstants::zahlIstNull = "zahlIstNull";
const std::string IFormaleFehlerConstants::zahlMitVorzeichen = "zahlMitVorzeichen";
const std::string IFormaleFehlerConstants::zahlHatDezimalTrenner = "zahlHatDezimalTrenner";
const std::string IFormaleFehlerConstants::zahlOhneDezimalTrenner = "zahlOhneDezimalTrenner";
const std::string IFormaleFehlerConstants::zahlFalscheAnzahlNachkommastellen = "zahlFalscheAnzahlNachkommastellen";
const std::string IFormaleFehlerConstants::zahlZuvieleVorkommastellen = "zahlZuvieleVorkommastellen";
const std::string IFormaleFehlerConstants::zahlHatFuehrendeNullen = "zahlHatFuehrendeNullen";
const std::string IFormaleFehlerConstants::zahlZuKurz = "zahlZuKurz";
const std::string IFormaleFehlerConstants::zahlZuLang = "zahlZuLang";
const std::string IFormaleFehlerConstants::zahlZuKlein = "zahlZuKlein";
const std::string IFormaleFehlerConstants::zahlZuGross = "zahlZuGross";
const std::string IFormaleFehlerConstants::feldJaFalsch = "feldJaFalsch";
const std::string IFormaleFehlerConstants::feldJaNeinFalsch = "feldJaNeinFalsch";
const std::string IFormaleFehlerConstants::ungueltigeEmail = "ungueltigeEmail";
const std::string IFormaleFehlerConstants::ungueltigeBIC = "ungueltigeBIC";
const std::string IFormaleFehlerConstants::ungueltigeIBAN = "ungueltigeIBAN";
const std::string IFormaleFehlerConstants::ungueltigesDatumMMJJ = "ungueltigesDatumMMJJ";
const std::string IFormaleFehlerConstants::ungueltigesDatumTTMMJJ = "ungueltigesDatumTTMMJJ";
const std::string IFormaleFehlerConstants::ungueltigeIDNummer = "ungueltigeIDNummer";
const std::string IFormaleFehlerConstants::ungueltigeUStIDNr = "ungueltigeUStIDNr";
const std::string IFormaleFehlerConstants::ungueltigeSteuernummer = "ungueltigeSteuernummer";
const std::string IFormaleFehlerConstants::ungueltigeBundesfinanzamtsnummer = "ungueltigeBundesfinanzamtsnummer";
const std::string IFormaleFehlerConstants::ungueltigesLaenderkuerzel = "ungueltigesLaenderkuerzel";
const std::string IFormaleFehlerConstants::ungueltigeBundessteuernummer = "ungueltigeBundessteuernummer";
const std::string IFormaleFehlerConstants::ungueltigeDeutscheUStIDNr = "ungueltigeDeutscheUStIDNr";
const std::string IFormaleFehlerConstants::ungueltigeVerfahrenskennung = "ungueltigeVerfahrenskennung";
const std::string IFormaleFehlerConstants::ungueltigeRegistrierungsnummer = "ungueltigeRegistrierungsnummer";
const std::string IFormaleFehlerConstants::ungueltigerFAMKASchluessel = "ungueltigerFAMKASchluessel";
// The key above is a prefix of this one, so the two must be told apart by comparing whole strings;
// a prefix or substring search for the shorter key would hit both.
const std::string IFormaleFehlerConstants::ungueltigerFAMKASchluesselNurNumerischerTeil =
    "ungueltigerFAMKASchluesselNurNumerischerTeil";
const std::string IFormaleFehlerConstants::testIDNummer = "testIDNummer";
// FormatDefinitionDatum::check pairs this key with 52 for a year before 1900 and with 53 to 62 for
// an unknown part that is refused, so the key alone does not tell the cause.
const std::string IFormaleFehlerConstants::datumFalsch = "datumFalsch";
// The date check sends this with id 51, both when a partly known value cannot be split along the
// pattern and when the parse fails.
const std::string IFormaleFehlerConstants::datumFormatFalsch = "datumFormatFalsch";
// The range check sends this with id 65, for instance for a start in 1899 when the record refuses
// years before 1900.
const std::string IFormaleFehlerConstants::datumBereichDatumFalsch = "datumBereichDatumFalsch";
// Shares id 63, and so the message text, with datumBereichTrennerFehlt; under this key a separator
// was found, but a half is empty or does not parse.
const std::string IFormaleFehlerConstants::datumBereichFormatFalsch = "datumBereichFormatFalsch";
// Goes with id 64 when the end lies before the start, such as 02.01.2018-01.01.2018; the range
// check uses this key for that case and not datumBereichEndeVorAnfang.
const std::string IFormaleFehlerConstants::datumBereichNichtGueltig = "datumBereichNichtGueltig";
const std::string IFormaleFehlerConstants::datumBereichTrennerFehlt = "datumBereichTrennerFehlt";
const std::string IFormaleFehlerConstants::feldLeer = "feldLeer";
const std::string IFormaleFehlerConstants::feldUnbekannt = "feldUnbekannt";
const std::string IFormaleFehlerConstants::fuehrendesBlank = "fuehrendesBlank";
const std::string IFormaleFehlerConstants::nachfolgendesBlank = "nachfolgendesBlank";
const std::string IFormaleFehlerConstants::wertZuLang = "wertZuLang";
// Starts with a capital letter, unlike the other keys. String comparison is case-sensitive, so a
// lookup has to spell it the same way.
const std::string IFormaleFehlerConstants::ZeichenNichtImZeichensatz = "ZeichenNichtImZeichensatz";
const std::string IFormaleFehlerConstants::falscheAnzahlIndices = "falscheAnzahlIndices";
const std::string IFormaleFehlerConstants::zuGrosseKontextnummer = "zuGrosseKontextnummer";
const std::string IFormaleFehlerConstants::zuKleineKontextnummer = "zuKleineKontextnummer";
const std::string IFormaleFehlerConstants::zuGrosseLfdNummer = "zuGrosseLfdNummer";
const std::string IFormaleFehlerConstants::zuKleineLfdNummer = "zuKleineLfdNummer";
const std::string IFormaleFehlerConstants::zuGrosseZeile = "zuGrosseZeile";
const std::string IFormaleFehlerConstants::zuKleineZeile = "zuKleineZeile";
const std::string IFormaleFehlerConstants::zuGrosserUsb = "zuGrosserUsb";
const std::string IFormaleFehlerConstants::zuKleinerUsb = "zuKleinerUsb";
const std::string IFormaleFehlerConstants::keinUsbAngegeben = "keinUsbAngegeben";
const std::string IFormaleFehlerConstants::usbAngegebenBeiMaxUsbNull = "usbAngegebenBeiMaxUsbNull";
const std::string IFormaleFehlerConstants::mandatoryField = "mandatoryField";
const std::string IFormaleFehlerConstants::datumBereichAnfangVor1960 = "datumBereichAnfangVor1960";
const std::string IFormaleFehlerConstants::datumBereichEndeNachVZPlusEins = "datumBereichEndeNachVZPlusEins";
const std::string IFormaleFehlerConstants::datumBereichEndeVorAnfang = "datumBereichEndeVorAnfang";
const std::string IFormaleFehlerConstants::datumBereichUmfasstMehrAlsEinJahr = "datumBereichUmfasstMehrAlsEinJahr";
const std::string IFormaleFehlerConstants::uniqueIndex = "uniqueIndex";
const std::string IFormaleFehlerConstants::pflichtFeldNichtVorhanden = "pflichtFeldNichtVorhanden";
const std::string IFormaleFehlerConstants::pflichtFeldPruefung = "pflichtFeldPruefung";
const std::string IFormaleFehlerConstants::wertNurLeerzeichen = "wertNurLeerzeichen";

}  // namespace tamrinrules_37_0
