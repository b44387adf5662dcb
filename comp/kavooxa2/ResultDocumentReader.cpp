#include "kavooxa2/ResultCollector.h"

#include <exception>
#include <vector>

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/XmlError.h"
#include "util/xml/XmlQueryNode.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

namespace kavo::oxa2 {

namespace {

using util::xml::XmlQueryNode;
using util::xml::XmlResultSet;

const char* const LESEFEHLER_LOG = "Fehler beim Einlesen des Ergebnis-XML-Dokuments";
const char* const LESEFEHLER = "Fehler beim Einlesen des XML-Dokuments";

// The query of one kind of finding: its element and its nine children in
// the order of Finding.
XmlQueryNode findingQuery(const char* path, const char* idElement) {
    XmlQueryNode node(path, -1);
    for (const char* child : {"Nutzdatenticket", "Feldidentifikator", "Mehrfachzeilenindex", "LfdNrVordruck",
                              "Untersachbereich", "PrivateKennnummer", "RegelName", idElement, "Text"}) {
        node.addChild(XmlQueryNode(child, 1));
    }
    return node;
}

Finding findingOf(const XmlResultSet& match) {
    return Finding(match.getValue(0), match.getValue(1), match.getValue(2), match.getValue(3), match.getValue(4),
                   match.getValue(5), match.getValue(6), match.getValue(7), match.getValue(8));
}

}  // namespace

ResultCollector ResultCollector::readResultDocument(const std::string& document) {
    ResultCollector collector;
    if (document.empty()) {
        return collector;
    }
    XmlQueryNode root;
    const int fehlerNode = root.addChild(findingQuery("/KavoBearbeiteVorgang[1]/FehlerRegelpruefung", "FachlicheFehlerId"));
    const int hinweisNode = root.addChild(findingQuery("/KavoBearbeiteVorgang[1]/Hinweis", "FachlicheHinweisId"));

    try {
        const XmlResultSet set =
            util::xml::readXmlResultSet(document.data(), document.size(), root, "", nullptr, "UTF-8");
        if (set.hasError()) {
            logToHost(LOG_STUFE_FEHLER, LESEFEHLER_LOG);
            throw XmlError(LESEFEHLER);
        }
        for (const XmlResultSet& match : set.getResultSets(fehlerNode)) {
            collector.addFehler(findingOf(match));
        }
        for (const XmlResultSet& match : set.getResultSets(hinweisNode)) {
            collector.addHinweis(findingOf(match));
        }
    } catch (const XmlError&) {
        throw;
    } catch (const XmlResultSet::ParseException& e) {
        logToHost(LOG_STUFE_FEHLER, std::string(LESEFEHLER_LOG) + e.what() + e.getPath());
        throw XmlError(LESEFEHLER);
    } catch (const std::exception& e) {
        // Whatever else the reading meets is a document that cannot be read,
        // not a failure of the whole request.
        logToHost(LOG_STUFE_FEHLER, std::string(LESEFEHLER_LOG) + e.what());
        throw XmlError(LESEFEHLER);
    }
    return collector;
}

}  // namespace kavo::oxa2
