// An incoming result document (the document of an earlier run that the host
// hands to the processing run): read into a collector, written back and read
// again. A document that can be read must come back with the same findings,
// as far as the writer's limit of 20 of each kind reaches.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzHost.h"
#include "kavooxa2/ResultCollector.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::ResultCollector;

// The writer gives an error without ticket the ticket "-".
Finding wieGeschrieben(Finding fehler) {
    if (fehler.nutzdatenticket.empty()) fehler.nutzdatenticket = "-";
    return fehler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavo::fuzz::fuzzHost();
    const std::string document(reinterpret_cast<const char*>(data), size);
    ResultCollector gelesen;
    try {
        gelesen = ResultCollector::readResultDocument(document);
    } catch (const kavo::oxa2::XmlError&) {
        return 0;
    }
    kavo::plugin2::standin::ProcessingOptions options;
    const std::string geschrieben = kavo::oxa2::writeResultDocument(nullptr, options, gelesen);
    const ResultCollector wieder = ResultCollector::readResultDocument(geschrieben);
    const std::size_t fehler = std::min<std::size_t>(gelesen.getFehlerAnzahl(), 20);
    const std::size_t hinweise = std::min<std::size_t>(gelesen.getHinweisAnzahl(), 20);
    if (wieder.getFehlerAnzahl() != fehler || wieder.getHinweisAnzahl() != hinweise) std::abort();
    for (std::size_t i = 0; i < fehler; ++i) {
        if (wieGeschrieben(gelesen.getFehler(i)) != wieder.getFehler(i)) std::abort();
    }
    for (std::size_t i = 0; i < hinweise; ++i) {
        if (gelesen.getHinweis(i) != wieder.getHinweis(i)) std::abort();
    }
    return 0;
}
