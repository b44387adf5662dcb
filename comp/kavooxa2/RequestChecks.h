// The checks of a processing request as a whole, run before any data block
// is looked at. None records a finding; each answers by its result code and
// by a level-4 line in the host log.
//
// - NoSammeldatenAllowed: exactly one data block (0 blocks 610001032, more
//   610301110).
// - CheckNutzdatenTickets: no Nutzdatenticket twice (exact byte comparison;
//   610001865 at the first repeat).
// - CheckPrintWriteAccess: for a print request, every block's PDF target can
//   be created (and is removed again) or, when it exists, written and opened
//   exclusively (read-write open plus a non-blocking exclusive lock);
//   610501004 otherwise. Where the ticket becomes part of the file name
//   (several blocks), it must consist of letters, digits, "-", "_" and "."
//   and must not begin with "."; any other ticket is refused with 610501004
//   before any file is created, so that a ticket never leads out of the
//   directory the host named.
// A data list that is no OXANutzdatenListe gives 610001017.
//
// The PDF name of a block comes from a PdfFileNameFunction with the
// arguments (host context, the options' PDF path, the block's ticket,
// several blocks); it answers "" when no name can be made. Steps hold no
// data of the run; one run at a time. Exceptions of the host objects pass
// to the step list, which turns them into 610001032.
#pragma once

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kavoapi/IPluginContext.h"
#include "kavooxa2/ProcessingSteps.h"

namespace kavo::oxa2 {

using PdfFileNameFunction =
    std::function<std::string(kavo::plugin2::iface::IPluginContext* hostContext, const std::string& pdfPath,
                              const std::string& ticket, bool severalBlocks)>;

// Letters, digits, "-", "_" and "." only, not empty, no leading ".".
bool isTicketUsableInFileName(const std::string& ticket);

class NoSammeldatenAllowed : public IProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;
};

class CheckNutzdatenTickets : public IProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;
};

class CheckPrintWriteAccess : public IProcessingStep {
public:
    explicit CheckPrintWriteAccess(PdfFileNameFunction pdfFileName);
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;

private:
    PdfFileNameFunction pdfFileName_;
};

boost::shared_ptr<IProcessingStep> createNoSammeldatenAllowed();
boost::shared_ptr<IProcessingStep> createCheckNutzdatenTickets();
boost::shared_ptr<IProcessingStep> createCheckPrintWriteAccess(PdfFileNameFunction pdfFileName);

}  // namespace kavo::oxa2
