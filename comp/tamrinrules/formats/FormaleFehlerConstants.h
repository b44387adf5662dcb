// The vocabulary of formal errors: the rule name under which every formal
// error is reported and the error keys that stand in the place of a rule's
// error id. Both message lookups derive from IFormaleFehlerConstants, so the
// constants are at hand wherever a lookup is.
//
// The constants are built by static initialisation of this component; read
// them from functions, never from the constructor of another static object.
#pragma once

#include <string>

namespace tamrinrules_37_0 {

class IFormaleFehlerConstants {
public:
    virtual ~IFormaleFehlerConstants();

    // "formalePruefung", the rule name of every formal finding.
    static const std::string formalePruefung;

    // Error keys, each named as its text.
    static const std::string stringFalschesMuster;
    static const std::string stringMitNewline;
    static const std::string stringZuKurz;
    static const std::string stringZuLang;
    static const std::string zahlMitPlus;
    static const std::string zahlHatUngueltigeZeichen;
    static const std::string stelligkeitZuLang;
    static const std::string zahlNullEnthaeltVorzeichen;
    static const std::string zahlIstNull;
    static const std::string zahlMitVorzeichen;
    static const std::string zahlHatDezimalTrenner;
    static const std::string zahlOhneDezimalTrenner;
    static const std::string zahlFalscheAnzahlNachkommastellen;
    static const std::string zahlZuvieleVorkommastellen;
    static const std::string zahlHatFuehrendeNullen;
    static const std::string zahlZuKurz;
    static const std::string zahlZuLang;
    static const std::string zahlZuKlein;
    static const std::string zahlZuGross;
    static const std::string feldJaFalsch;
    static const std::string feldJaNeinFalsch;
    static const std::string ungueltigeEmail;
    static const std::string ungueltigeBIC;
    static const std::string ungueltigeIBAN;
    static const std::string ungueltigesDatumMMJJ;
    static const std::string ungueltigesDatumTTMMJJ;
    static const std::string ungueltigeIDNummer;
    static const std::string ungueltigeUStIDNr;
    static const std::string ungueltigeSteuernummer;
    static const std::string ungueltigeBundesfinanzamtsnummer;
    static const std::string ungueltigesLaenderkuerzel;
    static const std::string ungueltigeBundessteuernummer;
    static const std::string ungueltigeDeutscheUStIDNr;
    static const std::string ungueltigeVerfahrenskennung;
    static const std::string ungueltigeRegistrierungsnummer;
    static const std::string ungueltigerFAMKASchluessel;
    static const std::string ungueltigerFAMKASchluesselNurNumerischerTeil;
    static const std::string testIDNummer;
    static const std::string datumFalsch;
    static const std::string datumFormatFalsch;
    static const std::string datumBereichDatumFalsch;
    static const std::string datumBereichFormatFalsch;
    static const std::string datumBereichNichtGueltig;
    static const std::string datumBereichTrennerFehlt;
    static const std::string feldLeer;
    static const std::string feldUnbekannt;
    static const std::string fuehrendesBlank;
    static const std::string nachfolgendesBlank;
    static const std::string wertZuLang;
    static const std::string ZeichenNichtImZeichensatz;
    static const std::string falscheAnzahlIndices;
    static const std::string zuGrosseKontextnummer;
    static const std::string zuKleineKontextnummer;
    static const std::string zuGrosseLfdNummer;
    static const std::string zuKleineLfdNummer;
    static const std::string zuGrosseZeile;
    static const std::string zuKleineZeile;
    static const std::string zuGrosserUsb;
    static const std::string zuKleinerUsb;
    static const std::string keinUsbAngegeben;
    static const std::string usbAngegebenBeiMaxUsbNull;
    static const std::string mandatoryField;
    static const std::string datumBereichAnfangVor1960;
    static const std::string datumBereichEndeNachVZPlusEins;
    static const std::string datumBereichEndeVorAnfang;
    static const std::string datumBereichUmfasstMehrAlsEinJahr;
    static const std::string uniqueIndex;
    static const std::string pflichtFeldNichtVorhanden;
    static const std::string pflichtFeldPruefung;
    static const std::string wertNurLeerzeichen;
};

}  // namespace tamrinrules_37_0
