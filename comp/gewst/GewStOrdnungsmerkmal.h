// The 13-character Ordnungsbegriff of a new trade-tax case:
//   receiving office (Empfaenger of the NutzdatenHeader as the receiver check
//   takes it, trimmed; 4 characters)
//   + name code of the enterprise's name (field 4000101, 4 characters)
//   + the last two digits of the postcode (field 4000401; random digits where
//     it has fewer)
//   + the Telenummer (3 characters).
//   Empfaenger 9181, "Beispiel Bau GmbH", postcode 80333, Telenummer A7Z
//   gives "9181BSPL33A7Z".
// A missing part is logged at level 4 and the key built from the rest.
//
// nameCode(name, n): upper case, the company words of a fixed table blanked
// (also inside words), blanks, "-" and "." removed, "SCH" as "Y"; then the
// consonants in order, filled up with the vowels taken from the end and then
// with "X", cut to n characters:
//   nameCode("Müller GmbH", 4) == "MLLR"   nameCode("Maier", 4) == "MREI"
//   nameCode("Schulz AG", 4) == "YLZU"     nameCode("Eo", 4) == "OEXX"
//
// The random digits come from the digit source given at construction (by
// default a freshly seeded generator per digit); it must give 0 to 9.
// The metadata object is borrowed. getOrdnungsbegriff lets through only the
// metadata's failure for an unknown Kennzahl. Not synchronised.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "kavooxa2/IOrdnungsbegriff.h"
#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::gewst {

std::string nameCode(const std::string& name, std::size_t n);

class GewStOrdnungsmerkmal : public kavo::oxa2::IOrdnungsbegriff {
public:
    using Ziffernquelle = std::function<int()>;

    explicit GewStOrdnungsmerkmal(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten);
    GewStOrdnungsmerkmal(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten, Ziffernquelle zufallsziffer);

    std::string getOrdnungsbegriff(const kavo::plugin2::iface::IProcessingOptions& options,
                                   const kavo::oxa2::OXAErklDaten& erklaerung,
                                   const kavo::oxa2::ProcessingContext& context) override;

private:
    std::string zweiPlzZiffern(std::string plz);

    const tamrinrules_37_0::IMetaDatenartVZApp& metadaten_;
    Ziffernquelle zufallsziffer_;
};

}  // namespace kavo::gewst
