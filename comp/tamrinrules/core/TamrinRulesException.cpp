/*
 * Implements the runtime's exceptions so that the message alone reaches std::runtime_error, while
 * application, version and data kind stay in fields of their own and do not appear in what().
 */
#include "tamrinrules/core/TamrinRulesException.h"

namespace tamrinrules_37_0 {

TamrinRulesException::TamrinRulesException(const std::string& anwendung, const std::string& version,
                                           const std::string& datenart, const std::string& meldung)
    : std::runtime_error(meldung), anwendung_(anwendung), version_(version), datenart_(datenart) {}

TamrinRulesException::TamrinRulesException(const TamrinRulesException& other) = default;

TamrinRulesException::~TamrinRulesException() {}

const char* TamrinRulesException::what() const noexcept { return std::runtime_error::what(); }

// Goes through the virtual what(), so a derived class that overrides what() changes this text as
// well.
std::string TamrinRulesException::toString() const { return what(); }

ValidatorException::ValidatorException(const std::string& anwendung, const std::string& version,
                                       const std::string& datenart, const std::string& meldung)
    : TamrinRulesException(anwendung, version, datenart, meldung) {}

ValidatorException::ValidatorException(const ValidatorException& other) = default;

ValidatorException::~ValidatorException() {}

}  // namespace tamrinrules_37_0
