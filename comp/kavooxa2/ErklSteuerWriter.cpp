/*
 * Turns the one declaration of a request into NDS text. writeNds checks the request, opens the
 * document in a local string and writes header and body; for the body, the stored fields are first
 * sorted into form groups with the help of the metadata and then written group by group. The
 * helpers report trouble by throwing, and writeJahressteuererklaerung turns runtime_error and
 * bad_any_cast into a log entry and a result code. The request receives the text only after the
 * document is ended, so a half-written one is dropped. The groups point into the declaration,
 * which must therefore stay unchanged during the write.
 */
#include "kavooxa2/ErklSteuerWriter.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <boost/any.hpp>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavooxa2/ErklVokabular.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/TransferNamespace.h"
#include "util/Conversion.h"
#include "util/KavoDate.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;
namespace v = vokabular;
using tamrinrules_37_0::IMetaContainer;
using tamrinrules_37_0::IMetaDatenartVZApp;
using tamrinrules_37_0::IMetaFeld;
using util::xml::XmlStreamWriter;

namespace {

const std::string ELEMENT_INFO = "Info";
const char* const ERSTELLDATUM_FALSCH = "Erstelldatum ist falsch und kann im ErklSteuerWriter nicht geparst werden";
const char* const ERSTELLZEIT_FALSCH = "Erstellzeit ist falsch und kann im ErklSteuerWriter nicht geparst werden";
// Limits only the extra info text of writeNutzdatenHeader; the block's own texts are written
// whatever their number.
constexpr std::size_t MAX_ZUSATZ_INFOS = 10;

// Sort key of one Vordruck element; since the groups sit in a std::map, its order is also the
// order of the forms in the document.
struct VordruckKey {
    int usb;
    std::string containerName;
    int containerPosition;
    int lfdNr;

    // containerName takes no part in the comparison, the position stands for it: keys with equal
    // usb, position and lfdNr are the same group whatever their names. That is why the name to
    // write is kept in Gruppe.
    bool operator<(const VordruckKey& other) const {
        if (usb != other.usb) return usb < other.usb;
        if (containerPosition != other.containerPosition) {
            // Compared as unsigned, a negative position would sort behind every other one;
            // containerOrdnung counts from 0 upwards.
            return static_cast<unsigned>(containerPosition) < static_cast<unsigned>(other.containerPosition);
        }
        return lfdNr < other.lfdNr;
    }
};

// The fields of one form instance, in the order in which the block's store yields them. The
// pointers are not owned; they refer to the keys inside that store.
struct Gruppe {
    std::string containerName;
    std::vector<const OXAIdentifier*> felder;
};

using Gruppen = std::map<VordruckKey, Gruppe>;
using ContainerOrdnung = std::map<std::string, std::pair<std::string, int>>;

// An empty any counts as empty text, while a value of another type throws bad_any_cast.
std::string textWert(const boost::any& wert) {
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

// Maps each container name to itself and its place in the metadata's list; without a list the map
// is empty. emplace keeps the first entry of a repeated name, but the position still advances: A,
// B, A, C gives A 0, B 1, C 3. A null container takes a place too, under the empty name.
ContainerOrdnung containerOrdnung(const IMetaDatenartVZApp& metadaten) {
    ContainerOrdnung ordnung;
    const boost::any& liste = metadaten.getWert("ContainerListe");
    if (liste.empty()) return ordnung;
    int position = 0;
    for (const IMetaContainer* container : boost::any_cast<std::vector<const IMetaContainer*>>(liste)) {
        const std::string name = container == nullptr ? std::string() : textWert(container->getWert("Name"));
        ordnung.emplace(name, std::make_pair(name, position));
        ++position;
    }
    return ordnung;
}

// Looks the field up by its Feldkennung and never returns a missing one: a null pointer becomes a
// runtime_error naming the field, and an answer of another type a bad_any_cast. Both end the whole
// write.
const IMetaFeld& metaFeld(const IMetaDatenartVZApp& metadaten, const OXAIdentifier& identifier) {
    const IMetaFeld* feld = boost::any_cast<const IMetaFeld*>(
        metadaten.getWertParams("MetaFeld", {boost::any(getFeldkennung(identifier))}));
    if (feld == nullptr) {
        throw std::runtime_error("Metainformationen für Feld \"" + identifier.getName() + "\" nicht gefunden");
    }
    return *feld;
}

// The form of a field path: its first component.
std::string formularAusPfad(const std::string& pfad) {
    // A path is expected to start with a slash, and its first character is dropped unread:
    // "/EMU_B/4031730" gives "EMU_B", as does "/EMU_B". Below two characters there is no component
    // to return.
    if (pfad.size() < 2) return std::string();
    const std::size_t ende = pfad.find('/', 1);
    return pfad.substr(1, ende == std::string::npos ? std::string::npos : ende - 1);
}

// Sorts the stored fields into form groups. The index count and the metadata are checked before a
// container is left out, so even a field that would not be written makes the write fail when it is
// unknown to the metadata.
Gruppen groupFelder(const OXADaten& block, const IMetaDatenartVZApp& metadaten,
                    const ErklSteuerWriter::ContainerNamen& containerNamen) {
    ContainerOrdnung ordnung = containerOrdnung(metadaten);
    Gruppen gruppen;
    for (const auto& eintrag : block.getWerte()) {
        const OXAIdentifier& identifier = eintrag.first;
        // The first index is the sequence number of the form, the last the line within it; the
        // front() and back() calls rely on this check.
        if (identifier.getIndices().size() != 2) throw std::runtime_error("IIdentifier indices Größe != 2!");
        const std::string pfad = textWert(metaFeld(metadaten, identifier).getWert("PfadName"));
        // emplace leaves a known form as it is and returns its entry. A form not in the container
        // list is entered with an empty name and position 0, so the rename map is then asked for
        // the empty name.
        const auto container = ordnung.emplace(formularAusPfad(pfad), std::make_pair(std::string(), 0)).first;
        const std::string& containerName = container->second.first;
        const auto umbenannt = containerNamen.find(containerName);
        // Mapped to the empty text means left out. Dropping the field before its group is created
        // keeps an empty Vordruck from appearing for it.
        if (umbenannt != containerNamen.end() && umbenannt->second.empty()) continue;
        const VordruckKey key{identifier.getUsb(), containerName, container->second.second,
                              static_cast<int>(identifier.getIndices().front())};
        Gruppe& gruppe = gruppen[key];
        // The first field of a group settles its name; the key cannot do so because it ignores
        // names when comparing.
        if (gruppe.felder.empty()) gruppe.containerName = containerName;
        gruppe.felder.push_back(&identifier);
    }
    return gruppen;
}

// Reduces the metadata's format to its first character, so "G10" becomes "G". A missing format
// gives "C", but a present, empty one stays empty.
std::string formatKennzeichen(const IMetaFeld& feld) {
    const boost::any& wert = feld.getWert("FormatKennzeichen");
    if (wert.empty()) return "C";
    const std::string kennzeichen = boost::any_cast<std::string>(wert);
    return kennzeichen.size() <= 1 ? kennzeichen : kennzeichen.substr(0, 1);
}

// Pads to at least two digits without cutting longer numbers: 1 gives "01", 12 stays "12", 123
// stays "123".
std::string zeilenIndex(long index) {
    const std::string text = util::toString<long>(index);
    return text.size() == 1 ? "0" + text : text;
}

// Writes the fields of one group, which all share the sub-area usb. The transient flag is asked
// for here and not while grouping, so a group of nothing but transient fields still yields a
// Vordruck, one without any Feld.
void writeFelder(int usb, const std::vector<const OXAIdentifier*>& felder, const IMetaDatenartVZApp& metadaten,
                 const OXADaten& block, XmlStreamWriter& writer) {
    for (const OXAIdentifier* identifier : felder) {
        const IMetaFeld& feld = metaFeld(metadaten, *identifier);
        const boost::any& transient = feld.getWert("TransientField");
        if (transient.empty()) {
            throw std::runtime_error("Nutzdatenfeld-Kennzeichen für Feld \"" + identifier->getName() +
                                     "\" nicht gefunden");
        }
        if (boost::any_cast<bool>(transient)) continue;
        // Without a sub-area Feld has no child and is written as an empty element, which needs no
        // end call. Otherwise it must stay open for its Kz, and the end call below closes it. Both
        // branches take the same attributes, which have to come before the Kz.
        if (usb == USB_KEINER) {
            writer.writeEmptyElement(v::FELD);
        } else {
            writer.writeStartElement(v::FELD);
        }
        writer.writeAttribute(v::ATTR_FORMAT, formatKennzeichen(feld));
        writer.writeAttribute(v::ATTR_INDEX, zeilenIndex(identifier->getIndices().back()));
        writer.writeAttribute(v::ATTR_NR, getFeldkennung(*identifier));
        writer.writeAttribute(v::ATTR_WERT, block.getWert(*identifier));
        if (usb != USB_KEINER) {
            writer.writeEmptyElement(v::KZ);
            // A sub-area the input gave as -2 is written as -2, so that the
            // text reads back to the same occurrence.
            writer.writeAttribute(v::ATTR_KZ_USB, usbText(usb));
            writer.writeEndElement();
        }
    }
}

// Groups everything before the first Vordruck is written, since the progress total is the number
// of groups. Three groups report 0, 1 and 2 of 3 and finally 3 of 3; with no groups the only
// report is 0 of 0.
void writeVordrucke(iface::IPluginContext* context, const OXADaten& block, const IMetaDatenartVZApp& metadaten,
                    const ErklSteuerWriter::ContainerNamen& containerNamen, XmlStreamWriter& writer) {
    const Gruppen gruppen = groupFelder(block, metadaten, containerNamen);
    const int anzahl = static_cast<int>(gruppen.size());
    const iface::ProgressReporterFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>();
    // The host may offer no reporter, hence the null checks. The unique_ptr also frees the
    // reporter when writeFelder throws.
    std::unique_ptr<iface::IProgressReporter> progress(factory == nullptr ? nullptr : factory(context));
    int i = 0;
    for (const auto& eintrag : gruppen) {
        if (progress) progress->reportProgress(iface::PROGRESS_PHASE_WRITE_NDS, i, anzahl);
        const std::string& containerName = eintrag.second.containerName;
        const auto umbenannt = containerNamen.find(containerName);
        writer.writeStartElement(v::VORDRUCK);
        writer.writeAttribute(v::ATTR_LFD_NR, util::toString<int>(eintrag.first.lfdNr));
        // A name found here is not empty, because groupFelder has already dropped the fields of
        // containers mapped to the empty text.
        writer.writeAttribute(v::ATTR_NAME, umbenannt == containerNamen.end() ? containerName : umbenannt->second);
        writeFelder(eintrag.first.usb, eintrag.second.felder, metadaten, block, writer);
        writer.writeEndElement();
        ++i;
    }
    if (progress) progress->reportProgress(iface::PROGRESS_PHASE_WRITE_NDS, anzahl, anzahl);
}

// True for the empty text as well, which lets a declaration with a date but no time through.
bool nurZiffern(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The creation date and time are written in their normalised form, which
// must read back as what the declaration gave: the given digits followed by
// the zeros of what it left out. Each is read on its own, so that digits of
// a short date never join the time (Erstelldatum 201903 with Erstellzeit
// 151200 is not 2019-03-15 12:00). A text the lenient reading turns into
// something else ("2019-03-15" read as year 2019, month 0, day 3) is refused
// rather than written as a date the sender never gave; the refusal names the
// value at fault.
void writeErstellDatumZeit(const OXAErklDaten& erklaerung, XmlStreamWriter& writer) {
    // Starts from the current moment, which stands when Erstelldatum is empty; a given Erstellzeit
    // is then not looked at.
    util::KavoDate zeitpunkt;
    std::string datum = zeitpunkt.formatYear() + zeitpunkt.formatMonth() + zeitpunkt.formatDay();
    std::string zeit = zeitpunkt.formatHour() + zeitpunkt.formatMinute() + zeitpunkt.formatSecond();
    const std::string& gegebenesDatum = erklaerung.getErstelldatum();
    if (!gegebenesDatum.empty()) {
        util::KavoDate tag;
        // More than eight digits would run on into the time part of the compact form, so the
        // length is checked before parsing.
        if (gegebenesDatum.size() > 8 || !nurZiffern(gegebenesDatum) ||
            !util::parseCompactDateTime(gegebenesDatum, tag)) {
            throw std::runtime_error(ERSTELLDATUM_FALSCH);
        }
        datum = tag.formatYear() + tag.formatMonth() + tag.formatDay();
        // The given digits must be a prefix of the normalised date: "201903" passes as the start
        // of "20190300".
        if (datum.compare(0, gegebenesDatum.size(), gegebenesDatum) != 0) throw std::runtime_error(ERSTELLDATUM_FALSCH);

        const std::string& gegebeneZeit = erklaerung.getErstellzeit();
        util::KavoDate uhrzeit;
        // The fixed date in front only fills the eight date places so that the given digits land
        // in the time: "1030" is parsed as "000101011030" and gives "103000". An empty time gives
        // "000000".
        if (gegebeneZeit.size() > 6 || !nurZiffern(gegebeneZeit) ||
            !util::parseCompactDateTime("00010101" + gegebeneZeit, uhrzeit)) {
            throw std::runtime_error(ERSTELLZEIT_FALSCH);
        }
        zeit = uhrzeit.formatHour() + uhrzeit.formatMinute() + uhrzeit.formatSecond();
        if (zeit.compare(0, gegebeneZeit.size(), gegebeneZeit) != 0) throw std::runtime_error(ERSTELLZEIT_FALSCH);
    }
    writer.writeTextElement(v::ERSTELLDATUM, datum);
    writer.writeTextElement(v::ERSTELLZEIT, zeit);
}

// A Vorsatz value is written exactly when the declaration holds it (an empty
// one as an empty element): an element written for an absent value would read
// back as an empty value, which the formal check reports, and an empty value
// left out would read back as absent.
void writeVorsatzWert(const OXAErklDaten& erklaerung, const std::string& name, const std::string& wert,
                      XmlStreamWriter& writer) {
    // Asks the store itself, because the getters' text alone would not tell an absent value from
    // an empty one.
    if (erklaerung.getWerte().count(OXAIdentifier("/Vorsatzdat/Vorsatzdaten/" + name, false)) != 0) {
        writer.writeTextElement(name, wert);
    }
}

void writeVorsatz(const OXAErklDaten& erklaerung, XmlStreamWriter& writer) {
    writer.writeStartElement(v::VORSATZ);
    writer.writeAttribute(v::ATTR_ORD_NR_ART, erklaerung.getOrdNrArt());
    writer.writeAttribute(v::ATTR_UNTERFALLART, erklaerung.getUnterfallart());
    writer.writeAttribute(v::ATTR_VORGANG, erklaerung.getVorgang());
    writeVorsatzWert(erklaerung, v::STNR, erklaerung.getStNr(), writer);
    writeVorsatzWert(erklaerung, v::ID, erklaerung.getID(), writer);
    writeVorsatzWert(erklaerung, v::ID_EHEFRAU, erklaerung.getIDEhefrau(), writer);
    writeVorsatzWert(erklaerung, v::ZEITRAUM, erklaerung.getZeitraum(), writer);
    writeErstellDatumZeit(erklaerung, writer);
    writeVorsatzWert(erklaerung, v::ABS_NAME, erklaerung.getAbsName(), writer);
    writeVorsatzWert(erklaerung, v::ABS_STR, erklaerung.getAbsStr(), writer);
    writeVorsatzWert(erklaerung, v::ABS_PLZ, erklaerung.getAbsPlz(), writer);
    writeVorsatzWert(erklaerung, v::ABS_ORT, erklaerung.getAbsOrt(), writer);
    writer.writeTextElement(v::COPYRIGHT, erklaerung.getCopyright());
    writer.writeTextElement(v::TELE_NUMMER, erklaerung.getTeleNummer());
    writer.writeEndElement();
}

// Writes the body and is the place where failures become a result code. After a failure the
// elements opened so far stay open, so the caller must discard the text. Exceptions other than the
// two caught here pass on to the caller.
int writeJahressteuererklaerung(iface::IPluginContext* context, const OXAErklDaten& erklaerung,
                                const IMetaDatenartVZApp& metadaten,
                                const ErklSteuerWriter::ContainerNamen& containerNamen, XmlStreamWriter& writer) {
    try {
        writer.writeStartElement(v::JAHRESSTEUERERKLAERUNG);
        writer.writeAttribute(v::ATTR_VERSION, "1");
        writeVorsatz(erklaerung, writer);
        writeVordrucke(context, erklaerung, metadaten, containerNamen, writer);
        writer.writeEndElement();
        return iface::RC_OK;
    } catch (const std::runtime_error& e) {
        logToHost(LOG_STUFE_FEHLER, std::string("Fehler beim Schreiben der NDS-XML: ") + e.what());
    } catch (const boost::bad_any_cast& e) {
        // Metadata answering in another type is as unusable as missing metadata.
        logToHost(LOG_STUFE_FEHLER, std::string("Fehler beim Schreiben der NDS-XML: ") + e.what());
    }
    return iface::RC_NDS_NICHT_GESCHRIEBEN;
}

}  // namespace

int ErklSteuerWriter::writeNds(iface::IPluginContext* context, iface::IProcessingRequest& request,
                               const IMetaDatenartVZApp& metadaten, const ContainerNamen& containerNamen) {
    // The pointer cast yields null both for a request without Nutzdaten and for a list of another
    // type, so one check covers both.
    const OXANutzdatenListe* liste = dynamic_cast<const OXANutzdatenListe*>(request.getNutzdaten());
    if (liste == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Nutzdatenliste entspricht nicht dem richtigen Typ");
        return iface::RC_NUTZDATEN_UNGUELTIG;
    }
    if (liste->size() != 1) {
        logToHost(LOG_STUFE_FEHLER, "Falsche Anzahl an Nutzdaten Elementen in der Nutzdatenliste");
        return iface::RC_NUTZDATEN_UNGUELTIG;
    }
    const OXAErklDaten& erklaerung = dynamic_cast<const OXAErklDaten&>(*liste->getNutzdatenblock(0));

    // The writer appends to this string, which is declared first so that it outlives the writer.
    std::string text;
    XmlStreamWriter writer(text, "UTF-8", true);
    const std::string ns = getConfiguredTransferNamespace(context);
    writer.setDefaultNamespace(ns);
    writer.setDefaultNamespaceDeclared(true);
    writer.writeStartElementNS(ns, v::NUTZDATENBLOCK);
    writeNutzdatenHeader(context, erklaerung, writer, "");
    writer.writeStartElement(v::NUTZDATEN);
    const int rc = writeJahressteuererklaerung(context, erklaerung, metadaten, containerNamen, writer);
    if (rc == iface::RC_OK) {
        // Nutzdaten and Nutzdatenblock get no end call of their own and are closed here, so the
        // text is complete only after this call and must not be handed over earlier.
        writer.writeEndDocument();
        request.setNdsText(text);
    }
    return rc;
}

// Leaves the writer behind the closed header, with the caller's element still open. The ticket and
// Empfaenger are written even when empty, whereas the producer and DatenLieferant are left out.
void ErklSteuerWriter::writeNutzdatenHeader(iface::IPluginContext* context, const OXADaten& block,
                                            XmlStreamWriter& writer, const std::string& info) {
    writer.writeStartElementNS(getConfiguredTransferNamespace(context), v::NUTZDATEN_HEADER);
    writer.writeAttribute(v::ATTR_VERSION, block.getHeaderVersion());
    writer.writeTextElement(v::NUTZDATEN_TICKET, block.getNutzdatenTicket());
    writer.writeStartElement(v::EMPFAENGER);
    writer.writeAttribute(v::ATTR_ID, block.getEmpfaengerId());
    writer.writeCharacters(block.getEmpfaenger());
    writer.writeEndElement();
    // One of the two values is enough for a Hersteller element; it then holds only the value that
    // is not empty.
    if (!block.getProduktName().empty() || !block.getProduktVersion().empty()) {
        writer.writeStartElement(v::HERSTELLER);
        writer.writeTextElementIfNotEmpty(v::PRODUKT_NAME, block.getProduktName());
        writer.writeTextElementIfNotEmpty(v::PRODUKT_VERSION, block.getProduktVersion());
        writer.writeEndElement();
    }
    writer.writeTextElementIfNotEmpty(v::DATEN_LIEFERANT, block.getDatenLieferant());
    const std::vector<std::string>& infos = block.getZusatzInfos();
    if (!infos.empty() || !info.empty()) {
        writer.writeStartElement(v::ZUSATZ);
        for (const std::string& text : infos) writer.writeTextElement(ELEMENT_INFO, text);
        // With nine texts in the block, info becomes the tenth; with ten it is dropped without a
        // message.
        if (!info.empty() && infos.size() < MAX_ZUSATZ_INFOS) writer.writeTextElement(ELEMENT_INFO, info);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

}  // namespace kavo::oxa2
