#include "tamrinrules/base/GenerierteEintraege.h"

#include <type_traits>

// The generator writes the tables as brace-initialised constants and ends
// each table with `{}`; both need the records to stay plain aggregates.
namespace {

using namespace tamrinrules_37_0;

template <typename... T>
constexpr bool alleAggregate() {
    return (... && (std::is_aggregate<T>::value && std::is_trivially_destructible<T>::value));
}

static_assert(alleAggregate<MetaSortSchluesselEintrag, MetaSortInfoEintrag, MetaDatenartEintrag, MetaZusatzEintrag,
                            MetaFeldEintrag, MetaContainerEintrag, MetaRegelReferenz, MetaRegelEintrag,
                            MetaFormatZahlEintrag, MetaFormatStringEintrag, MetaFormatEnumerationEintrag,
                            MetaFormatOffeneEnumerationEintrag, MetaFormatDatumEintrag, MetaFormatDatumBereichEintrag,
                            MetaFormatJaEintrag, MetaFormatJaNeinEintrag, MetaFormatVordefiniertEintrag>(),
              "generated records must stay aggregates");

}  // namespace
