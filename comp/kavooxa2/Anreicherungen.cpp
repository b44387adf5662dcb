/*
 * Writes derived values into a data block, a declaration or the request options, depending on
 * which of the three a step is handed; some steps also pass the value to the result collector.
 * Optional input that is absent mostly leaves the target untouched and still gives RC_OK, while
 * absent options or data blocks give an error code and absent metadata throws. Order matters
 * between two steps: AnreichernESt1A copies the Telenummer held by the declaration, so
 * AnreichernTeleNummer has to run before it for a new number to reach the field. The create
 * functions at the end hand out the steps as pointers to their interfaces.
 */
#include "kavooxa2/Anreicherungen.h"

#include <set>
#include <stdexcept>

#include "kavoapi/HostErrorCodes.h"
#include "kavooxa2/DatenblockChecks.h"
#include "kavooxa2/DefdatenSteuernummerImpl.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "util/Conversion.h"
#include "util/RandomGenerator.h"
#include "util/StringUtil.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

namespace {

const char* const LEERZEICHEN = " \t\r\n";
const char* const FELD_TELENUMMER = "/Vorsatz/TeleNummer";
const char* const FELD_ORDNUNGSBEGRIFF = "/Vorsatz/Ordnungsbegriff";
// Compared with std::string::size, so it counts bytes, not UTF-8 characters.
constexpr std::size_t ORDNUNGSBEGRIFF_LAENGE = 13;
constexpr std::size_t TELENUMMER_LAENGE = 3;

const char* const KZ_TELENUMMER = "0100070";
const char* const KZ_ART = "0100071";
const char* const KZ_ADRESSE = "0100072";
// Filled in this order, one piece each; with 999 characters a piece they hold at most 2997.
const char* const KZ_SCHLUESSEL[] = {"0100073", "0100074", "0100075"};
const char* const KZ_BESCHEID = "0100076";

// Logs the absence and returns null; the callers turn that into RC_INKONSISTENTER_ZUSTAND.
iface::IProcessingOptions* optionenVon(iface::IProcessingRequest& request) {
    iface::IProcessingOptions* options = request.getOptions();
    if (options == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Inkonsistenter Zustand: Die Anfrage enthaelt keine Optionen");
    }
    return options;
}

// UTF-8 continuation bytes have the form 10xxxxxx, and the mask keeps the top two bits: 0xA4 gives
// 0x80 and is one, 0xC3 gives 0xC0 and starts a character.
bool istFolgebyte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::pair<std::string, std::string> schneideZeichen(const std::string& text, std::size_t zeichen) {
    std::size_t pos = 0;
    // Each round takes one byte and then the continuation bytes behind it. For "aäb" (61 C3 A4 62)
    // and two characters, pos goes to 1, then over C3 and A4 to 3, where the text is cut. A
    // shorter text ends the loop early and leaves the rest empty.
    for (std::size_t n = 0; n < zeichen && pos < text.size(); ++n) {
        ++pos;
        while (pos < text.size() && istFolgebyte(text[pos])) ++pos;
    }
    return {text.substr(0, pos), text.substr(pos)};
}

int AnreichernContent::process(iface::IProcessingOptions&, OXADaten& block, const ProcessingContext&,
                               ResultCollector&) {
    const std::string wert = util::trim((block.*getter_)(), LEERZEICHEN);
    // A blank text does not clear the target; a value already there stays.
    if (!wert.empty()) {
        block.setWert(ziel_, wert);
    }
    return iface::RC_OK;
}

int AnreichernTeleNummer::process(iface::IProcessingOptions&, OXAErklDaten& erklaerung,
                                  const ProcessingContext& context, ResultCollector& collector) {
    logToHost(LOG_STUFE_INFO, "Telenummer wird generiert");
    // Without host services nothing is excluded, and a number is still generated.
    const std::set<std::string> ausschluesse = context.getHostServices() == nullptr
                                                   ? std::set<std::string>()
                                                   : context.getHostServices()->getTelenummerAusschluesse();
    const std::string telenummer = util::RandomGenerator().randomString(TELENUMMER_LAENGE, ausschluesse);
    // Replaces whatever number the declaration held; declaration and collector get the same text
    // whether or not the field is written too.
    erklaerung.setTeleNummer(telenummer);
    collector.setTelenummer(telenummer);
    if (alsFeld_) {
        erklaerung.setWert(OXAIdentifier(FELD_TELENUMMER, false), telenummer);
    }
    return iface::RC_OK;
}

int AnreichernDrucksteuernummer::process(iface::IProcessingOptions&, OXAErklDaten& erklaerung,
                                         const ProcessingContext& context, ResultCollector&) {
    if (!erklaerung.hatWert(quelle_)) {
        return iface::RC_OK;
    }
    std::string druckform;
    const iface::IHostServices* host = context.getHostServices();
    // The host reports success with 0. Missing host services and a failed call end in the same
    // warning, and the target field is then not written.
    if (host != nullptr && host->getDrucksteuernummer(erklaerung.getWert(quelle_), druckform) == 0) {
        erklaerung.setWert(ziel_, druckform);
    } else {
        logToHost(LOG_STUFE_WARNUNG, "Erzeugung der landesspezifischen Drucksteuernummer fehlgeschlagen.");
    }
    return iface::RC_OK;
}

AnreichernOrdnungsbegriff::AnreichernOrdnungsbegriff(const boost::shared_ptr<IOrdnungsbegriff>& ordnungsbegriff,
                                                     bool alsFeld)
    : ordnungsbegriff_(ordnungsbegriff), alsFeld_(alsFeld) {
    // Refusing null here lets process use the key source without a test of its own.
    if (!ordnungsbegriff_) {
        throw std::invalid_argument("AnreichernOrdnungsbegriff ohne Ordnungsbegriff");
    }
}

int AnreichernOrdnungsbegriff::process(iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                                       const ProcessingContext& context, ResultCollector& collector) {
    // Declarations of another kind keep their tax number, and the key source is not asked.
    if (erklaerung.getOrdNrArt() != "O") {
        return iface::RC_OK;
    }
    logToHost(LOG_STUFE_NOTICE, "Neuaufnahme einer Erklaerungssteuer");
    const std::string schluessel = ordnungsbegriff_->getOrdnungsbegriff(options, erklaerung, context);
    if (schluessel.size() != ORDNUNGSBEGRIFF_LAENGE) {
        logToHost(LOG_STUFE_FEHLER, "Ordnungsmerkmal ist nicht 13 Zeichen lang");
        // A key that falls short through input a check has already reported
        // (a missing or malformed receiver) is no fault of the run: the
        // findings go to the host, and a declaration with errors gets no key.
        return collector.getFehlerAnzahl() > 0 ? iface::RC_OK : iface::RC_INTERNER_FEHLER;
    }
    if (alsFeld_) {
        erklaerung.setWert(OXAIdentifier(FELD_ORDNUNGSBEGRIFF, false), schluessel);
    } else {
        erklaerung.setStNr(schluessel);
    }
    // Reached only with a key of the full length, so the collector never receives a short one from
    // this step.
    collector.setOrdnungsbegriff(schluessel);
    return iface::RC_OK;
}

int AnreichernESt1A::process(iface::IProcessingOptions&, OXAErklDaten& erklaerung, const ProcessingContext&,
                             ResultCollector&) {
    logToHost(LOG_STUFE_INFO, "Anreichern der Telenummer und der Rueckuebermittlungsdaten bei einer Erklaerungssteuer");
    if (metadaten_ == nullptr) {
        throw std::runtime_error("Es liegen keine Meta-Informationen zu den Feldern der ESt1A vor");
    }
    // The lookup object is used only if it was built on this very metadata object, compared by
    // address; otherwise the paths are taken straight from the metadata.
    FeldAuskunft* auskunft = auskunft_ != nullptr && auskunft_->getMetadaten() == metadaten_ ? auskunft_ : nullptr;
    const auto setze = [&](const char* kennzahl, const std::string& wert) {
        const std::string pfad =
            auskunft != nullptr ? auskunft->pfadName(kennzahl) : getPfadName(kennzahl, *metadaten_);
        erklaerung.setWert(OXAIdentifier(pfad, false), wert);
    };

    // Written even when empty, unlike the return-transmission values below.
    setze(KZ_TELENUMMER, erklaerung.getTeleNummer());
    if (!erklaerung.getArtRueckuebermittlung().empty()) {
        setze(KZ_ART, erklaerung.getArtRueckuebermittlung());
    }
    if (!erklaerung.getAdresseRueckuebermittlung().empty()) {
        setze(KZ_ADRESSE, erklaerung.getAdresseRueckuebermittlung());
    }
    std::string rest = erklaerung.getSchluesselRueckuebermittlung();
    for (const char* kennzahl : KZ_SCHLUESSEL) {
        // Stops before an empty piece is written: 1998 characters fill two fields and leave the
        // third untouched.
        if (rest.empty()) break;
        std::pair<std::string, std::string> teile = schneideZeichen(rest, SCHLUESSEL_TEIL_ZEICHEN);
        setze(kennzahl, teile.first);
        rest.swap(teile.second);
    }
    if (erklaerung.getErklVersion() == "2") {
        // Any text other than "ja" or "nein" writes no field and is not reported here.
        if (erklaerung.getBescheid() == "ja") {
            setze(KZ_BESCHEID, "1");
        } else if (erklaerung.getBescheid() == "nein") {
            setze(KZ_BESCHEID, "2");
        }
    }
    return iface::RC_OK;
}

// The setter is a member pointer fixed at construction, so this one class serves any option that
// takes a text.
int AnreichernControlData::process(iface::IProcessingRequest& request, const ProcessingContext&, ResultCollector&) {
    iface::IProcessingOptions* options = optionenVon(request);
    if (options == nullptr) {
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    (options->*setter_)(text_);
    return iface::RC_OK;
}

int AnreichernEmpfaenger::process(iface::IProcessingRequest& request, const ProcessingContext& context,
                                  ResultCollector&) {
    const OXANutzdatenListe* liste = dynamic_cast<const OXANutzdatenListe*>(request.getNutzdaten());
    // The cast gives null for a missing list as well as for one of another type. The tests must
    // keep this order, since each relies on the one before it.
    if (liste == nullptr || liste->size() == 0 || liste->getNutzdatenblock(0) == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Es liegen keine Nutzdaten vor");
        return iface::RC_INTERNER_FEHLER;
    }
    iface::IProcessingOptions* options = optionenVon(request);
    if (options == nullptr) {
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    const OXADaten& block = *liste->getNutzdatenblock(0);
    const std::string empfaenger = gepruefterEmpfaenger(block);
    if (gepruefteEmpfaengerArt(block) == "F") {
        // For "1234" the Land is 12. A text shorter than two characters is taken as it is, because
        // substr from position 0 does not throw.
        const int land = util::fromStringOrDefault<int>(empfaenger.substr(0, 2), 0);
        options->setEmpfaenger(DefdatenSteuernummerImpl(context.getHostServices()).getEmpfaengerFuerLand(land));
    } else {
        options->setEmpfaenger(empfaenger);
    }
    // Set in both branches, so an "F" of the block does not reach the options; its receiver has
    // been replaced by then.
    options->setEmpfaengerArt("L");
    return iface::RC_OK;
}

boost::shared_ptr<INutzdatenProcessingStep> createAnreichernContent(AnreichernContent::Getter getter,
                                                                    const OXAIdentifier& ziel) {
    return boost::shared_ptr<INutzdatenProcessingStep>(new AnreichernContent(getter, ziel));
}

boost::shared_ptr<IErklProcessingStep> createAnreichernTeleNummer(bool alsFeld) {
    return boost::shared_ptr<IErklProcessingStep>(new AnreichernTeleNummer(alsFeld));
}

boost::shared_ptr<IErklProcessingStep> createAnreichernDrucksteuernummer(const OXAIdentifier& quelle,
                                                                         const OXAIdentifier& ziel) {
    return boost::shared_ptr<IErklProcessingStep>(new AnreichernDrucksteuernummer(quelle, ziel));
}

// A null key source throws here, while the steps are being put together, not during a run.
boost::shared_ptr<IErklProcessingStep> createAnreichernOrdnungsbegriff(
    const boost::shared_ptr<IOrdnungsbegriff>& ordnungsbegriff, bool alsFeld) {
    return boost::shared_ptr<IErklProcessingStep>(new AnreichernOrdnungsbegriff(ordnungsbegriff, alsFeld));
}

// Null metadata is accepted here and leads to an exception only when the step runs.
boost::shared_ptr<IErklProcessingStep> createAnreichernESt1A(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten,
                                                             FeldAuskunft* auskunft) {
    return boost::shared_ptr<IErklProcessingStep>(new AnreichernESt1A(metadaten, auskunft));
}

boost::shared_ptr<IProcessingStep> createAnreichernControlData(AnreichernControlData::Setter setter,
                                                               const std::string& text) {
    return boost::shared_ptr<IProcessingStep>(new AnreichernControlData(setter, text));
}

boost::shared_ptr<IProcessingStep> createAnreichernEmpfaenger() {
    return boost::shared_ptr<IProcessingStep>(new AnreichernEmpfaenger());
}

}  // namespace kavo::oxa2
