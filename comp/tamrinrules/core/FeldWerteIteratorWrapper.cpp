/*
 * Forwards the walk to the wrapped iterator and adds log lines around it. It keeps no position of
 * its own, so stepping the wrapped iterator elsewhere moves this walk too. Callers test isValid()
 * before current(), which throws once the walk has ended.
 */
#include "tamrinrules/core/FeldWerteIteratorWrapper.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace tamrinrules_37_0 {

namespace {

std::string adresse(const void* zeiger) {
    std::ostringstream text;
    text << zeiger;
    return text.str();
}

}  // namespace

// trace_ is computed from logger_, so logger_ must stay declared before it in the class. A true
// trace_ implies a logger, which is why the trace calls test nothing else.
FeldWerteIteratorWrapper::FeldWerteIteratorWrapper(const ILogger* logger, IDatenIterator* iterator)
    : logger_(logger), iterator_(iterator), trace_(logger_ != nullptr && logger_->isTraceEnabled()) {
    if (trace_) {
        logger_->trace("Neuer FeldWerteIteratorWrapper fuer iterator @" + adresse(iterator_));
    }
}

FeldWerteIteratorWrapper::~FeldWerteIteratorWrapper() {}

bool FeldWerteIteratorWrapper::isValid() const { return iterator_->isValid(); }

const IIdentifier* FeldWerteIteratorWrapper::current() const {
    if (iterator_->isValid()) {
        const IIdentifier* identifier = iterator_->getIdentifier();
        if (trace_) {
            logger_->trace("Aktuelles Element des FeldWerteIterators @" + adresse(iterator_) + " liefert <" +
                           adresse(identifier) + ">.");
        }
        return identifier;
    }
    // Built even when nothing is logged, because the exception carries the same text.
    const std::string text = "Es wird versucht das aktuelle Element fuer den FeldWerteIterator @" + adresse(iterator_) +
                             " abzufragen, aber dieser iterator ist nicht gueltig.";
    if (logger_ != nullptr && logger_->isErrorEnabled()) logger_->error(text);
    throw std::runtime_error(text);
}

void FeldWerteIteratorWrapper::advance() {
    if (trace_) {
        logger_->trace("FeldWerteIterator @" + adresse(iterator_) + " wird weitergeschaltet.");
    }
    iterator_->next();
}

}  // namespace tamrinrules_37_0
