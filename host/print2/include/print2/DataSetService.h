#pragma once
// The data-set service of one print: the plug-in's print data of the block
// (IPrintDaten, not owned), the data fields built from it in the block's
// order, and the field being printed. The engine registers it in the format
// state under getDataSetServiceName().
//
// findDataField finds the first field whose Kennung is the name, or whose
// Kennung ends with "/" and the name (so a Kennzahl finds its field).

#include <string>
#include <vector>

#include "kavoapi/IPrintDaten.h"
#include "print2/BaseObject.h"
#include "print2/DataField.h"

namespace kavo::print2 {

class DataSetServiceKAVODataImpl : public BaseObject {
public:
    // With print data the fields of every occurrence are built here; null
    // print data give a service without fields.
    explicit DataSetServiceKAVODataImpl(plugin2::iface::IPrintDaten* printDaten);
    ~DataSetServiceKAVODataImpl() override;

    static const std::string& getDataSetServiceName();

    plugin2::iface::IPrintDaten* getPrintDaten() const { return printDaten_; }
    DataField* getCurrentDataField() const { return current_.get(); }
    // The field being printed; its SbKz texts are read anew for this visit.
    void setCurrentDataField(DataField* field) {
        if (field != nullptr) field->beginSbKzVisit();
        current_ = field;
    }
    bool findDataField(const std::string& name, BaseIntrusivePtr<DataField>& field) const;
    const std::vector<BaseIntrusivePtr<DataField>>& getDataFields() const { return fields_; }
    // A field the print data do not hold (for hosts that add their own).
    void addDataField(DataField* field) { fields_.emplace_back(field); }

private:
    plugin2::iface::IPrintDaten* printDaten_;
    std::vector<BaseIntrusivePtr<DataField>> fields_;
    BaseIntrusivePtr<DataField> current_;
};

}  // namespace kavo::print2
