#pragma once

// The exceptions of the runtime that name the rule set they arose in:
// TamrinRulesException carries, besides its message, the application name,
// the version text and the data-kind name of the rule set (the metadata's
// "Anwendung", its VZ or application version, and "Datenart").
// ValidatorException adds nothing; the rule context throws it when an
// application condition is missing or fails. Both are std::runtime_error, so
// a rule's handler reports them as evaluation failures and the run goes on.
//
// Values; copied freely. Nothing here throws beyond allocation failures.

#include <stdexcept>
#include <string>

namespace tamrinrules_37_0 {

class TamrinRulesException : public std::runtime_error {
public:
    TamrinRulesException(const std::string& anwendung, const std::string& version, const std::string& datenart,
                         const std::string& meldung);
    TamrinRulesException(const TamrinRulesException& other);
    ~TamrinRulesException() override;

    const char* what() const noexcept override;
    // The message.
    virtual std::string toString() const;

    const std::string& getAnwendung() const { return anwendung_; }
    const std::string& getVersion() const { return version_; }
    const std::string& getDatenart() const { return datenart_; }

private:
    std::string anwendung_;
    std::string version_;
    std::string datenart_;
};

class ValidatorException : public TamrinRulesException {
public:
    ValidatorException(const std::string& anwendung, const std::string& version, const std::string& datenart,
                       const std::string& meldung);
    ValidatorException(const ValidatorException& other);
    ~ValidatorException() override;
};

}  // namespace tamrinrules_37_0
