// The vocabulary of the transfer envelope: the element and attribute local
// names that the declaration reader's handlers compare against (exactly and
// case-sensitively, whatever the namespace or prefix) and that the NDS writer
// and the NutzdatenHeader writer emit, and the two fragments of the attribute
// warnings. All texts are ASCII.
//
// Defined once, in ErklVokabular.cpp, during static initialisation and
// read-only afterwards. Read them only from functions, never from the
// constructor of another static object.
#pragma once

#include <string>

namespace kavo::oxa2::vokabular {

// Elements.
extern const std::string DATEN_TEIL;                     // "DatenTeil"
extern const std::string NUTZDATENBLOCK;                 // "Nutzdatenblock"
extern const std::string NUTZDATEN_HEADER;               // "NutzdatenHeader"
extern const std::string NUTZDATEN_TICKET;               // "NutzdatenTicket"
extern const std::string EMPFAENGER;                     // "Empfaenger"
extern const std::string HERSTELLER;                     // "Hersteller"
extern const std::string PRODUKT_NAME;                   // "ProduktName"
extern const std::string PRODUKT_VERSION;                // "ProduktVersion"
extern const std::string DATEN_LIEFERANT;                // "DatenLieferant"
extern const std::string NUTZDATEN;                      // "Nutzdaten"
extern const std::string JAHRESSTEUERERKLAERUNG;         // "Jahressteuererklaerung"
extern const std::string VORSATZ;                        // "Vorsatz"
extern const std::string STNR;                           // "StNr"
extern const std::string ID;                             // "ID"
extern const std::string ID_EHEFRAU;                     // "IDEhefrau"
extern const std::string ZEITRAUM;                       // "Zeitraum"
extern const std::string ERSTELLDATUM;                   // "Erstelldatum"
extern const std::string ERSTELLZEIT;                    // "Erstellzeit"
extern const std::string ABS_NAME;                       // "AbsName"
extern const std::string ABS_STR;                        // "AbsStr"
extern const std::string ABS_PLZ;                        // "AbsPlz"
extern const std::string ABS_ORT;                        // "AbsOrt"
extern const std::string RUECKUEBERMITTLUNG;             // "Rueckuebermittlung"
extern const std::string ART_RUECKUEBERMITTLUNG;         // "ArtRueckuebermittlung"
extern const std::string SCHLUESSEL_RUECKUEBERMITTLUNG;  // "SchluesselRueckuebermittlung"
extern const std::string ADRESSE_RUECKUEBERMITTLUNG;     // "AdresseRueckuebermittlung"
extern const std::string COPYRIGHT;                      // "Copyright"
extern const std::string TELE_NUMMER;                    // "TeleNummer"
extern const std::string VORDRUCK;                       // "Vordruck"
extern const std::string USB;                            // "Usb"
extern const std::string FELD;                           // "Feld"
extern const std::string KZ;                             // "Kz"
extern const std::string SIG_USER;                       // "SigUser"
extern const std::string RC;                             // "RC"
extern const std::string ZUSATZ;                         // "Zusatz"

// Attributes.
extern const std::string ATTR_LFD_NR;        // "lfdNr" of Feld (ZWS) and Vordruck (NDS)
extern const std::string ATTR_NR;            // "nr" of Feld and of Usb
extern const std::string ATTR_INDEX;         // "index" of Feld
extern const std::string ATTR_WERT;          // "wert" of Feld
extern const std::string ATTR_ALIAS;         // "alias" of Feld (ZWS)
extern const std::string ATTR_FORMAT;        // "format" of Feld (NDS)
extern const std::string ATTR_NAME;          // "name" of Vordruck
extern const std::string ATTR_KZ_SB;         // "sb" of Kz
extern const std::string ATTR_KZ_USB;        // "usb" of Kz
extern const std::string ATTR_KZ_NR;         // "nr" of Kz
extern const std::string ATTR_KZ_WERT;       // "wert" of Kz
extern const std::string ATTR_VERSION;       // "version"
extern const std::string ATTR_UNTERFALLART;  // "unterfallart"
extern const std::string ATTR_ORD_NR_ART;    // "ordNrArt"
extern const std::string ATTR_VORGANG;       // "vorgang"
extern const std::string ATTR_BESCHEID;      // "bescheid"
extern const std::string ATTR_ID;            // "id"

// Fragments of the attribute warnings.
extern const std::string MELDUNG_UNBEKANNTES_ATTRIBUT;  // "Unbekanntes Attribut "
extern const std::string MELDUNG_IN_ELEMENT;            // " in Element "

}  // namespace kavo::oxa2::vokabular
