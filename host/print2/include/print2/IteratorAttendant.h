#pragma once
// Components the engine notifies while it walks the template over the data:
// the configured attendants of a renderer (XMLConfigComponent carries the
// name and the configuration map the template gives them).
//
// IteratorAttendant's twenty-three notifications do nothing by default; an
// attendant overrides those it needs. The engine calls initialize once after
// the configuration is set, then, in the order of template and data,
// beginIteration/endIteration around the fields of a section, the template
// instance (form) notifications, the sub-area and row (Mzi) notifications,
// and beginDataField/endDataField around every printed field, each in the
// field's own context (FormatState).

#include <string>

#include "print2/BaseObject.h"
#include "print2/DataField.h"
#include "print2/FormatState.h"
#include "print2/SimplyTypedMap.h"

namespace kavo::print2 {

namespace formatting::templates::indexed {

// The named template of a form.
class FormatTemplate {
public:
    explicit FormatTemplate(const std::string& name) : name_(name) {}
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

// One printed instance of a form template.
class FormatTemplateInstanceAbstract : public BaseObject {
public:
    explicit FormatTemplateInstanceAbstract(const FormatTemplate* formTemplate) : template_(formTemplate) {}
    ~FormatTemplateInstanceAbstract() override;
    const FormatTemplate* getTemplate() const { return template_; }

private:
    const FormatTemplate* template_;
};

}  // namespace formatting::templates::indexed

class XMLConfigComponent : public BaseObject {
public:
    ~XMLConfigComponent() override;
    virtual const std::string& getComponentName() const { return name_; }
    virtual void setComponentName(const std::string& name) { name_ = name; }
    virtual const SimplyTypedMap& getConfiguration() const { return configuration_; }
    virtual void setConfiguration(const SimplyTypedMap& configuration) { configuration_ = configuration; }
    virtual bool getConfigurationValue(const std::string& name, std::string& value) const {
        return configuration_.getStringVariable(name, value);
    }
    virtual void setConfigurationValue(const std::string& name, const std::string& value) {
        configuration_.setStringVariable(name, value);
    }

private:
    std::string name_;
    SimplyTypedMap configuration_;
};

class IteratorAttendant : public XMLConfigComponent {
public:
    using Instance = formatting::templates::indexed::FormatTemplateInstanceAbstract;
    ~IteratorAttendant() override;

    virtual void initialize() {}
    virtual void finalize() {}
    virtual void beginIteration(FormatState*, const FormatContext*) {}
    virtual void endIteration(FormatState*, const FormatContext*) {}
    virtual void beginDataField(FormatState*, const FormatContext*, DataField*) {}
    virtual void endDataField(FormatState*, const FormatContext*, DataField*) {}
    virtual void beginPage(FormatState*, const FormatContext*, int) {}
    virtual void endPage(FormatState*, const FormatContext*, int) {}
    virtual void beginSection(FormatState*, const FormatContext*) {}
    virtual void endSection(FormatState*, const FormatContext*) {}
    virtual void beginTemplateInstance(FormatState*, Instance*, int) {}
    virtual void endTemplateInstance(FormatState*, Instance*, int) {}
    virtual void beginUntersachbereich(FormatState*, const FormatContext*, int) {}
    virtual void endUntersachbereich(FormatState*, const FormatContext*, int) {}
    virtual void beginMzi(FormatState*, const FormatContext*, int) {}
    virtual void endMzi(FormatState*, const FormatContext*, int) {}
    virtual void beginRow(FormatState*, const FormatContext*) {}
    virtual void endRow(FormatState*, const FormatContext*) {}
    virtual void beginTextBlock(FormatState*, const FormatContext*) {}
    virtual void endTextBlock(FormatState*, const FormatContext*) {}
    virtual void beginDocument(FormatState*) {}
    virtual void endDocument(FormatState*) {}
    virtual void onError(FormatState*, const std::string&) {}
};

}  // namespace kavo::print2
