/*
 * Turns the findings gathered during a run into the XML text that goes back to the host. Findings
 * stay in the collector's two lists in order of arrival, and an error known only by its number
 * gets its text from the host when it is added. Writing reads the collector without changing it:
 * the limits are settled first, then errors and hints are written, and last comes the decision on
 * the success element, which depends on how many hints were written before it.
 */
#include "kavooxa2/ResultCollector.h"

#include <algorithm>
#include <utility>

#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"
#include "util/Conversion.h"
#include "util/xml/XmlStreamWriter.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

const char* const RESULT_DOCUMENT_NAMESPACE = "urn:kavoapi:KavoBearbeiteVorgang:1.0";

namespace {

constexpr int STANDARD_LIMIT = 20;

// A limit from the host's settings; a negative value or a failed read keeps
// the standard limit.
int readLimit(const iface::ISettings* settings, const char* key) {
    // A missing settings object is treated like a failed read, so callers need no null check of
    // their own.
    if (settings == nullptr) {
        return STANDARD_LIMIT;
    }
    int value = 0;
    // Refusing negative values also protects the callers' cast to unsigned: -1 would become a huge
    // number and lift the limit altogether. 0 passes and suppresses that kind of finding.
    if (settings->getInt(key, value) != iface::SETTING_OK || value < 0) {
        return STANDARD_LIMIT;
    }
    return value;
}

// One finding as the host reads it; errors and hints differ only in their
// element names and in the ticket, which every error carries ("-" for none).
void writeFinding(util::xml::XmlStreamWriter& writer, const Finding& finding, bool fehler) {
    writer.writeStartElement(fehler ? "FehlerRegelpruefung" : "Hinweis");
    if (fehler) {
        writer.writeTextElement("Nutzdatenticket", finding.nutzdatenticket.empty() ? "-" : finding.nutzdatenticket);
    } else {
        writer.writeTextElementIfNotEmpty("Nutzdatenticket", finding.nutzdatenticket);
    }
    // The order of these calls is the order of the child elements and follows the members of
    // Finding. An empty text leaves its element out instead of writing an empty one.
    writer.writeTextElementIfNotEmpty("Feldidentifikator", finding.feldidentifikator);
    writer.writeTextElementIfNotEmpty("Mehrfachzeilenindex", finding.mehrfachzeilenindex);
    writer.writeTextElementIfNotEmpty("LfdNrVordruck", finding.lfdNrVordruck);
    writer.writeTextElementIfNotEmpty("Untersachbereich", finding.untersachbereich);
    writer.writeTextElementIfNotEmpty("PrivateKennnummer", finding.privateKennnummer);
    writer.writeTextElementIfNotEmpty("RegelName", finding.regelName);
    writer.writeTextElementIfNotEmpty(fehler ? "FachlicheFehlerId" : "FachlicheHinweisId", finding.fachlicheId);
    writer.writeTextElementIfNotEmpty("Text", finding.text);
    writer.writeEndElement();
}

void writeErfolg(util::xml::XmlStreamWriter& writer, const std::string& telenummer,
                 const std::string& ordnungsbegriff) {
    // With neither text present a single empty element marks the success; with only one, just that
    // child is written.
    if (telenummer.empty() && ordnungsbegriff.empty()) {
        writer.writeEmptyElement("Erfolg");
        return;
    }
    writer.writeStartElement("Erfolg");
    writer.writeTextElementIfNotEmpty("Telenummer", telenummer);
    writer.writeTextElementIfNotEmpty("Ordnungsbegriff", ordnungsbegriff);
    writer.writeEndElement();
}

}  // namespace

// All nine parameters are strings, so two swapped arguments compile unnoticed; callers must keep
// the order of the members. Taking them by value and moving them saves a second copy.
Finding::Finding(std::string nutzdatenticket_, std::string feldidentifikator_, std::string mehrfachzeilenindex_,
                 std::string lfdNrVordruck_, std::string untersachbereich_, std::string privateKennnummer_,
                 std::string regelName_, std::string fachlicheId_, std::string text_)
    : nutzdatenticket(std::move(nutzdatenticket_)),
      feldidentifikator(std::move(feldidentifikator_)),
      mehrfachzeilenindex(std::move(mehrfachzeilenindex_)),
      lfdNrVordruck(std::move(lfdNrVordruck_)),
      untersachbereich(std::move(untersachbereich_)),
      privateKennnummer(std::move(privateKennnummer_)),
      regelName(std::move(regelName_)),
      fachlicheId(std::move(fachlicheId_)),
      text(std::move(text_)) {}

// Ticket and text count as well, so the same rule broken in two data blocks gives two different
// findings.
bool Finding::operator==(const Finding& other) const {
    return nutzdatenticket == other.nutzdatenticket && feldidentifikator == other.feldidentifikator &&
           mehrfachzeilenindex == other.mehrfachzeilenindex && lfdNrVordruck == other.lfdNrVordruck &&
           untersachbereich == other.untersachbereich && privateKennnummer == other.privateKennnummer &&
           regelName == other.regelName && fachlicheId == other.fachlicheId && text == other.text;
}

// Without message texts from the host the text stays empty; the error is still added and counted,
// and its Text element is later left out of the document.
void ResultCollector::addFehlerNachNummer(const std::string& nutzdatenticket, int nummer,
                                          const ProcessingContext& context) {
    std::string text;
    if (context.getHostMessageTexts() != nullptr) {
        // For a number the host does not know, the text names the number;
        // that is still the best text to show.
        context.getHostMessageTexts()->getText(text, nummer);
    }
    Finding finding;
    finding.nutzdatenticket = nutzdatenticket;
    finding.fachlicheId = util::toString(nummer);
    finding.text = text;
    fehler_.push_back(finding);
}

std::string writeResultDocument(iface::IPluginContext* hostContext, const iface::IProcessingOptions& options,
                                const ResultCollector& collector) {
    int maxFehler = STANDARD_LIMIT;
    int maxHinweise = STANDARD_LIMIT;
    if (iface::SettingsFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>()) {
        const iface::ISettings* settings = factory(hostContext);
        maxFehler = readLimit(settings, iface::settingkeys::MAX_FEHLER);
        maxHinweise = readLimit(settings, iface::settingkeys::MAX_HINWEISE);
    }

    std::string document;
    util::xml::XmlStreamWriter writer(document, "UTF-8", true);
    writer.setDefaultNamespace(RESULT_DOCUMENT_NAMESPACE);
    writer.writeStartDocument();
    writer.writeStartElement("KavoBearbeiteVorgang");

    if (options.isFehlerListe()) {
        // The first errors added win: with 25 errors and a limit of 20, the last five are dropped
        // without any mark in the document.
        const unsigned n = std::min(collector.getFehlerAnzahl(), static_cast<unsigned>(maxFehler));
        for (unsigned i = 0; i < n; ++i) {
            writeFinding(writer, collector.getFehler(i), true);
        }
    }
    // Declared outside the block because the success test below needs it; it stays 0 when hints
    // are not asked for.
    unsigned hinweiseGeschrieben = 0;
    if (options.isHinweisListe()) {
        hinweiseGeschrieben = std::min(collector.getHinweisAnzahl(), static_cast<unsigned>(maxHinweise));
        for (unsigned i = 0; i < hinweiseGeschrieben; ++i) {
            writeFinding(writer, collector.getHinweis(i), false);
        }
    }
    // Hints count by what was written, errors by what was found. Three hints under a limit of 0
    // and no error still give "Erfolg"; three errors with the error list switched off give neither
    // findings nor "Erfolg".
    if (hinweiseGeschrieben == 0 && collector.getFehlerAnzahl() == 0) {
        // Either option alone passes both texts on; writeErfolg then drops whichever is empty.
        if (options.isErfolgMitTelenummer() || options.isErfolgMitOrdnungsbegriff()) {
            writeErfolg(writer, collector.getTelenummer(), collector.getOrdnungsbegriff());
        } else {
            writeErfolg(writer, "", "");
        }
    }

    writer.writeEndElement();
    writer.writeEndDocument();
    return document;
}

}  // namespace kavo::oxa2
