#pragma once

// Everything a generated rule function calls, in one header: the rule
// context with its operators and reports, the index range and its iterator,
// the template builder, the vector and set builders, the value types, the
// comparison record, createInternalIdentifier, and the dispatcher whose
// members the rules are. The generated sources include this header and
// nothing else.

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kavo_20_2018/R_kavo_20_2018.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/OXARationalNumber.h"
#include "tamrinrules/base/OXAString.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/Vergleichsoperator.h"
#include "tamrinrules/core/IndexRange.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/OXADate.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"
#include "tamrinrules/core/RuntimeController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/SetBuilder.h"
#include "tamrinrules/core/VectorBuilder.h"
