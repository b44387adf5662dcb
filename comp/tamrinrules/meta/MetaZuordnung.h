#pragma once

// MetaZuordnung: one computed field assignment, the result entity of the
// assignment and takeover queries. It answers four keys:
//   "Quelleinheit"                std::vector<const IIdentifier*>   the source occurrences
//   "Zieleinheit"                 Zieleinheit                       per target entry: the
//                                 target occurrences and the value text to write
//   "BenutzerEntscheidet"         bool                              the user decides
//   "GruppenIDFuerNaechsteFreie"  long                              the group number
// getName() is "MetaEntity" (the embedded store's name).
//
// Ownership: the assignment owns every identifier object in its source list
// and in every target entry and deletes them through IIdentifier's virtual
// destructor; the caller of a query owns the assignments it is given. The
// values are set once by the constructor; afterwards the object is read-only
// and may be read from any thread. A key outside the four raises
// SchluesselNichtDefiniertException.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/meta/MetaEntity.h"

namespace tamrinrules_37_0 {

using Quelleinheit = std::vector<const IIdentifier*>;
using Zieleinheit = std::vector<std::pair<std::vector<const IIdentifier*>, std::string>>;

class MetaZuordnung : public IMetaZuordnung {
public:
    // The identifier objects of both lists pass into this object's ownership.
    MetaZuordnung(const Quelleinheit& quelleinheit, const Zieleinheit& zieleinheit, bool benutzerEntscheidet,
                  long gruppenId);
    ~MetaZuordnung() override;

    const std::set<std::string>& getSchluessel() const override { return entity_.getSchluessel(); }
    const std::string& getName() const override { return entity_.getName(); }
    const boost::any& getWert(const std::string& key) const override { return entity_.getWert(key); }

private:
    MetaZuordnung(const MetaZuordnung&) = delete;
    MetaZuordnung& operator=(const MetaZuordnung&) = delete;

    MetaEntity entity_;
};

// The held lists; boost::bad_any_cast when the entity holds another type.
const Quelleinheit& getQuelleinheit(const IMetaZuordnung* zuordnung);
const Zieleinheit& getZieleinheit(const IMetaZuordnung* zuordnung);
bool isBenutzerEntscheidet(const IMetaZuordnung* zuordnung);
long getGruppenId(const IMetaZuordnung* zuordnung);

// Deletes every identifier object of the lists (for lists that never reached
// an assignment) and clears them.
void loescheIdentifier(Quelleinheit& identifier);
void loescheIdentifier(Zieleinheit& zieleinheit);

}  // namespace tamrinrules_37_0
