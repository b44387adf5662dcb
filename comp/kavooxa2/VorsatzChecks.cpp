/*
 * Supplies the non-template parts behind the Vorsatz checks: the relation logic, the text helpers,
 * the common error report and the factories. The check templates in the header call these
 * functions from process, and a violation ends in reportVorsatzFehler. CheckSteuerungszeichen
 * stands apart, since it builds its finding itself. The factories fix the result code to
 * RC_FEHLER_GEFUNDEN, the one code for which reportVorsatzFehler records a finding.
 */
#include "kavooxa2/VorsatzChecks.h"

#include <stdexcept>

#include "kavoapi/HostErrorCodes.h"
#include "kavooxa2/HostLogging.h"
#include "util/CharacterTable.h"
#include "util/StringUtil.h"
#include "util/Utf8.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

// The value stands on the left: with relation 1 and bound 50, a length of 50 passes and 51 fails.
// Relation is a plain int that CheckSize stores unchecked, so a wrong number throws only when the
// step runs.
bool testRelation(Relation relation, unsigned value, unsigned bound) {
    switch (relation) {
        case 0:
            return value < bound;
        case 1:
            return value <= bound;
        case 2:
            return value == bound;
        case 3:
            return value >= bound;
        case 4:
            return value > bound;
        case 5:
            return value != bound;
        default:
            throw std::runtime_error("Ungueltige Relation");
    }
}

// Must keep the same numbering as testRelation, because CheckSize tests with one and words its log
// line with the other.
std::string relationText(Relation relation) {
    switch (relation) {
        case 0:
            return "kleiner als";
        case 1:
            return "kleiner als oder gleich";
        case 2:
            return "gleich";
        case 3:
            return "groesser als oder gleich";
        case 4:
            return "groesser als";
        case 5:
            return "ungleich";
        default:
            throw std::runtime_error("Ungueltige Relation");
    }
}

int reportVorsatzFehler(const std::string& logText, int fehlerNummer, int resultCode, const OXAErklDaten& erklaerung,
                        const ProcessingContext& context, ResultCollector& collector) {
    logToHost(LOG_STUFE_FEHLER, logText);
    // With any other result code the violation is only logged and the collector stays untouched.
    if (resultCode == iface::RC_FEHLER_GEFUNDEN) {
        collector.addFehlerNachNummer(erklaerung.getNutzdatenTicket(), fehlerNummer, context);
    }
    return resultCode;
}

std::string trimVorsatzText(const std::string& text) { return util::trim(text, " \t\r\n"); }

std::vector<std::string> splitErlaubteWerte(const std::string& text) { return util::splitAtAnyOf(text, ",:;"); }

std::string joinErlaubteWerte(const std::vector<std::string>& werte) { return util::joinAlternatives(werte); }

// Counts code points, not bytes, so an umlaut that takes two bytes in UTF-8 uses up one place of
// the limit.
unsigned vorsatzTextLaenge(const std::string& text) { return static_cast<unsigned>(util::utf8Length(text)); }

int CheckSteuerungszeichen::process(iface::IProcessingOptions&, OXAErklDaten& erklaerung, const ProcessingContext&,
                                    ResultCollector& collector) {
    // The search returns the position of the first offending character; npos means there is none.
    // The text is searched untrimmed, so characters at its ends count too.
    if (util::findIllegalCharacter((erklaerung.*getter_)(), zeilenumbruchErlaubt_) == std::string::npos) {
        return 0;
    }
    logToHost(LOG_STUFE_FEHLER, "\"" + name_ + "\" enthaelt ungueltige Zeichen");
    // This check has no host error number, so the finding is spelled out here in full and does not
    // go through reportVorsatzFehler.
    collector.addFehler(Finding(erklaerung.getNutzdatenTicket(), name_, "", "", "", "", "formalePruefung",
                                "ZeichenNichtImZeichensatz",
                                "Das Feld '$" + name_ + "$' enthält ein oder mehrere ungültige Zeichen."));
    return iface::RC_FEHLER_GEFUNDEN;
}

boost::shared_ptr<IErklProcessingStep> createCheckNotEmpty(const std::string& name, ErklTextGetter getter,
                                                           int fehlerNummer) {
    return boost::shared_ptr<IErklProcessingStep>(
        new CheckNotEmpty<>(name, getter, fehlerNummer, iface::RC_FEHLER_GEFUNDEN));
}

boost::shared_ptr<IErklProcessingStep> createCheckErklContent(const std::string& name, ErklTextGetter getter,
                                                              const std::string& erlaubteWerte, int fehlerNummer) {
    return boost::shared_ptr<IErklProcessingStep>(
        new CheckErklContent<>(name, getter, erlaubteWerte, fehlerNummer, iface::RC_FEHLER_GEFUNDEN));
}

boost::shared_ptr<IErklProcessingStep> createCheckSize(const std::string& name, ErklTextGetter getter,
                                                       Relation relation, unsigned grenze, int fehlerNummer) {
    return boost::shared_ptr<IErklProcessingStep>(
        new CheckSize<>(name, getter, relation, grenze, fehlerNummer, iface::RC_FEHLER_GEFUNDEN));
}

boost::shared_ptr<IErklProcessingStep> createCheckSteuerungszeichen(ErklTextGetter getter, const std::string& name,
                                                                    bool zeilenumbruchErlaubt) {
    return boost::shared_ptr<IErklProcessingStep>(new CheckSteuerungszeichen(getter, name, zeilenumbruchErlaubt));
}

}  // namespace kavo::oxa2
