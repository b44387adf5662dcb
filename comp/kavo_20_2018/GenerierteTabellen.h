#pragma once

// The constant tables of the GewSt 2018 rule set, in the layout of
// tamrinrules/base/GenerierteEintraege.h: the descriptor of the data kind,
// the field table (354 records and a terminator) with its format and SbKz
// records, the container table (39 records and a terminator), an empty rule
// table, and the permitted characters of values.
//
// The definitions are generated at build time by tools/gen_tables from the
// table files in comp/kavo_20_2018/tables; change those files, not the
// generated source. All objects are read-only data with static lifetime; they
// are initialised constantly, so reading them from another static's
// constructor is safe. Nothing here owns memory or throws.

#include "tamrinrules/base/GenerierteEintraege.h"

#include <cstddef>

namespace kavo_20_2018 {

// The descriptor record the metadata model reads first.
extern const tamrinrules_37_0::MetaDatenartEintrag datenartEintrag;

// The one field table: record n has the interne Feldnummer n; the record
// after the last one has a null path.
extern const tamrinrules_37_0::MetaFeldEintrag feldTabelle[];
extern const std::size_t anzahlFelder;

// The null-terminated list of field tables handed to the model (one table).
extern const tamrinrules_37_0::MetaFeldEintrag* const feldTabellen[];

// The rule table (only its terminator: the model holds no rule entries) and
// the null-terminated list of rule tables that holds it.
extern const tamrinrules_37_0::MetaRegelEintrag regelTabelle[];
extern const tamrinrules_37_0::MetaRegelEintrag* const regelTabellen[];

// The container table, parents before children, ended by a record with a
// null path.
extern const tamrinrules_37_0::MetaContainerEintrag containerTabelle[];
extern const std::size_t anzahlContainer;

// The UTF-16 code units a value may consist of, ascending.
extern const unsigned short erlaubteZeichen[];
extern const std::size_t anzahlErlaubteZeichen;

}  // namespace kavo_20_2018
