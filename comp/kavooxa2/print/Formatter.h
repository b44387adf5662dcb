// The field formatters: each turns a data field's stored value into the text
// printed on the form and into the Kennzahl value the template prints beside
// the Kennzahl. FormatterRegistry::instance() maps the format names of the
// rule set ("Zahl", "Datum", "Steuernummer", ...) to one shared formatter
// each; a name it does not know is printed as text with a level-4 line.
//
//   "Zahl", 2 decimals:  "1234.50" -> "1.234,50"   "7" -> "0,07"   "-5" -> "-0,05"
//   "ha/a/m":            "123" -> "0/01/23"
//   "TT.MM." date:       "24.12." with period "2018" -> "24.12.2018", Kennzahl value "2412"
//
// A value the conversion cannot take (an empty number with other than two
// decimals, a "JJJJMMTT" date shorter than six characters) prints as it is.
// Formatters are stateless and shared; the registry is built once per
// process (thread-safe first use) and only read afterwards.
#pragma once

#include <map>
#include <string>

#include "kavoapi/IPrintDaten.h"
#include "print2/BaseObject.h"
#include "print2/DataField.h"
#include "print2/FormatState.h"

namespace kavo::print2::businesslogic::formatter {

// The input of one formatter call; it owns nothing.
class FieldContext {
public:
    explicit FieldContext(DataField* field) : field_(field) {}
    virtual ~FieldContext();

    DataField* getDataField() const { return field_; }
    FormatState* getFormatState() const { return state_; }
    void setFormatState(FormatState* state) { state_ = state; }
    const std::string& getVeranlagungszeitraum() const { return veranlagungszeitraum_; }
    void setVeranlagungszeitraum(const std::string& text) { veranlagungszeitraum_ = text; }
    kavo::plugin2::iface::IPrintDaten* getPrintDaten() const { return printDaten_; }
    void setPrintDaten(kavo::plugin2::iface::IPrintDaten* printDaten) { printDaten_ = printDaten; }

private:
    DataField* field_;
    FormatState* state_ = nullptr;
    std::string veranlagungszeitraum_;
    kavo::plugin2::iface::IPrintDaten* printDaten_ = nullptr;
};

class Formatter : public BaseObject {
public:
    ~Formatter() override;
    // The display text; writes the Kennzahl value through kzValue (when not
    // null) where the format says so and leaves it otherwise.
    virtual std::string format(const FieldContext& context, std::string* kzValue) const = 0;
};

class DefaultFormatter : public Formatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};
class StringFormatter : public DefaultFormatter {};

class ZahlFormatter : public Formatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
    // The cent rule on a number text, its sign kept in front.
    static std::string centRegel(const std::string& text);
};
class GeldMitCentFormatter : public ZahlFormatter {};
class GeldOhneCentFormatter : public ZahlFormatter {};

class JaFormatter : public DefaultFormatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};
class JaNeinFormatter : public JaFormatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};
class DatumFormatter : public DefaultFormatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};
class DatumBereichFormatter : public DatumFormatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};
class VordefiniertFormatter : public DefaultFormatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};
class EnumerationFormatter : public DefaultFormatter {
public:
    std::string format(const FieldContext& context, std::string* kzValue) const override;
};

class FormatterRegistry {
public:
    static FormatterRegistry& instance();
    // Valid for the life of the process.
    const Formatter* getFormatter(const std::string& formatName) const;

private:
    FormatterRegistry();
    BaseIntrusivePtr<Formatter> default_;
    std::map<std::string, BaseIntrusivePtr<Formatter>> formatter_;
};

}  // namespace kavo::print2::businesslogic::formatter
