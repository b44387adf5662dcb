/*
 * Holds the texts behind the vocabulary's names, so that reading and writing a declaration share
 * one spelling; including the header is what gives these constants external linkage, since a const
 * at namespace scope is otherwise local to its file.
 */
#include "kavooxa2/ErklVokabular.h"

namespace kavo::oxa2::vokabular {

const std::string DATEN_TEIL = "DatenTeil";
const std::string NUTZDATENBLOCK = "Nutzdatenblock";
const std::string NUTZDATEN_HEADER = "NutzdatenHeader";
const std::string NUTZDATEN_TICKET = "NutzdatenTicket";
const std::string EMPFAENGER = "Empfaenger";
const std::string HERSTELLER = "Hersteller";
const std::string PRODUKT_NAME = "ProduktName";
const std::string PRODUKT_VERSION = "ProduktVersion";
const std::string DATEN_LIEFERANT = "DatenLieferant";
const std::string NUTZDATEN = "Nutzdaten";
const std::string JAHRESSTEUERERKLAERUNG = "Jahressteuererklaerung";
const std::string VORSATZ = "Vorsatz";
// StNr, ID, IDEhefrau, Zeitraum and the four Abs names serve twice in the NDS writer: as element
// names and as the last part of the store path "/Vorsatzdat/Vorsatzdaten/...". Changing such a
// text therefore also changes which stored value is looked up, and a value not found is left out.
const std::string STNR = "StNr";
const std::string ID = "ID";
const std::string ID_EHEFRAU = "IDEhefrau";
const std::string ZEITRAUM = "Zeitraum";
const std::string ERSTELLDATUM = "Erstelldatum";
const std::string ERSTELLZEIT = "Erstellzeit";
const std::string ABS_NAME = "AbsName";
const std::string ABS_STR = "AbsStr";
const std::string ABS_PLZ = "AbsPlz";
const std::string ABS_ORT = "AbsOrt";
const std::string RUECKUEBERMITTLUNG = "Rueckuebermittlung";
const std::string ART_RUECKUEBERMITTLUNG = "ArtRueckuebermittlung";
const std::string SCHLUESSEL_RUECKUEBERMITTLUNG = "SchluesselRueckuebermittlung";
const std::string ADRESSE_RUECKUEBERMITTLUNG = "AdresseRueckuebermittlung";
const std::string COPYRIGHT = "Copyright";
const std::string TELE_NUMMER = "TeleNummer";
const std::string VORDRUCK = "Vordruck";
const std::string USB = "Usb";
const std::string FELD = "Feld";
const std::string KZ = "Kz";
const std::string SIG_USER = "SigUser";
const std::string RC = "RC";
const std::string ZUSATZ = "Zusatz";

const std::string ATTR_LFD_NR = "lfdNr";
const std::string ATTR_NR = "nr";
const std::string ATTR_INDEX = "index";
const std::string ATTR_WERT = "wert";
const std::string ATTR_ALIAS = "alias";
const std::string ATTR_FORMAT = "format";
const std::string ATTR_NAME = "name";
const std::string ATTR_KZ_SB = "sb";
const std::string ATTR_KZ_USB = "usb";
// Same texts as ATTR_NR and ATTR_WERT, kept apart because they belong to Kz and not to Feld.
const std::string ATTR_KZ_NR = "nr";
const std::string ATTR_KZ_WERT = "wert";
const std::string ATTR_VERSION = "version";
const std::string ATTR_UNTERFALLART = "unterfallart";
const std::string ATTR_ORD_NR_ART = "ordNrArt";
const std::string ATTR_VORGANG = "vorgang";
const std::string ATTR_BESCHEID = "bescheid";
const std::string ATTR_ID = "id";

// The blanks at the edges are part of the texts, so that names can be joined on directly:
// "Unbekanntes Attribut x in Element Feld".
const std::string MELDUNG_UNBEKANNTES_ATTRIBUT = "Unbekanntes Attribut ";
const std::string MELDUNG_IN_ELEMENT = " in Element ";

}  // namespace kavo::oxa2::vokabular
