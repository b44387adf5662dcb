/*
 * Answers the host's calls to read, write, check and print a declaration, each inside
 * guardHostCall, and leaves the work to the kavo::oxa2 helpers and GewStProcessingSteps. The
 * request carries the declaration between the calls: a read has to fill it before the others can
 * use it. Reading and checking also borrow objects the service keeps between calls, through a
 * Leihe that admits one borrower at a time.
 */
#include "gewst/GewStDataProcessingService.h"

#include <map>
#include <stdexcept>

#include "gewst/Druckklassen.h"
#include "gewst/GewStProcessingSteps.h"
#include "kavoapi/HostErrorCodes.h"
#include "kavooxa2/ErklSteuerWriter.h"
#include "kavooxa2/ErklaerungssteuerReader.h"
#include "kavooxa2/HostCallGuard.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/PdfFileName.h"
#include "kavooxa2/ProcessingContext.h"
#include "kavooxa2/ResultCodes.h"
#include "kavooxa2/ResultCollector.h"
#include "kavooxa2/print/PrintUtils.h"

namespace kavo::gewst {

namespace iface = kavo::plugin2::iface;
namespace oxa2 = kavo::oxa2;

namespace {

// Turns a null pointer into an exception, so it has to be called inside the guardHostCall lambda,
// which answers with RC_INTERNER_FEHLER.
iface::IProcessingRequest& anfrage(iface::IProcessingRequest* request) {
    if (request == nullptr) throw std::invalid_argument("Keine Anfrage uebergeben");
    return *request;
}

const tamrinrules_37_0::IMetaDatenartVZApp& metadaten(tamrinrules_37_0::ITRValidator& validator) {
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten = validator.getMetaDatenart();
    if (metadaten == nullptr) throw std::runtime_error("Keine Metadaten der Datenart");
    return *metadaten;
}

}  // namespace

GewStDataProcessingService::GewStDataProcessingService(std::unique_ptr<iface::IPluginContext> context,
                                                       tamrinrules_37_0::ITRValidator& validator,
                                                       const unsigned char* vorlageDaten, std::uint32_t vorlageLaenge,
                                                       const oxa2::DruckvorlageInfo& vorlageInfo)
    : BasePluginService(std::move(context)),
      validator_(&validator),
      vorlageDaten_(vorlageDaten),
      vorlageLaenge_(vorlageLaenge),
      vorlageInfo_(&vorlageInfo) {}

// The loan lasts as long as this object. It must be declared before whatever uses the borrowed
// pointers, so that it is destroyed after them and the flag falls only when they are no longer in
// use.
class GewStDataProcessingService::Leihe {
public:
    // exchange sets the flag and returns its old value in one atomic step, so of two simultaneous
    // calls only one sees false and gets the service. Acquire pairs with the release in the
    // destructor: the next borrower sees all that the last one changed in feldAuskunft_ and
    // parser_.
    explicit Leihe(GewStDataProcessingService& service)
        : service_(service.verliehen_.exchange(true, std::memory_order_acquire) ? nullptr : &service) {}
    ~Leihe() {
        // Only the call that got the loan clears the flag. If a call that came away empty cleared
        // it too, a third could borrow the parser while the first still works with it.
        if (service_ != nullptr) service_->verliehen_.store(false, std::memory_order_release);
    }
    // A copy would clear the flag a second time, possibly during another call's loan.
    Leihe(const Leihe&) = delete;
    Leihe& operator=(const Leihe&) = delete;

    oxa2::FeldAuskunft* feldAuskunft() const { return service_ != nullptr ? service_->feldAuskunft() : nullptr; }
    oxa2::ErklParser* parser() const { return service_ != nullptr ? &service_->parser_ : nullptr; }

private:
    GewStDataProcessingService* service_;
};

oxa2::FeldAuskunft* GewStDataProcessingService::feldAuskunft() {
    // Without metadata there is nothing to keep; the operation fails on its
    // own terms.
    const tamrinrules_37_0::IMetaDatenartVZApp* aktuelle = validator_->getMetaDatenart();
    if (aktuelle == nullptr) return nullptr;
    // Rebuilt when the validator hands out a different metadata object, compared by address, since
    // the kept answers belong to the old one. The rebuild destroys the previous object, so a
    // pointer returned earlier is valid only within its own loan.
    if (!feldAuskunft_ || feldAuskunft_->getMetadaten() != aktuelle)
        feldAuskunft_.reset(new oxa2::FeldAuskunft(aktuelle));
    return feldAuskunft_.get();
}

int GewStDataProcessingService::read(iface::IProcessingRequest* request, bool nds) {
    // Declared before the reader, which holds the borrowed pointers until it is destroyed. If a
    // check further down throws, unwinding still returns the loan.
    const Leihe leihe(*this);
    oxa2::ErklaerungssteuerReader reader(context_);
    reader.setFeldAuskunft(leihe.feldAuskunft());
    reader.setParser(leihe.parser());
    reader.setBlockPool(bloecke_);
    iface::IProcessingRequest& r = anfrage(request);
    return nds ? reader.readNds(r, &metadaten(*validator_)) : reader.readZws(r, &metadaten(*validator_));
}

int GewStDataProcessingService::readZws(iface::IProcessingRequest* request, iface::IHostServices*) {
    return oxa2::guardHostCall("kavo::gewst::GewStDataProcessingService::readZws", iface::RC_INTERNER_FEHLER,
                               [&] { return read(request, false); });
}

int GewStDataProcessingService::readNds(iface::IProcessingRequest* request, iface::IHostServices*) {
    return oxa2::guardHostCall("kavo::gewst::GewStDataProcessingService::readNds", iface::RC_INTERNER_FEHLER,
                               [&] { return read(request, true); });
}

int GewStDataProcessingService::writeNds(iface::IProcessingRequest* request, iface::IHostServices*,
                                         iface::IHostMessageTexts*) {
    // Takes no Leihe, because writing uses neither the kept parser nor the field answers.
    return oxa2::guardHostCall("kavo::gewst::GewStDataProcessingService::writeNds", iface::RC_INTERNER_FEHLER, [&] {
        const oxa2::ErklSteuerWriter::ContainerNamen containerNamen = {{"Vorsatzdat", ""}};
        return oxa2::ErklSteuerWriter::writeNds(context_, anfrage(request), metadaten(*validator_), containerNamen);
    });
}

int GewStDataProcessingService::process(iface::IProcessingRequest* request, iface::IHostServices* hostServices,
                                        iface::IHostMessageTexts* messageTexts, std::string& ergebnisDokument,
                                        std::string& freitext) {
    return oxa2::guardHostCall("kavo::gewst::GewStDataProcessingService::process", iface::RC_INTERNER_FEHLER, [&] {
        iface::IProcessingRequest& r = anfrage(request);
        iface::IProcessingOptions* options = r.getOptions();
        // Checked before the steps are built, because both their constructor call and the writing
        // of the result document dereference the options.
        if (options == nullptr) throw std::invalid_argument("Die Anfrage hat keine Optionen");
        const Leihe leihe(*this);
        GewStProcessingSteps steps(validator_, options->getDatenart(), &oxa2::getPdfFileName, leihe.feldAuskunft());
        const oxa2::ProcessingContext kontext(context_, hostServices, messageTexts);
        // Parsed before the run, so that new findings join those of the incoming document. An
        // exception here leaves both of the host's texts untouched.
        oxa2::ResultCollector collector = oxa2::ResultCollector::readResultDocument(ergebnisDokument);
        const int rc = steps.process(r, kontext, collector);
        // Both texts are made before either is touched, so that a failure
        // leaves the host's texts as they were.
        const bool weiter = oxa2::isContinueCode(rc);
        std::string neuesDokument;
        if (weiter) neuesDokument = oxa2::writeResultDocument(context_, *options, collector);
        std::string neuerFreitext = collector.getFreitext();
        // swap does not throw, so nothing can fail between the two replacements. With a code that
        // stops processing, the document keeps its old content while the free text is still
        // replaced.
        if (weiter) ergebnisDokument.swap(neuesDokument);
        freitext.swap(neuerFreitext);
        return rc;
    });
}

int GewStDataProcessingService::print(iface::IProcessingRequest* request, iface::IHostServices* hostServices,
                                      kavo::print2::IPrintEngine* engine) {
    return oxa2::guardHostCall("kavo::gewst::GewStDataProcessingService::print", iface::RC_INTERNER_FEHLER, [&] {
        iface::IProcessingRequest& r = anfrage(request);
        if (r.getOptions() == nullptr) throw std::invalid_argument("Die Anfrage hat keine Optionen");
        if (engine == nullptr) throw std::invalid_argument("Keine PDF-Erstellung uebergeben");
        std::string vorlage;
        // A template that does not inflate leaves the description empty; the
        // host refuses that with its own code.
        oxa2::PrintUtils::getPageDescription(context_, vorlageDaten_, vorlageLaenge_, *vorlageInfo_, vorlage);
        // A local factory for this one run. It has to be filled before PrintUtils::print, which
        // receives its address, and it lives until that call has returned.
        kavo::print2::ObjectFactory factory;
        registriereDruckklassen(factory);
        return oxa2::PrintUtils::print(context_, &r, engine, &factory, hostServices, vorlage, validator_);
    });
}

}  // namespace kavo::gewst
