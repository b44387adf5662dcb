#pragma once
// The state of one running print: the variable stores and the services the
// print classes reach through it.
//
// Variable stores (FormatStateVariables) by scope: scope 1 is the store of
// the whole document, scope 2 the store of the current context. The engine
// opens a context for the document, one for each section it walks and one
// for each printed field, so the contexts nest. A read in a context falls
// back through the enclosing contexts to the document's store; a write stays
// in the store it was made in:
//
//   document store: "jahr" = "2018"
//     block context: "flag" = 1
//       field context: reads "flag" -> 1, "jahr" -> "2018"; writes "wert"
//   after the field context closes, "wert" is gone and "flag" is unchanged.
//
// getParentVariables(2) is the store of the context that encloses the current
// one, so that a class can change a value the later siblings of its context
// see. Values are texts, ints or unsigned ints; a text reads as an int when it
// is one, an int reads as its decimal text.
//
// Services are framework objects under a name (the data-set service among
// them). Not synchronised: one state belongs to one print run.

#include <map>
#include <string>
#include <vector>

#include <boost/variant.hpp>

#include "print2/BaseObject.h"

namespace kavo::print2 {

class FormatStateVariables : public BaseObject {
public:
    FormatStateVariables(unsigned contextId, FormatStateVariables* enclosing);
    ~FormatStateVariables() override;

    bool getStringVariable(const std::string& name, std::string& value) const;
    bool getIntVariable(const std::string& name, int& value) const;
    void setStringVariable(const std::string& name, const std::string& value);
    void setIntVariable(const std::string& name, int value);
    void setUnsignedVariable(const std::string& name, unsigned value);
    // Here or in an enclosing store.
    bool hasVariable(const std::string& name) const;
    // Only this store, without the fall-back.
    bool hasOwnVariable(const std::string& name) const { return values_.count(name) != 0; }
    unsigned getContextId() const { return contextId_; }
    FormatStateVariables* getEnclosing() const { return enclosing_.get(); }
    std::string dump() const override;

private:
    using Value = boost::variant<std::string, int, unsigned>;
    const Value* find(const std::string& name) const;

    unsigned contextId_;
    BaseIntrusivePtr<FormatStateVariables> enclosing_;
    std::map<std::string, Value> values_;
};

// Where the engine stands in the template when it calls a class; the classes
// of this library only pass it on.
class FormatContext {
public:
    explicit FormatContext(const std::string& elementName = std::string()) : elementName_(elementName) {}
    const std::string& getElementName() const { return elementName_; }

private:
    std::string elementName_;
};

class FormatState : public BaseObject {
public:
    enum variable_scope_t { SCOPE_GLOBAL = 1, SCOPE_LOCAL = 2 };

    // The document store exists from the start; no context is open.
    FormatState();
    ~FormatState() override;

    // Scope 1 the document store, scope 2 the innermost context's; false for
    // another scope and for scope 2 while no context is open.
    bool getVariables(int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const;
    // Scope 2: the store of the context around the innermost one (the
    // document store is no context's); false when there is none.
    bool getParentVariables(int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const;

    // A new innermost context, its store falling back to the current one (or
    // to the document store); returns its id (1, 2, ... in order of opening).
    unsigned openContext();
    // Closes the innermost context; nothing when none is open.
    void closeContext();
    std::size_t getContextDepth() const { return contexts_.size(); }

    void registerService(const std::string& name, BaseObject* service);
    void removeService(const std::string& name);
    // Null when no service has that name.
    BaseObject* getService(const std::string& name) const;

private:
    BaseIntrusivePtr<FormatStateVariables> global_;
    std::vector<BaseIntrusivePtr<FormatStateVariables>> contexts_;
    std::map<std::string, BaseIntrusivePtr<BaseObject>> services_;
    unsigned nextContextId_ = 1;
};

// Names of the variables the framework and the print classes share.
const std::string& getKAVOPRINT2_CONTEXT_PRINT_MODE();  // print mode: 0 unknown, 1 preview, 2 live, 3 debug
const std::string& getContext_KEY_LETZTER_SB();         // the Sachbereich printed last
const std::string& getPrintOutput_VAR_FIELD_SBKEY();
const std::string& getPrintOutput_VAR_FIELD_SB();
const std::string& getPrintOutput_VAR_FIELD_VALUE();
const std::string& getPrintOutput_VAR_FIELD_KZ();
const std::string& getPrintOutput_VAR_FIELD_KZVALUE();

// The pieces of a list text between the separators, each without blanks
// around it; the empty text gives no piece.
std::vector<std::string> PrintUtil_splitStringX(const std::string& text, const std::string& separator);

}  // namespace kavo::print2
