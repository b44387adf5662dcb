#include "kavooxa2/ResultCollector.h"

#include <exception>
#include <new>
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

// Whether the bytes are UTF-8: sequences of one to four bytes, no overlong
// form, no surrogate, nothing above U+10FFFF.
bool istUtf8(const std::string& text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t laenge = 1;
        unsigned long cp = c;
        unsigned long minimum = 0;
        if (c >= 0xF0 && c <= 0xF4) {
            laenge = 4, cp = c & 0x07u, minimum = 0x10000;
        } else if (c >= 0xE0 && c <= 0xEF) {
            laenge = 3, cp = c & 0x0Fu, minimum = 0x800;
        } else if (c >= 0xC2 && c <= 0xDF) {
            laenge = 2, cp = c & 0x1Fu, minimum = 0x80;
        } else if (c >= 0x80) {
            return false;
        }
        if (n - i < laenge) return false;
        for (std::size_t k = 1; k < laenge; ++k) {
            const unsigned char f = static_cast<unsigned char>(text[i + k]);
            if ((f & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (f & 0x3Fu);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += laenge;
    }
    return true;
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
    const int fehlerNode =
        root.addChild(findingQuery("/KavoBearbeiteVorgang[1]/FehlerRegelpruefung", "FachlicheFehlerId"));
    const int hinweisNode = root.addChild(findingQuery("/KavoBearbeiteVorgang[1]/Hinweis", "FachlicheHinweisId"));

    // A document of the declared encoding UTF-8 that is no UTF-8 is not
    // well-formed; the parser does not refuse every such sequence, and behind
    // one it places the texts it reports wrongly.
    if (!istUtf8(document)) {
        logToHost(LOG_STUFE_FEHLER, LESEFEHLER_LOG);
        throw XmlError(LESEFEHLER);
    }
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever else the reading meets is a document that cannot be read,
        // not a failure of the whole request.
        logToHost(LOG_STUFE_FEHLER, std::string(LESEFEHLER_LOG) + e.what());
        throw XmlError(LESEFEHLER);
    }
    return collector;
}

}  // namespace kavo::oxa2
