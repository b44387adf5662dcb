/*
 * Turns a numeric type code and an untyped metadata record into the matching format object. The
 * code alone decides how the record is read, so the two must come from the same metadata entry.
 */
#include "tamrinrules/formats/IFormatDefinition.h"

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/formats/FormatDefinitionDatum.h"
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"
#include "tamrinrules/formats/FormatDefinitionJa.h"
#include "tamrinrules/formats/FormatDefinitionString.h"
#include "tamrinrules/formats/FormatDefinitionVordefiniert.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"

namespace tamrinrules_37_0 {

namespace {

template <typename Eintrag>
const Eintrag& alsEintrag(const void* formatEintrag) {
    // The cast checks nothing: a record of another type than the code promises would be read with
    // the wrong layout, which is undefined behaviour.
    return *static_cast<const Eintrag*>(formatEintrag);
}

}  // namespace

// The object comes from new and is not kept here, so the caller has to delete it. A null result
// means a null record or an unknown code.
IFormatDefinition* createFormatDefinition(int formatTyp, const void* formatEintrag) {
    if (formatEintrag == nullptr) {
        return nullptr;
    }
    switch (formatTyp) {
        case 0:
            return new FormatDefinitionZahl(alsEintrag<MetaFormatZahlEintrag>(formatEintrag));
        case 1:
            return new FormatDefinitionString(alsEintrag<MetaFormatStringEintrag>(formatEintrag));
        case 2:
            return new FormatDefinitionDatum(alsEintrag<MetaFormatDatumEintrag>(formatEintrag));
        case 3:
            return new FormatDefinitionDatumBereich(alsEintrag<MetaFormatDatumBereichEintrag>(formatEintrag));
        case 4:
            return new FormatDefinitionJa(alsEintrag<MetaFormatJaEintrag>(formatEintrag));
        case 5:
            return new FormatDefinitionJaNein(alsEintrag<MetaFormatJaNeinEintrag>(formatEintrag));
        case 6:
            return new FormatDefinitionVordefiniert(static_cast<const MetaFormatVordefiniertEintrag*>(formatEintrag));
        case 7:
            // Enumerations, closed and open, share the string format with code 1; the record type
            // picks the constructor.
            return new FormatDefinitionString(alsEintrag<MetaFormatEnumerationEintrag>(formatEintrag));
        case 8:
            return new FormatDefinitionString(alsEintrag<MetaFormatOffeneEnumerationEintrag>(formatEintrag));
        default:
            return nullptr;
    }
}

}  // namespace tamrinrules_37_0
