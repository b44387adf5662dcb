/*
 * Examines one data block before the plausibility check and reports through return codes, with
 * findings in the collector or lines in the host log. Each check is a step without memory of
 * earlier runs, so the steps can be built once through the create functions and used again. The
 * receiver check asks the host about the tax office by way of a short-lived
 * DefdatenSteuernummerImpl, and the check for inserted fields asks a FeldAuskunft about each field
 * name. A step that finds several problems records or logs them all before it returns, except
 * after an internal error, which ends it at once.
 */
#include "kavooxa2/DatenblockChecks.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include <boost/lexical_cast.hpp>

#include "kavoapi/HostErrorCodes.h"
#include "kavooxa2/DefdatenSteuernummerImpl.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "util/Conversion.h"
#include "util/StringUtil.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

namespace {

// The same trim set serves the tick box, the receiver, its kind and the tax number, so a text made
// only of these characters counts as empty in every check here.
const char* const LEERZEICHEN = " \t\r\n";

constexpr int FEHLER_SIGNIERT_OHNE_AUTHENTIFIZIERUNG = 10441;
constexpr int FEHLER_AUTHENTIFIZIERT_OHNE_SIGNATUR = 10442;
constexpr int FEHLER_KEIN_FINANZAMT_ALS_EMPFAENGER = 10422;
constexpr int FEHLER_FINANZAMT_UNGLEICH_STEUERNUMMER = 10010;

std::string zitiert(const std::string& text) { return "\"" + text + "\""; }

constexpr std::size_t FINANZAMTSNUMMER_LAENGE = 4;

}  // namespace

std::string gepruefterEmpfaenger(const OXADaten& block) { return util::trim(block.getEmpfaenger(), LEERZEICHEN); }

std::string gepruefteEmpfaengerArt(const OXADaten& block) { return util::trim(block.getEmpfaengerId(), LEERZEICHEN); }

int CheckAuthentification::process(iface::IProcessingOptions& options, OXADaten& block,
                                   const ProcessingContext& context, ResultCollector& collector) {
    const bool angekreuzt = !util::trim(block.getWert(signiertFeld_), LEERZEICHEN).empty();
    if (options.isSigniert() == angekreuzt) {
        return iface::RC_OK;
    }
    // The two flags differ at this point, so the box alone picks the number: a ticked box implies
    // that isSigniert was false, an empty one that it was true.
    collector.addFehlerNachNummer(
        block.getNutzdatenTicket(),
        angekreuzt ? FEHLER_SIGNIERT_OHNE_AUTHENTIFIZIERUNG : FEHLER_AUTHENTIFIZIERT_OHNE_SIGNATUR, context);
    return iface::RC_FEHLER_GEFUNDEN;
}

// Reports what ErklHandler::storeFeld set aside: it puts a field with an unreadable sub-area text
// into this list instead of among the values, together with the raw text that appears here as usb.
int CheckNotParsableUntersachbereiche::process(iface::IProcessingOptions&, OXADaten& block, const ProcessingContext&,
                                               ResultCollector& collector) {
    const OXAErklDaten* erklaerung = dynamic_cast<const OXAErklDaten*>(&block);
    if (erklaerung == nullptr) {
        return iface::RC_INTERNER_FEHLER;
    }
    const OXAErklDaten::NichtLesbareUsb& nichtLesbar = erklaerung->getNotParsableUntersachbereiche();
    for (const auto& [feld, usb] : nichtLesbar) {
        const std::vector<long>& indices = feld.getIndices();
        // front and back need at least one index in the identifier. The last index is passed
        // before the first; with a single index both arguments are the same number.
        collector.addFehler(Finding(erklaerung->getNutzdatenTicket(), getFeldkennung(feld),
                                    util::toString<long>(indices.back()), util::toString<long>(indices.front()), usb,
                                    erklaerung->getPrivateKennnummer(feld), "formalePruefung", "keinUsbAngegeben",
                                    "Für das Feld '$" + erklaerung->getXPath(feld) + "@" + usb +
                                        "$' wurde kein oder ein ungültiger USB angegeben."));
    }
    return nichtLesbar.empty() ? iface::RC_OK : iface::RC_FEHLER_GEFUNDEN;
}

// The three tests do not exclude each other. With kind "F", order kind "S", receiver "12" and a
// tax number starting "1234", the length test records 10422, the comparison records 10010 because
// "12" is not "1234", and if the host does not know office 12 the result finally becomes
// RC_EMPFAENGER_UNGUELTIG while both findings stay in the collector.
int CheckErklEmpfaenger::process(iface::IProcessingOptions&, OXAErklDaten& erklaerung, const ProcessingContext& context,
                                 ResultCollector& collector) {
    int result = iface::RC_OK;
    const std::string empfaenger = gepruefterEmpfaenger(erklaerung);
    const std::string art = gepruefteEmpfaengerArt(erklaerung);

    // The length counts only for kind "F"; a receiver of some other kind than "L" and "F" passes
    // as long as it is not empty.
    if (empfaenger.empty() || art == "L" || (art == "F" && empfaenger.size() != FINANZAMTSNUMMER_LAENGE)) {
        collector.addFehlerNachNummer(erklaerung.getNutzdatenTicket(), FEHLER_KEIN_FINANZAMT_ALS_EMPFAENGER, context);
        result = iface::RC_FEHLER_GEFUNDEN;
    }
    if (erklaerung.getOrdNrArt() == "S" && art == "F") {
        const std::string steuernummer = util::trim(erklaerung.getStNr(), LEERZEICHEN);
        // substr from position 0 cannot throw: a tax number shorter than four characters is
        // compared whole, and an empty one differs from every receiver that is not empty.
        if (empfaenger != steuernummer.substr(0, 4)) {
            collector.addFehlerNachNummer(erklaerung.getNutzdatenTicket(), FEHLER_FINANZAMT_UNGLEICH_STEUERNUMMER,
                                          context);
            result = iface::RC_FEHLER_GEFUNDEN;
        }
    }
    if (art == "F") {
        bool bekannt = false;
        // A receiver that is not a number is an unknown office, not an internal failure, so the
        // conversion error is turned into the same answer. A context without host services also
        // ends here, because isFinanzamtBekannt then returns false.
        try {
            bekannt = DefdatenSteuernummerImpl(context.getHostServices())
                          .isFinanzamtBekannt(util::fromString<int>(empfaenger));
        } catch (const boost::bad_lexical_cast&) {
            bekannt = false;
        }
        if (!bekannt) {
            logToHost(LOG_STUFE_FEHLER, "Ungueltiger Eintrag im Empfaenger im NutzdatenHeader");
            result = iface::RC_EMPFAENGER_UNGUELTIG;
        }
    }
    return result;
}

int CheckEingefuegtKennzeichen::process(iface::IProcessingOptions&, OXADaten& block, const ProcessingContext&,
                                        ResultCollector&) {
    const std::unique_ptr<tamrinrules_37_0::IDatenIterator> it(block.createIterator());
    FeldAuskunft eigene(metadaten_);
    // Answers hold only for the metadata they were drawn from, so a lookup object of other
    // metadata is passed over for the local one, which lasts for this run.
    FeldAuskunft& auskunft = auskunft_ != nullptr && auskunft_->getMetadaten() == metadaten_ ? *auskunft_ : eigene;
    bool gefunden = false;
    // The iterator yields the occurrences of one field one after another:
    // its answer is looked up once for them all.
    const std::string* letzterName = nullptr;
    const tamrinrules_37_0::IMetaFeld* letztesMetaFeld = nullptr;
    bool letztesEingefuegt = false;
    for (; it->isValid(); it->next()) {
        const tamrinrules_37_0::IIdentifier* feld = it->getIdentifier();
        if (feld == nullptr) {
            logToHost(LOG_STUFE_FEHLER, "Daten-Iterator liefert einen ungueltigen Identifier");
            return iface::RC_INTERNER_FEHLER;
        }
        const std::string& name = feld->getPfad();
        try {
            // Tested inside the loop and thrown to the handler below: missing metadata is an error
            // only once there is a field to look up, and a block without fields returns RC_OK.
            if (metadaten_ == nullptr) {
                throw std::runtime_error("Es liegen keine Meta-Informationen vor");
            }
            if (letzterName == nullptr || name != *letzterName) {
                letzterName = nullptr;
                const FeldAuskunft::Feld& info = auskunft.feld(name);
                letztesMetaFeld = info.metaFeld;
                letztesEingefuegt = letztesMetaFeld != nullptr && auskunft.istEingefuegt(info);
                // The block's identifiers stay while the iterator walks it.
                letzterName = &name;
            }
            // The null answer is remembered like any other, so an unknown field that occurs three
            // times is looked up once but logged three times. It does not change the step's
            // result.
            if (letztesMetaFeld == nullptr) {
                logToHost(LOG_STUFE_WARNUNG, "Unbekanntes Feld " + zitiert(name) +
                                                 " - Meta-Informationen nicht gefunden, evtl. ist der XML-Datensatz "
                                                 "nicht korrekt aufgebaut.");
                continue;
            }
            if (letztesEingefuegt) {
                logToHost(LOG_STUFE_FEHLER, "Nutzdaten enthalten das Feld " + zitiert(name) +
                                                " mit dem Eingefuegt-Kennzeichen \"J\" oder \"P\"");
                // Only noted, so that the walk goes on and the log names every such field; the
                // code is returned after the last one.
                gefunden = true;
            }
        } catch (const std::exception& e) {
            logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu " +
                                            zitiert(name) + " : " + e.what());
            return iface::RC_INTERNER_FEHLER;
        }
    }
    return gefunden ? iface::RC_EINGEFUEGT_KENNZEICHEN : iface::RC_OK;
}

boost::shared_ptr<INutzdatenProcessingStep> createCheckAuthentification(const OXAIdentifier& signiertFeld) {
    return boost::shared_ptr<INutzdatenProcessingStep>(new CheckAuthentification(signiertFeld));
}

boost::shared_ptr<INutzdatenProcessingStep> createCheckNotParsableUntersachbereiche() {
    return boost::shared_ptr<INutzdatenProcessingStep>(new CheckNotParsableUntersachbereiche());
}

boost::shared_ptr<IErklProcessingStep> createCheckErklEmpfaenger() {
    return boost::shared_ptr<IErklProcessingStep>(new CheckErklEmpfaenger());
}

boost::shared_ptr<INutzdatenProcessingStep> createCheckEingefuegtKennzeichen(
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten, FeldAuskunft* auskunft) {
    return boost::shared_ptr<INutzdatenProcessingStep>(new CheckEingefuegtKennzeichen(metadaten, auskunft));
}

}  // namespace kavo::oxa2
