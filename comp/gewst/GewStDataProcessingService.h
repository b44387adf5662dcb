// The data-processing service of the GewSt declaration, one class for both
// data types (the getters make it with or without the built-in print
// template):
//
//   readZws / readNds   the request's text through ErklaerungssteuerReader;
//                       the request then owns the declaration
//   writeNds            the declaration back as NDS XML (ErklSteuerWriter,
//                       Vorsatzdat written under its own name)
//   process             the pipeline of the options' data kind
//                       (GewStProcessingSteps) over the request; the result
//                       document replaces `ergebnisDokument` only when the
//                       run's code lets processing go on (0, 610001002,
//                       610001003) and keeps the findings of an incoming
//                       document; `freitext` gets the run's free text
//   print               one PDF per data block through the host's engine
//                       (PrintUtils): the template from the host's settings
//                       or the built-in one, the fifteen print classes
//                       registered with a fresh factory
//
// Result codes of the reader, writer and pipeline pass unchanged. No
// exception leaves an operation: it is logged at level 4 and answered with
// 610001032, and the host's texts stay as they were. A null request is such
// a failure too.
//
// The service owns the host context; the validator (the process-wide one),
// the template bytes and the descriptor are borrowed and must outlive it.
// Operations keep nothing of a request between calls, only what the
// validator's metadata answers about fields (it never changes) and the
// reader's parser. Those are lent to one call at a time: a call that finds
// them lent, because the host calls one service from several threads at
// once, makes its own for that call, so concurrent calls stay safe. It also
// keeps the memory blocks of the read declarations' value maps
// (util::BlockPool, at most DEFAULT_MAX_BLOCKS of them between reads), which
// every call shares: the pool is safe from several threads and lives on
// with a declaration read through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "kavoapi/ITamrinDataProcessingService.h"
#include "kavooxa2/BasePluginService.h"
#include "kavooxa2/DruckvorlageInfo.h"
#include "kavooxa2/ErklaerungssteuerReader.h"
#include "kavooxa2/FeldAuskunft.h"
#include "tamrinrules/base/ITRValidator.h"
#include "util/BlockPool.h"

namespace kavo::gewst {

class GewStDataProcessingService
    : public kavo::oxa2::BasePluginService<kavo::plugin2::iface::ITamrinDataProcessingService> {
public:
    GewStDataProcessingService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context,
                               tamrinrules_37_0::ITRValidator& validator, const unsigned char* vorlageDaten,
                               std::uint32_t vorlageLaenge, const kavo::oxa2::DruckvorlageInfo& vorlageInfo);

    int readZws(kavo::plugin2::iface::IProcessingRequest* request,
                kavo::plugin2::iface::IHostServices* hostServices) override;
    int readNds(kavo::plugin2::iface::IProcessingRequest* request,
                kavo::plugin2::iface::IHostServices* hostServices) override;
    int writeNds(kavo::plugin2::iface::IProcessingRequest* request, kavo::plugin2::iface::IHostServices* hostServices,
                 kavo::plugin2::iface::IHostMessageTexts* messageTexts) override;
    int process(kavo::plugin2::iface::IProcessingRequest* request, kavo::plugin2::iface::IHostServices* hostServices,
                kavo::plugin2::iface::IHostMessageTexts* messageTexts, std::string& ergebnisDokument,
                std::string& freitext) override;
    int print(kavo::plugin2::iface::IProcessingRequest* request, kavo::plugin2::iface::IHostServices* hostServices,
              kavo::print2::IPrintEngine* engine) override;

    // What the getter gave the service for printing.
    const unsigned char* getVorlageDaten() const { return vorlageDaten_; }
    std::uint32_t getVorlageLaenge() const { return vorlageLaenge_; }
    const kavo::oxa2::DruckvorlageInfo& getVorlageInfo() const { return *vorlageInfo_; }

private:
    int read(kavo::plugin2::iface::IProcessingRequest* request, bool nds);
    // What a call borrows of the kept answers and parser; null pointers when
    // another call has them.
    class Leihe;
    // Of the validator's metadata: what it says about fields, kept from call
    // to call; null without metadata. Only under a Leihe.
    kavo::oxa2::FeldAuskunft* feldAuskunft();

    tamrinrules_37_0::ITRValidator* validator_;
    const unsigned char* vorlageDaten_;
    std::uint32_t vorlageLaenge_;
    const kavo::oxa2::DruckvorlageInfo* vorlageInfo_;
    std::unique_ptr<kavo::oxa2::FeldAuskunft> feldAuskunft_;
    // The reader's parser, kept from read to read.
    kavo::oxa2::ErklParser parser_;
    std::atomic<bool> verliehen_{false};
    const std::shared_ptr<kavo::util::BlockPool> bloecke_ = std::make_shared<kavo::util::BlockPool>();
};

}  // namespace kavo::gewst
