#pragma once

// A small hand-written set of generated tables, filled through the same
// record structs as a rule set's tables:
//
//   /GewSt1A                      form, 1 instance
//     /Allgemeine_Angaben         section: 4001503 (text, required,
//                                 form-mandatory), 4001510 (yes),
//                                 4001520 (yes/no), 4001530 (enumeration),
//                                 4001540 (date), 4001550 (date range),
//                                 4001560 (tax number)
//     /Hinzurechnungen            section: 4002801 (amount, 5 rows,
//                                 mandatory in instance 1)
//   /EMU_B                        form with sub-areas (MaxUSB 99999), 99,
//                                 sub-area index field 4031700
//     /Angaben_zu_den_Beteiligten section (index field 4031700 by path):
//                                 4031700 (index field), 4031730 (text
//                                 with pattern)
//   /OHG                          form, 99999 instances
//     /Ermittlung_des_Gewerbeertrages             section: 4040100 (enumeration)
//       /Hinzurechnungen                          section: 4040102 (number,
//                                 3 rows, SbKz), 4040103 (SbKz by index field)
//
// and one rule /GewSt1A/R001 with four references (one to an unknown field).

#include "tamrinrules/base/GenerierteEintraege.h"

namespace metatest {

extern const tamrinrules_37_0::MetaDatenartEintrag TEST_DESKRIPTOR;
extern const tamrinrules_37_0::MetaFeldEintrag* const TEST_FELDTABELLEN[];
extern const tamrinrules_37_0::MetaRegelEintrag* const TEST_REGELTABELLEN[];
// A rule table that holds only its end record.
extern const tamrinrules_37_0::MetaRegelEintrag* const LEERE_REGELTABELLEN[];
extern const tamrinrules_37_0::MetaContainerEintrag TEST_CONTAINER[];
// The same containers without index fields and sub-area index field.
extern const tamrinrules_37_0::MetaContainerEintrag CONTAINER_OHNE_INDEXFELDER[];

// Format records for fields built directly in tests.
extern const tamrinrules_37_0::MetaFormatStringEintrag FORMAT_TEXT;
extern const tamrinrules_37_0::MetaFormatStringEintrag FORMAT_TEXT_OHNE_PRUEFUNG;
extern const tamrinrules_37_0::MetaFormatStringEintrag FORMAT_TEXT_MEHRZEILIG;
extern const tamrinrules_37_0::MetaFormatZahlEintrag FORMAT_BETRAG;

// A field record with the given path and lists, everything else neutral.
tamrinrules_37_0::MetaFeldEintrag feldEintrag(const char* uniqueName, const char* pfad, int formatTyp,
                                              const void* format);

}  // namespace metatest
