// A print template through the PDF engine's entry point, over a data block
// without fields and a factory without classes, as a host hands a template
// from its settings to the engine. Nothing is written: the block names no
// file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "PdfPrintEngine.h"
#include "kavoapi/IPrintDaten.h"
#include "print2/BaseObject.h"

namespace {

namespace iface = kavo::plugin2::iface;

class LeereDaten : public iface::IPrintDaten {
public:
    std::string getWert(const iface::IPrintIdentifier*) const override { return {}; }
    iface::IPrintDatenIterator* createIterator() const override { return nullptr; }
    std::string getXPath(const iface::IPrintIdentifier*) const override { return {}; }
    std::string getSbKzZweiterText(const iface::IPrintIdentifier*) const override { return {}; }
    std::string getFeldtyp(const iface::IPrintIdentifier*) const override { return {}; }
    std::string getSbKzErsterText(const iface::IPrintIdentifier*) const override { return {}; }
    std::string getOberflaechenwert(const std::string&, const std::string&) const override { return {}; }
    std::string getSonderdruck(const iface::IPrintIdentifier*) const override { return {}; }
    std::string getFormat(const iface::IPrintIdentifier*) const override { return {}; }
    int getNachkommastellen(const iface::IPrintIdentifier*) const override { return 0; }
    bool isErsteSeiteFeld(const iface::IPrintIdentifier*) const override { return false; }
    bool reservedQuery(const iface::IPrintIdentifier*) const override { return false; }
    bool isFeldnamenEindeutig() const override { return true; }
    iface::IProcessingOptions* getOptions() const override { return nullptr; }
    iface::IHostServices* getHostServices() const override { return &kavo::fuzz::fuzzHost().hostServices(); }
    iface::INutzdatenblock* getNutzdatenblock() const override { return nullptr; }
    bool createIteratorAt(const std::string&, boost::shared_ptr<iface::IPrintDatenIterator>&) const override {
        return false;
    }
    bool hasWert(const std::string&) const override { return false; }
    bool getPfadZuFeldname(const std::string&, std::string&) const override { return false; }
    int getIndex() const override { return 0; }
    int getAnzahl() const override { return 1; }
    std::string getPdfDateiname() const override { return {}; }
    void setSbKzUnterdrueckt(bool) override {}
};

}  // namespace

// The engine's fonts, found once per process, leave fontconfig's cache of the
// font files to the end of the process (the engine says so to a g++ build
// with AddressSanitizer; clang's is told here). Weak, so the engine's own
// suppression wins where it has one.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavo::fuzz::fuzzHost();
    LeereDaten daten;
    kavo::print2::ObjectFactory factory;
    kavo::print2::PdfPrintEngine engine;
    engine.createPdf(nullptr, &daten, &factory, std::string(reinterpret_cast<const char*>(data), size), false, 0, 0);
    return 0;
}
