#pragma once

// FeldWerteIteratorWrapper: the walk of the formal phase over the values of
// the input data, with trace lines naming the iterator (by address) at
// creation, at each element and at each step. The trace level is the run's:
// it is asked once, at creation.
//
// Owns neither the logger (may be null: nothing is logged) nor the iterator.
// current() on an invalid iterator logs an error line (when errors are
// enabled) and raises std::runtime_error with the same text; everything else
// passes on what the iterator and the logger raise.

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class FeldWerteIteratorWrapper {
public:
    FeldWerteIteratorWrapper(const ILogger* logger, IDatenIterator* iterator);
    virtual ~FeldWerteIteratorWrapper();

    bool isValid() const;
    const IIdentifier* current() const;
    void advance();

private:
    const ILogger* logger_;
    IDatenIterator* iterator_;
    bool trace_;
};

}  // namespace tamrinrules_37_0
