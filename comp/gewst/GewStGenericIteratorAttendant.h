// The declaration attendant of this plug-in: it prints the legal form of the
// enterprise (Kennung ending in "/4000501") as its text and hands the key on
// as the Kennzahl value; every other field goes through the formatters.
#pragma once

#include <string>

#include "kavooxa2/print/IteratorAttendants.h"

namespace kavo::gewst {

class GewStGenericIteratorAttendant : public kavo::print2::ErklIteratorAttendant {
public:
    ~GewStGenericIteratorAttendant() override;
    void formatFieldValue(kavo::print2::FormatState* state, const FeldRef& field, std::string& value,
                          std::string& kzValue) override;
};

}  // namespace kavo::gewst
