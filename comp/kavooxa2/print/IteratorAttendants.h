// The iterator attendants: while the framework walks the template over the
// data of a block, they write what the template's elements and conditions
// read about the field being printed: its formatted value, Kennzahl and
// Sachbereich, the current form, sub-area and row, the spacing before the
// first field of a block, the Sachbereich printed last and (the property
// publisher) every property of the field's data item.
//
// - PropertyPublisherAttendant publishes the properties under their own name
//   (export mode 1, "DURCHREICHEN") or, with the configuration "exportModus"
//   = "MAPPING" in any letter case, under "feld." names (mode 2).
// - BasicIteratorAttendant fills each field's context; formatFieldValue picks
//   the formatter by the field's format name; getRechtsformText and
//   getReligionText translate legal-form and religion keys.
// - ErklIteratorAttendant also records the Sachbereich of each printed field
//   in the document store (the Sachbereich-change condition compares with it).
//
// Missing stores or services are logged and skip what needs them; exceptions
// of a formatter pass to the framework. Attendants keep no state but the
// export mode.
#pragma once

#include <string>

#include "print2/DataSetService.h"
#include "print2/IteratorAttendant.h"

namespace kavo::print2 {

class PropertyPublisherAttendant : public IteratorAttendant {
public:
    PropertyPublisherAttendant() : exportModus_(1) {}
    ~PropertyPublisherAttendant() override;

    void initialize() override;
    void beginDataField(FormatState* state, const FormatContext* context, DataField* field) override;
    virtual bool getPublishedName(const std::string& property, std::string& variable) const;
    int getExportModus() const { return exportModus_; }

private:
    int exportModus_;
};

class BasicIteratorAttendant : public IteratorAttendant {
public:
    using FeldRef = BaseIntrusivePtr<DataField>;

    ~BasicIteratorAttendant() override;

    void beginIteration(FormatState* state, const FormatContext* context) override;
    void beginDataField(FormatState* state, const FormatContext* context, DataField* field) override;
    void beginTemplateInstance(FormatState* state, Instance* instance, int formNumber) override;
    void beginUntersachbereich(FormatState* state, const FormatContext* context, int usb) override;
    void beginMzi(FormatState* state, const FormatContext* context, int mzi) override;

    virtual void formatFieldValue(FormatState* state, const FeldRef& field, std::string& value, std::string& kzValue);
    // "Schlüssel unbekannt" for a key outside the table or no integer.
    virtual std::string getRechtsformText(const FeldRef& field);
    virtual std::string getReligionText(FormatState* state, const FeldRef& field, int year);

protected:
    bool getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceKAVODataImpl>& service) const;
    bool getVariables(FormatState* state, int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const;
    std::string getVeranlagungszeitraum(FormatState* state) const;
    void setzeAbstandVorErstemFeld(const BaseIntrusivePtr<FormatStateVariables>& variables) const;
};

class ErklIteratorAttendant : public BasicIteratorAttendant {
public:
    ~ErklIteratorAttendant() override;
    void endDataField(FormatState* state, const FormatContext* context, DataField* field) override;
};

}  // namespace kavo::print2
