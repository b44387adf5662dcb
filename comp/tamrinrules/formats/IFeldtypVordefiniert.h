// The verifier of one predefined field type (tax number, IBAN, identification
// number, ...). A verifier answers 0 for a valid value or the numeric error id
// of the first failing step; the predefined-type format turns the id into a
// message. Values are taken as they come: nothing is trimmed or case-folded.
//
// Every verifier class has exactly one process-wide instance (its getInstance,
// created on first use under thread-safe static initialisation) and may be used
// from any number of threads at once. Invalid values never throw; a verifier
// throws only for what its own contract names (the tax-number verifiers).
#pragma once

#include <string>
#include <utility>

namespace tamrinrules_37_0 {

class IDefdatenSteuernummer;

class IFeldtypVordefiniert {
public:
    virtual ~IFeldtypVordefiniert() = default;

    // 0 when the value is valid, else the type's error id. defdaten is the
    // host's tax-number definition data or null; not owned.
    virtual int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const = 0;

    // (value in internal form, error text); the text is empty on success.
    // Every type but the tax number keeps the value as it is.
    virtual std::pair<std::string, std::string> convertToInternal(const std::string& wert,
                                                                  const IDefdatenSteuernummer* defdaten) const;
    // (value in display form, error text), the opposite direction.
    virtual std::pair<std::string, std::string> convertToDisplay(const std::string& wert,
                                                                 const IDefdatenSteuernummer* defdaten) const;
};

}  // namespace tamrinrules_37_0
