/*
 * Validates one data block against the rule set and turns the outcome into a return code for the
 * host. process first settles the mode and the test date and may return before any rule runs. It
 * then gives the run's values to the registered conditions, lets the validator check either the
 * first-page fields or the whole block, and reads the counts from the adapter that took the
 * findings. Failures during the check are logged and become an internal error code. The first-page
 * fields come from a recursive walk through the metadata's containers.
 */
#include "kavooxa2/OxaValidator.h"

#include <exception>
#include <locale>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>

#include <boost/any.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/ISettings.h"
#include "kavoapi/SettingKeys.h"
#include "kavooxa2/DefdatenSteuernummerImpl.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXADaten.h"
#include "kavooxa2/OxaErgebnisAdapter.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

namespace {

using Container = tamrinrules_37_0::IMetaContainer;
using Feld = tamrinrules_37_0::IMetaFeld;

constexpr int REGELART_FEHLER = 0;
constexpr int REGELART_HINWEISE = 1;
constexpr int REGELART_ALLE = 2;

// An unset value reads as empty text; a value of another type throws boost::bad_any_cast, which
// process reports as an internal error.
std::string textWert(const boost::any& wert) {
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

// A list the metadata has not filled reads as empty.
template <class T>
std::vector<const T*> liste(const boost::any& wert) {
    return wert.empty() ? std::vector<const T*>() : boost::any_cast<std::vector<const T*>>(wert);
}

// The reference time of a test case: the date part, "T", the time part.
boost::posix_time::ptime testDatum(const std::string& wert) {
    // Turns YYYYMMDDhhmmss into YYYYMMDDThhmmss, the form from_iso_string reads. With fewer than 8
    // characters the second substr throws std::out_of_range, which leseTestDatum reports as an
    // invalid date.
    return boost::posix_time::from_iso_string(wert.substr(0, 8) + "T" + wert.substr(8));
}

// process goes on with KEINES and GESETZT; the other two each end it with a return code of their
// own.
enum class TestDatum { KEINES, GESETZT, ECHTFALL, UNGUELTIG };

TestDatum leseTestDatum(const ProcessingContext& context, const iface::IProcessingOptions& options,
                        tamrinrules_37_0::ValidierungsModus& modus) {
    const iface::SettingsFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>();
    const iface::ISettings* settings = factory == nullptr ? nullptr : factory(context.getPluginContext());
    // A host without settings is treated like one that has no test date set.
    if (settings == nullptr) {
        return TestDatum::KEINES;
    }
    std::string wert;
    if (settings->getString(iface::settingkeys::TEST_DATUM, wert) != iface::SETTING_OK) {
        logToHost(LOG_STUFE_NOTICE, "Die Einstellung 'test.datum' ist unbekannt.");
        return TestDatum::KEINES;
    }
    if (wert.empty()) {
        return TestDatum::KEINES;
    }
    // Tested before the text is parsed, so a real case is refused even if the date itself is
    // malformed.
    if (!options.isTestfall()) {
        logToHost(LOG_STUFE_FEHLER,
                  "Wenn in den Einstellungen ein Test-Datum gesetzt ist, darf kein Echtfall übergeben werden.");
        return TestDatum::ECHTFALL;
    }
    try {
        modus.setAktuellesDatumFuerTest(testDatum(wert));
    } catch (const std::bad_alloc&) {
        // Passed on, since a memory shortage says nothing about the date.
        throw;
    } catch (const std::exception& e) {
        logToHost(LOG_STUFE_FEHLER, "Fehler beim Auswerten des Test-Datums '" + wert + "': " + e.what());
        return TestDatum::UNGUELTIG;
    }
    return TestDatum::GESETZT;
}

std::string anzahlText(const char* vorne, int anzahl, const char* hinten) {
    std::ostringstream text;
    // The classic locale keeps the digits ungrouped: 1234 stays "1234" even if the global locale
    // would insert a separator.
    text.imbue(std::locale::classic());
    text << vorne << anzahl << hinten;
    return text.str();
}

}  // namespace

// Appends to felder depth first: the container's own fields, then those of its sub-containers.
// Each sub-container is looked up again by its path name, so kontext must be a name the metadata
// knows.
void collectErsteSeiteFelder(const std::string& kontext, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten,
                             std::vector<OXAIdentifier>& felder) {
    const Container* container =
        boost::any_cast<const Container*>(metadaten.getWertParams("MetaContainer", {boost::any(kontext)}));
    if (container == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler: MetaContainer für Kontext " + kontext + " ist NULL.");
        return;
    }
    for (const Feld* feld : liste<Feld>(container->getWert("FelderListe"))) {
        if (feld == nullptr) {
            logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler: MetaFeld in Kontext " + kontext + " ist NULL.");
            continue;
        }
        // A field without this entry does not count as a first-page field.
        const boost::any& ersteSeite = feld->getWert("ErsteSeiteFeld");
        if (!ersteSeite.empty() && boost::any_cast<bool>(ersteSeite)) {
            // This constructor throws for fewer than two indices, so each field gets the same pair
            // [0, 0].
            felder.emplace_back(textWert(feld->getWert("PfadName")), std::vector<long>{0, 0}, USB_KEINER);
        }
    }
    for (const Container* unter : liste<Container>(container->getWert("ContainerListe"))) {
        if (unter == nullptr) {
            logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler: MetaContainer in Kontext " + kontext + " ist NULL.");
            // A null entry costs only itself; its siblings are still collected.
            continue;
        }
        collectErsteSeiteFelder(textWert(unter->getWert("PfadName")), metadaten, felder);
    }
}

std::vector<OXAIdentifier> collectErsteSeiteFelder(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten) {
    std::vector<OXAIdentifier> felder;
    for (const Container* formular : liste<Container>(metadaten.getWert("ContainerListe"))) {
        // At this top level a null form is skipped without a log entry.
        if (formular != nullptr) {
            collectErsteSeiteFelder(textWert(formular->getWert("PfadName")), metadaten, felder);
        }
    }
    return felder;
}

void OxaValidator::addApplikationsbedingung(const std::string& name,
                                            const boost::shared_ptr<OxaApplikationsbedingung>& bedingung) {
    // besitz_ keeps the condition alive, while bedingungen_ holds the bare pointer the validator
    // finds by name. Registering a name again redirects the map to the new condition; the earlier
    // one stays in besitz_ and still receives the run's values.
    besitz_.push_back(bedingung);
    bedingungen_[name] = bedingung.get();
}

int OxaValidator::process(iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                          ResultCollector& collector) {
    OxaLoggerAdapter logger(context.getPluginContext());
    tamrinrules_37_0::ValidierungsModus modus;
    DefdatenSteuernummerImpl defdaten(context.getHostServices());
    // modus gets only the address, so defdaten has to exist until the validator has returned.
    modus.setDefdatenSteuernummer(&defdaten);

    // Both lists requested gives all rules, hints alone gives hints, and everything else gives
    // errors, even when neither list is requested.
    if (options.isHinweisListe()) {
        modus.setRegelart(options.isFehlerListe() ? REGELART_ALLE : REGELART_HINWEISE);
    } else {
        modus.setRegelart(REGELART_FEHLER);
    }

    // Both early returns happen before the collector is touched, so it gets no findings from such
    // a call.
    switch (leseTestDatum(context, options, modus)) {
        case TestDatum::ECHTFALL:
            return iface::RC_TESTDATUM_IM_ECHTFALL;
        case TestDatum::UNGUELTIG:
            return iface::RC_TESTDATUM_UNGUELTIG;
        case TestDatum::KEINES:
        case TestDatum::GESETZT:
            break;
    }

    // Declared outside the try block because the adapter that holds the counts ends with it.
    int fehler = 0;
    int hinweise = 0;
    try {
        if (validator_ == nullptr) {
            // Thrown to reach the handler below, so a missing validator is logged and returned
            // like any other failure of the run.
            throw std::runtime_error("Es ist kein Validator vorhanden");
        }
        const tamrinrules_37_0::IMetaDatenartVZApp* metadaten = validator_->getMetaDatenart();
        OxaErgebnisAdapter ergebnis(options, &block, metadaten, &collector);
        // Has to precede the check, as the conditions read these values while rules are evaluated.
        // ergebnis is local to this block, so they may use it only during the run.
        for (const boost::shared_ptr<OxaApplikationsbedingung>& bedingung : besitz_) {
            bedingung->setLaufdaten(&options, &block, &context, &ergebnis);
        }
        if (options.isErsteSeiteDruck()) {
            // Only the first-page check depends on metadata. The full check runs without it, and
            // the adapter then writes indexed paths.
            if (metadaten == nullptr) {
                throw std::runtime_error("Der Validator liefert keine Meta-Informationen");
            }
            const std::vector<OXAIdentifier> felder = collectErsteSeiteFelder(*metadaten);
            std::set<const tamrinrules_37_0::IIdentifier*> zeiger;
            // The set holds addresses of the elements of felder, which therefore must neither
            // change nor end before check returns. It sorts by address, so two entries with the
            // same path both stay.
            for (const OXAIdentifier& feld : felder) zeiger.insert(&feld);
            validator_->check(&block, zeiger, bedingungen_, &ergebnis, modus, &logger);
        } else {
            validator_->checkAll(&block, bedingungen_, &ergebnis, modus, &logger);
        }
        fehler = ergebnis.getFehlerAnzahl();
        hinweise = ergebnis.getHinweisAnzahl();
    } catch (const std::bad_alloc&) {
        logToHost(LOG_STUFE_FEHLER, "Aufruf des Validators scheiterte: Nicht genuegend Arbeitsspeicher");
        return iface::RC_INTERNER_FEHLER;
    } catch (const std::exception& e) {
        logToHost(LOG_STUFE_FEHLER, std::string("Aufruf des Validators scheiterte: ") + e.what());
        return iface::RC_INTERNER_FEHLER;
    } catch (...) {
        // Stops exceptions that do not derive from std::exception, so the host gets a return code
        // for them too.
        logToHost(LOG_STUFE_FEHLER, "Aufruf des Validators scheiterte mit einer unbekannten Ausnahme");
        return iface::RC_INTERNER_FEHLER;
    }

    // Errors take precedence: 2 errors and 5 hints return RC_FEHLER_GEFUNDEN, and the hints are
    // not mentioned in the log line.
    if (fehler > 0) {
        logToHost(LOG_STUFE_NOTICE, anzahlText("Es wurden ", fehler, " Plausibilisierungsfehler gefunden"));
        return iface::RC_FEHLER_GEFUNDEN;
    }
    if (hinweise > 0) {
        logToHost(LOG_STUFE_NOTICE, anzahlText("Es wurden ", hinweise, " Hinweise gefunden"));
        return iface::RC_HINWEISE_GEFUNDEN;
    }
    logToHost(LOG_STUFE_INFO, "Beende Validierung: Keine Fehler gefunden");
    return iface::RC_OK;
}

boost::shared_ptr<OxaValidator> createOxaValidator(tamrinrules_37_0::ITRValidator* validator) {
    return boost::shared_ptr<OxaValidator>(new OxaValidator(validator));
}

}  // namespace kavo::oxa2
