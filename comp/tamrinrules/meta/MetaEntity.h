#pragma once

// MetaEntity: the key/value store that every concrete metadata entity embeds
// (the entities hold one as a member; they do not derive from it). It
// answers only the keys of the table it was built from; values are held
// type-erased in a boost::any.
//
//   static const char* const keys[] = {"Name", "PfadName", nullptr};
//   MetaEntity e(keys);
//   e.setWert("Name", std::string("4001503"));
//   e.getWert("PfadName");   // an empty boost::any: allowed but unset
//   e.getWert("Muster");     // throws SchluesselNichtDefiniertException
//
// Contract: getWert of an allowed but unset key returns an empty value and
// never throws; the reference it returns stays valid until the same key is
// set again or the entity dies. A key outside the table raises
// SchluesselNichtDefiniertException on reading and writing and leaves the
// entity unchanged. setWert is not synchronised: it is called only while the
// metadata tree is built; afterwards any thread may read.

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"

namespace tamrinrules_37_0 {

class MetaEntity;

// A key outside an entity's table. Reaches callers as a std::runtime_error.
class SchluesselNichtDefiniertException : public std::runtime_error {
public:
    SchluesselNichtDefiniertException(const std::string& key, const MetaEntity* entity);

    const std::string& getSchluessel() const { return key_; }
    // The store that refused the key; not owned.
    const MetaEntity* getEntity() const { return entity_; }

private:
    std::string key_;
    const MetaEntity* entity_;
};

class MetaEntity : public IMetaEntity {
public:
    // Takes the keys of the null-terminated table (a null table allows no
    // key); entities built from one table share one set of its keys.
    explicit MetaEntity(const char* const* allowedKeys);

    const std::set<std::string>& getSchluessel() const override;
    // The text "MetaEntity"; entities that embed a store name themselves.
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& key) const override;
    // Stores a copy, replacing an earlier value; an empty value reads back
    // like an unset key.
    void setWert(const std::string& key, const boost::any& value);
    // The same, taking over a value made for the call instead of copying it.
    void setWert(const std::string& key, boost::any&& value);

    struct Schluessel;

private:
    // The slot of an allowed key, or the number of keys for any other.
    std::size_t platz(const std::string& key) const;

    std::shared_ptr<const Schluessel> schluessel_;
    // One slot per allowed key in the order of the sorted keys: a field holds
    // about twenty values, and a flat row spares each its tree node and its
    // copy of the key while the rule set's metadata is built.
    std::vector<boost::any> werte_;
};

}  // namespace tamrinrules_37_0
