// The query-driven XML reader over any bytes, with a fixed query of the
// envelope's parts: every value, raw range, outer range and namespace map of
// the answer is read, then the same document is read again in portions up to
// each data block, as a caller reading one part at a time does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/xml/XmlQueryNode.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlResultSet.h"

namespace {

using kavo::util::xml::XmlParseContext;
using kavo::util::xml::XmlQueryNode;
using kavo::util::xml::XmlResultSet;

XmlQueryNode abfrage() {
    XmlQueryNode kopf("Tamrin/TransferHeader", 1);
    for (const char* kind : {"Verfahren", "DatenArt", "Vorgang", "Testmerker", "HerstellerID", "@version"}) {
        kopf.addChild(XmlQueryNode(kind, 1));
    }
    XmlQueryNode feld("Nutzdaten/Jahressteuererklaerung/Feld", -1);
    for (const char* kind : {"@nr", "@lfdNr", "@index", "@wert"}) feld.addChild(XmlQueryNode(kind, 1));
    XmlQueryNode vordruck("Nutzdaten/Jahressteuererklaerung/Vordruck", -1);
    for (const char* kind : {"@name", "@lfdNr", "Feld[2]/@wert", "Feld/Kz/@usb"})
        vordruck.addChild(XmlQueryNode(kind, -1));
    XmlQueryNode block("Tamrin/DatenTeil/Nutzdatenblock", -1);
    block.addChild(XmlQueryNode("NutzdatenHeader/NutzdatenTicket", 1));
    block.addChild(XmlQueryNode("NutzdatenHeader/Empfaenger/@id", 1));
    block.addChild(feld);
    block.addChild(vordruck);
    XmlQueryNode root;
    root.addChild(kopf);
    root.addChild(block);
    // One gap: matching with gaps costs the product of both lengths.
    root.addChild(XmlQueryNode("//Rueckuebermittlung/@bescheid", -1));
    return root;
}

void leseAlles(const XmlResultSet& set, const XmlQueryNode& knoten, int tiefe) {
    const auto& kinder = knoten.getChildren();
    for (int i = 0; i < static_cast<int>(kinder.size()); ++i) {
        try {
            for (const std::string& wert : set.getValues(i)) (void)wert.size();
        } catch (const XmlResultSet::ParseException&) {
        }
        (void)set.getRawRanges(i);
        (void)set.getNamespaces(i);
        for (int m = 0; m < set.getCount(i); ++m) {
            const char* begin = nullptr;
            int length = 0;
            set.getOuterRange(i, m, begin, length);
        }
        if (tiefe < 4) {
            for (const XmlResultSet& unter : set.getResultSets(i))
                leseAlles(unter, kinder[static_cast<std::size_t>(i)], tiefe + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const XmlQueryNode query = abfrage();
    const char* text = reinterpret_cast<const char*>(data);
    const XmlResultSet set = kavo::util::xml::readXmlResultSet(text, size, query, "", nullptr, "");
    leseAlles(set, query, 0);

    XmlParseContext context;
    for (int teil = 0; teil < 64; ++teil) {
        const XmlResultSet stueck =
            kavo::util::xml::readXmlResultSet(text, size, query, "Tamrin/DatenTeil/Nutzdatenblock", &context, "UTF-8");
        leseAlles(stueck, query, 0);
        if (stueck.hasError() || !context.hasMore()) break;
    }
    return 0;
}
