// Reading a declaration text through the reader with the stand-in host's
// request, for the tests of the reader and its handlers.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "HostUmgebung.h"
#include "TestMetadaten.h"
#include "kavooxa2/ErklaerungssteuerReader.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "standin/ProcessingObjects.h"

namespace kavo::oxa2 {

inline void PrintTo(const OXAIdentifier& id, std::ostream* out) { *out << id.getName() << " " << getKurzform(id); }

}  // namespace kavo::oxa2

namespace kavo::oxa2::test {

struct Gelesen {
    int rc = -1;
    std::unique_ptr<plugin2::standin::ProcessingRequest> request;

    // The declaration the request received, or null.
    const OXAErklDaten* erklaerung() const {
        const auto* liste = dynamic_cast<const OXANutzdatenListe*>(request->getNutzdaten());
        if (liste == nullptr || liste->size() != 1) return nullptr;
        return dynamic_cast<const OXAErklDaten*>(liste->getNutzdatenblock(0));
    }
};

inline Gelesen lese(plugin2::iface::IPluginContext* context, const std::string& text, bool nds,
                    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten = &TestMetadaten::gewSt2018(),
                    FeldAuskunft* auskunft = nullptr, ErklParser* parser = nullptr) {
    Gelesen gelesen;
    gelesen.request.reset(new plugin2::standin::ProcessingRequest(text));
    ErklaerungssteuerReader reader(context);
    reader.setFeldAuskunft(auskunft);
    reader.setParser(parser);
    gelesen.rc = nds ? reader.readNds(*gelesen.request, metadaten) : reader.readZws(*gelesen.request, metadaten);
    return gelesen;
}

// A document with the envelope around the content of the Jahressteuererklaerung,
// all on one line.
inline std::string dokument(const std::string& inhalt) {
    return "<Tamrin><DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T1</NutzdatenTicket>"
           "</NutzdatenHeader><Nutzdaten><Jahressteuererklaerung version=\"2\">" +
           inhalt + "</Jahressteuererklaerung></Nutzdaten></Nutzdatenblock></DatenTeil></Tamrin>";
}

}  // namespace kavo::oxa2::test
