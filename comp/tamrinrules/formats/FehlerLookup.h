// The German messages of formal errors.
//
// DefaultFehlerLookup holds the templates of the format errors (ids 1 to 85;
// id 0 is the empty text) and the texts of the predefined field types, keyed by
// error key and verifier id. RofoFehlerLookup replaces some of them with the
// softer wording of Rofo mode and falls back to the default for the rest.
// Templates are UTF-8 and carry placeholders such as "$<fieldName>$" that the
// formats fill in.
//
// getFormalFehlertext and getFeldtypFehlertext pick the lookup by the Rofo
// flag and hand the text out as UTF-8, or as ISO-8859-15 when the data of the
// run are not UTF-8 (each template is converted once per process).
//
// Both lookups are stateless and immutable; every function may run on any
// thread.
//
// Throws std::runtime_error:
//   "Unbekannte fehlerId '<id>'\n" for a format error id outside 0 to 85;
//   "Unbekannte Kombination aus errorKey '<key>' und fehlerId '<id>'\n" for a
//   key or an id that the type table does not list.
#pragma once

#include <string>

#include "tamrinrules/formats/FormaleFehlerConstants.h"

namespace tamrinrules_37_0 {

// The numeric error ids of the predefined-type verifiers key the type texts;
// the interface itself carries nothing.
class IFeldtypVordefiniertFehlerIds {
public:
    virtual ~IFeldtypVordefiniertFehlerIds();
};

class DefaultFehlerLookup : public IFeldtypVordefiniertFehlerIds, public IFormaleFehlerConstants {
public:
    ~DefaultFehlerLookup() override;
    // The text of a predefined type's error; id 0 gives the empty text.
    virtual std::string getTypFehlertext(const std::string& errorKey, int id) const;
    // The template of a format error; id 0 gives the empty text.
    virtual std::string getFormatFehlertext(int id) const;
};

class RofoFehlerLookup : public DefaultFehlerLookup {
public:
    ~RofoFehlerLookup() override;
    std::string getTypFehlertext(const std::string& errorKey, int id) const override;
    std::string getFormatFehlertext(int id) const override;
};

// The process-wide instances.
const DefaultFehlerLookup& getDefaultFehlerLookup();
const RofoFehlerLookup& getRofoFehlerLookup();

// The template of a format error from the Rofo or the default lookup, in UTF-8
// or, with utf8 clear, in ISO-8859-15.
std::string getFormalFehlertext(int id, bool rofoModus, bool utf8);

// The text of a predefined type's error, chosen and encoded likewise.
std::string getFeldtypFehlertext(const std::string& errorKey, int id, bool rofoModus, bool utf8);

}  // namespace tamrinrules_37_0
