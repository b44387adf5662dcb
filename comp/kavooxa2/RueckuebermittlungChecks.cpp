/*
 * Checks what a declaration says about having a notice sent back electronically, in two separate
 * steps. The first applies its rules one after another without stopping at a violation; each
 * violation is logged, added to the collector and remembered for the code returned at the end. The
 * second judges only the key and leaves the collector alone: the trimmed length decides whether
 * the host's key checker or its manufacturer rights are asked. Host services are fetched anew
 * through factory functions for each use, and each has its own answer for the case that the host
 * does not offer it.
 */
#include "kavooxa2/RueckuebermittlungChecks.h"

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "util/Base64.h"
#include "util/Conversion.h"
#include "util/StringUtil.h"
#include "util/Utf8.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

namespace {

const char* const KEIN_GUELTIGER_SCHLUESSEL =
    "Das Element <SchluesselRueckuebermittlung> enthaelt keinen gueltigen oeffentlichen Schluessel";

// A value made up only of these four characters counts as empty in the rules below.
std::string trimmed(const std::string& text) { return util::trim(text, " \t\r\n"); }

// Records the error and remembers that one was found.
class Befunde {
public:
    // Keeps references only, so it must not outlive the declaration, the context or the collector;
    // each run of the step creates its own.
    Befunde(const OXAErklDaten& erklaerung, const ProcessingContext& context, ResultCollector& collector)
        : erklaerung_(erklaerung), context_(context), collector_(collector) {}

    // The German text goes to the log only; the finding gets the host's text for the number. The
    // result moves from RC_OK to RC_FEHLER_GEFUNDEN and is never set back, so later rules that
    // hold cannot hide an earlier violation.
    void fehler(const std::string& logText, int nummer) {
        logToHost(LOG_STUFE_FEHLER, logText);
        collector_.addFehlerNachNummer(erklaerung_.getNutzdatenTicket(), nummer, context_);
        result_ = iface::RC_FEHLER_GEFUNDEN;
    }
    int result() const { return result_; }

private:
    const OXAErklDaten& erklaerung_;
    const ProcessingContext& context_;
    ResultCollector& collector_;
    int result_ = iface::RC_OK;
};

int pruefeOeffentlichenSchluessel(const std::string& schluessel, const ProcessingContext& context) {
    std::unique_ptr<iface::IPublicKeyChecker> pruefer;
    if (iface::PublicKeyCheckerFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_PUBLIC_KEY_CHECKER>()) {
        pruefer.reset(factory(context.getPluginContext()));
    }
    // A host without a checker does not block the request. This is decided before decoding, so the
    // key's Base64 form is not tested either.
    if (!pruefer) {
        logToHost(LOG_STUFE_WARNUNG,
                  "Das Element <SchluesselRueckuebermittlung> kann mit der vorliegenden Version des KAVO-Kerns "
                  "nicht geprueft werden");
        return iface::RC_OK;
    }
    std::string bytes;
    try {
        bytes = util::base64Decode(schluessel);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the key, so it is passed on. This handler must
        // stand before the one for std::exception, which would otherwise catch it and report an
        // invalid key.
        throw;
    } catch (const std::exception& e) {
        logToHost(LOG_STUFE_FEHLER,
                  std::string("Die Daten im Element <SchluesselRueckuebermittlung> liegen nicht in einer gueltigen "
                              "Base64-Kodierung vor: ") +
                      e.what());
        return iface::RC_SCHLUESSEL_UNGUELTIG;
    }
    // The checker's own code is returned unchanged; anything but 0 is logged as an invalid key.
    const int result = pruefer->checkPublicKey(bytes);
    if (result != 0) {
        logToHost(LOG_STUFE_FEHLER, KEIN_GUELTIGER_SCHLUESSEL);
    }
    return result;
}

int pruefeHerstellerVerweis(const std::string& verweis, const iface::IProcessingOptions& options,
                            const ProcessingContext& context) {
    std::unique_ptr<iface::IHersteller> hersteller;
    if (iface::HerstellerFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_HERSTELLER>()) {
        hersteller.reset(factory(context.getPluginContext()));
    }
    // Unlike a missing key checker, a missing manufacturer service refuses the key, because the
    // reference cannot be confirmed without it.
    if (!hersteller) {
        logToHost(LOG_STUFE_NOTICE, "Das Interface 'IHersteller' wird vom vorliegenden KAVO-Kern nicht angeboten");
        logToHost(LOG_STUFE_FEHLER, KEIN_GUELTIGER_SCHLUESSEL);
        return iface::RC_SCHLUESSEL_UNGUELTIG;
    }
    // One object answers both questions: setHerstellerId selects whom the next query is about, so
    // each call must come before its own query. The requesting manufacturer is asked about only
    // when the referenced one holds the right.
    hersteller->setHerstellerId(verweis);
    if (hersteller->hatBerechtigung(iface::HERSTELLER_RECHT_RUECKUEBERMITTLUNG)) {
        hersteller->setHerstellerId(options.getHerstellerId());
        if (hersteller->hatBerechtigung(iface::HERSTELLER_RECHT_RUECKUEBERMITTLUNG)) {
            return iface::RC_OK;
        }
    }
    logToHost(LOG_STUFE_FEHLER, KEIN_GUELTIGER_SCHLUESSEL);
    return iface::RC_SCHLUESSEL_UNGUELTIG;
}

}  // namespace

int readHerstellerPk(iface::IPluginContext* hostContext) {
    int herstellerPk = HERSTELLER_PK_STANDARD;
    if (iface::SettingsFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>()) {
        if (const iface::ISettings* settings = factory(hostContext)) {
            int wert = 0;
            // Reading into a separate variable keeps the standard id intact whatever a failed read
            // leaves behind.
            if (settings->getInt(iface::settingkeys::HERSTELLER_PK, wert) == iface::SETTING_OK) {
                herstellerPk = wert;
            }
        }
    }
    return herstellerPk;
}

int CheckRueckuebermittlung::process(iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                                     const ProcessingContext& context, ResultCollector& collector) {
    Befunde befunde(erklaerung, context, collector);

    std::string art = erklaerung.getArtRueckuebermittlung();
    // The length is taken before trimming, so surrounding blanks count: "INTERNET" has 8
    // characters, but 11 with three blanks after it. Such a value gives 10412, stays untrimmed,
    // matches no permitted kind and therefore gives 10150 as well.
    if (util::utf8Length(art) > 10) {
        befunde.fehler("Element <ArtRueckuebermittlung> ist laenger als 10 Zeichen", 10412);
    } else {
        art = trimmed(art);
    }
    const std::string version = trimmed(erklaerung.getErklVersion());
    const std::string bescheid = trimmed(erklaerung.getBescheid());
    if (version == "2" && bescheid.empty()) {
        befunde.fehler("Das Attribut bescheid des Elements <Rueckuebermittlung> ist leer", 10151);
    }
    // An empty attribute is neither "ja" nor "nein", so for version "2" it yields both 10151 and
    // 10152.
    if (version == "2" && bescheid != "ja" && bescheid != "nein") {
        befunde.fehler("Das Attribut bescheid des Elements <Rueckuebermittlung> weder \"ja\" noch \"nein\"", 10152);
    }

    // The manufacturer matters only for the kind "PK"; reading its id (a
    // failing conversion for a missing one) is left to that case.
    const bool artZulaessig = (bescheid == "ja" && art == "INTERNET") || (bescheid != "ja" && art.empty()) ||
                              (art == "PK" && util::fromStringOrDefault<int>(options.getHerstellerId(), -1) ==
                                                  readHerstellerPk(context.getPluginContext()));
    // An empty bescheid, which other versions may have, is treated like "nein" here and requires
    // an empty kind. "PK" is accepted under any bescheid: with the standard id, a request from
    // manufacturer "200" passes.
    if (!artZulaessig) {
        befunde.fehler(
            "Falls eine Bescheidabholung gewünscht ist, darf das Element <ArtRueckuebermittlung> nur den "
            "Wert \"INTERNET\" enthalten, andernfalls muss es leer sein",
            10150);
    }

    std::string schluessel = erklaerung.getSchluesselRueckuebermittlung();
    // As with the kind, blanks count towards the limit, and an overlong key stays untrimmed, so
    // even one consisting of blanks is not empty for the rules below.
    if (util::utf8Length(schluessel) > 2997) {
        befunde.fehler("Das Element <SchluesselRueckuebermittlung> ist laenger als 2997 Zeichen", 10413);
    } else {
        schluessel = trimmed(schluessel);
    }
    // Both key rules need an explicit value; an empty or unknown bescheid triggers neither.
    if (bescheid == "ja") {
        if (options.getVersandart() == "send-NoSig" && schluessel.empty()) {
            befunde.fehler("Das Element <SchluesselRueckuebermittlung> ist leer obwohl der Vorgang send-NoSig ist",
                           10153);
        }
    } else if (bescheid == "nein" && !schluessel.empty()) {
        befunde.fehler(
            "Das Element <SchluesselRueckuebermittlung> ist nicht leer obwohl das Attribut bescheid des "
            "Elements <Rueckuebermittlung> den Wert \"nein\" hat",
            10155);
    }

    const std::string& adresse = erklaerung.getAdresseRueckuebermittlung();
    if (util::utf8Length(adresse) > 290) {
        befunde.fehler("Das Element <AdresseRueckuebermittlung> ist laenger als 290 Zeichen", 10414);
    }
    // The address is compared untrimmed, so under "nein" a single blank already gives 10158.
    if (bescheid == "nein" && !adresse.empty()) {
        befunde.fehler(
            "Das Element <AdresseRueckuebermittlung> ist nicht leer, obwohl das Attribut bescheid des "
            "Elements <Rueckuebermittlung> den Wert \"nein\" hat",
            10158);
    }
    // Both possible results let a step list go on, so violations found here do not keep later
    // steps from running.
    return befunde.result();
}

int CheckSchluesselRueckuebermittlung::process(iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                                               const ProcessingContext& context, ResultCollector&) {
    if (erklaerung.getBescheid() == "nein") {
        return iface::RC_OK;
    }
    const std::string schluessel = trimmed(erklaerung.getSchluesselRueckuebermittlung());
    // A missing key is no matter for this step; whether one was required is decided by
    // CheckRueckuebermittlung.
    if (schluessel.empty()) {
        return iface::RC_OK;
    }
    // The size is in bytes after trimming: "12345" is looked up as a manufacturer reference,
    // "123456" is decoded as a key. RC_SCHLUESSEL_UNGUELTIG from either path is an ending code,
    // unlike the result of the other step.
    if (schluessel.size() >= 6) {
        return pruefeOeffentlichenSchluessel(schluessel, context);
    }
    return pruefeHerstellerVerweis(schluessel, options, context);
}

boost::shared_ptr<IErklProcessingStep> createCheckRueckuebermittlung() {
    return boost::shared_ptr<IErklProcessingStep>(new CheckRueckuebermittlung());
}

boost::shared_ptr<IErklProcessingStep> createCheckSchluesselRueckuebermittlung() {
    return boost::shared_ptr<IErklProcessingStep>(new CheckSchluesselRueckuebermittlung());
}

}  // namespace kavo::oxa2
