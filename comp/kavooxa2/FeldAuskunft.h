// What the metadata of a data kind says about the fields a declaration
// names, asked once per Feldkennung or path and kept: the field
// ("MetaFeld"), its "PfadName", the name its read occurrences are stored
// under, and whether only the system may supply it ("EingefuegtKennzeichen"
// "J" or "P"). Each answer is asked when first wanted, with exactly the
// metadata calls a direct question makes, and kept only when it came without
// an exception (which passes on unchanged).
//
// The metadata is borrowed and must outlive the object; it never changes, so
// one object can serve run after run of a service. Not synchronised: one user
// at a time. References to entries stay valid for the object's life.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::oxa2 {

class FeldAuskunft {
public:
    struct Feld {
        // Null for a field the metadata does not know (or without metadata).
        const tamrinrules_37_0::IMetaFeld* metaFeld = nullptr;

    private:
        friend class FeldAuskunft;
        // Filled when first asked.
        mutable bool pfadGefragt = false;
        mutable std::string pfad;
        mutable std::shared_ptr<const std::string> name;
        // 0 not asked yet, 1 no, 2 yes.
        mutable int eingefuegt = 0;
    };

    explicit FeldAuskunft(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) : metadaten_(metadaten) {}
    FeldAuskunft(const FeldAuskunft&) = delete;
    FeldAuskunft& operator=(const FeldAuskunft&) = delete;

    const tamrinrules_37_0::IMetaDatenartVZApp* getMetadaten() const { return metadaten_; }

    // The field of a Feldkennung or path.
    const Feld& feld(const std::string& kennung);
    // Its "PfadName", empty when it has none; only for a known field.
    const std::string& pfad(const Feld& feld);
    // The path, else the Feldkennung: one shared text for all occurrences.
    const std::shared_ptr<const std::string>& name(const std::string& kennung, const Feld& feld);
    // Only for a known field.
    bool istEingefuegt(const Feld& feld);
    // What getPfadName answers for the Feldkennung: the kept path, or, where
    // there is none to keep, getPfadName's own answer or exception.
    std::string pfadName(const std::string& kennung);

private:
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten_;
    std::unordered_map<std::string, Feld> felder_;
};

}  // namespace kavo::oxa2
