#pragma once
// The data the framework prints: one DataField per field occurrence of the
// data block, with the facts the print classes ask about (Kennung, value,
// Kennzahl, Sachbereich, row index Mzi, sub-area, format names).
//
// DataItemDataField is a field built from a data item (AbstractDataItem):
// the item carries the field's properties under the names of
// DataItemSetKAVOData2, which the property publisher hands on to the
// template. DataItemSetKAVOData2::createDataField builds such a field from
// one occurrence of an IPrintDaten: its Sachbereich is the first SbKz text
// and its Kennzahl the second (empty text: none); the Mzi is the last index,
// the sub-area the identifier's (none for -2).
//
// The plug-in's fixation may switch the SbKz texts off (setSbKzUnterdrueckt)
// after the fields exist, so a field built from print data does not read
// them when it is built: it reads them when they are first asked for, and
// again after each visit begins (the data-set service calls
// beginSbKzVisit when a field becomes the current one). The identifier
// belongs to the data block and outlives the print.

#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "kavoapi/IPrintDaten.h"
#include "print2/BaseObject.h"

namespace kavo::print2 {

class DataField : public BaseObject {
public:
    DataField() = default;
    ~DataField() override;

    const std::string& getKennung() const { return kennung_; }
    const std::string& getValueText() const { return wert_; }
    bool hasKennzahl() const { return !getKennzahl().empty(); }
    const std::string& getKennzahl() const {
        leseSbKz();
        return kennzahl_;
    }
    bool hasSachbereich() const { return !getSachbereich().empty(); }
    const std::string& getSachbereich() const {
        leseSbKz();
        return sachbereich_;
    }
    bool hasMzi() const { return mzi_ > 0; }
    int getMzi() const { return mzi_; }
    bool hasUntersachbereich() const { return usb_ != -2; }
    int getUntersachbereich() const { return usb_; }
    // The name of the field's format ("Zahl", "Datum", "Steuernummer", ...).
    const std::string& getFeldformat() const { return feldformat_; }
    // The format text ("ha/a/m", "JJJJ", a date pattern such as "TT.MM.").
    const std::string& getFormat() const { return format_; }
    const std::string& getDatumsformat() const { return format_; }
    int getNachkommastellen() const { return nachkommastellen_; }
    // The occurrence's indices, the form instance first and the row last.
    const std::vector<long>& getIndices() const { return indices_; }
    // The predefined type of the field: its format name.
    const std::string& getVordefiniertesFormat() const { return feldformat_; }
    std::string dump() const override;

    void setKennung(const std::string& text) { kennung_ = text; }
    void setValueText(const std::string& text) { wert_ = text; }
    // For a field without SbKz source (a host's own field).
    void setKennzahl(const std::string& text) { kennzahl_ = text; }
    void setSachbereich(const std::string& text) { sachbereich_ = text; }
    // Kennzahl and Sachbereich from now on come from the SbKz texts of this
    // occurrence of the print data (both not owned).
    void setSbKzSource(const plugin2::iface::IPrintDaten* daten, const plugin2::iface::IPrintIdentifier* id);
    // The texts are read again at the next question.
    void beginSbKzVisit() { sbKzOffen_ = sbKzDaten_ != nullptr; }
    void setMzi(int mzi) { mzi_ = mzi; }
    void setUntersachbereich(int usb) { usb_ = usb; }
    void setFeldformat(const std::string& text) { feldformat_ = text; }
    void setFormat(const std::string& text) { format_ = text; }
    void setNachkommastellen(int stellen) { nachkommastellen_ = stellen; }
    void setIndices(const std::vector<long>& indices) { indices_ = indices; }

protected:
    // Called after each read of the SbKz texts.
    virtual void sbKzGelesen(const std::string& kennzahl, const std::string& sachbereich) const;

private:
    void leseSbKz() const;

    std::string kennung_;
    std::string wert_;
    mutable std::string kennzahl_;
    mutable std::string sachbereich_;
    const plugin2::iface::IPrintDaten* sbKzDaten_ = nullptr;
    const plugin2::iface::IPrintIdentifier* sbKzId_ = nullptr;
    mutable bool sbKzOffen_ = false;
    int mzi_ = 0;
    int usb_ = -2;
    std::string feldformat_;
    std::string format_;
    int nachkommastellen_ = 0;
    std::vector<long> indices_;
};

// Walks the properties of a data item in the order they were set.
class PropertyInfoIterator : public BaseObject {
public:
    explicit PropertyInfoIterator(std::vector<std::pair<std::string, boost::any>> properties)
        : properties_(std::move(properties)) {}
    ~PropertyInfoIterator() override;
    bool hasNext() const { return position_ < properties_.size(); }
    // Only while hasNext().
    std::pair<std::string, boost::any> next() { return properties_[position_++]; }

private:
    std::vector<std::pair<std::string, boost::any>> properties_;
    std::size_t position_ = 0;
};

class AbstractDataItem : public BaseObject {
public:
    explicit AbstractDataItem(const std::string& name) : name_(name) {}
    ~AbstractDataItem() override;

    // The text that names the item in messages (the field's Kennung).
    const std::string& getName() const { return name_; }
    // Replaces a property of the same name in its place.
    void setProperty(const std::string& name, const boost::any& value);
    // A text property as it is, an int or unsigned one as decimal text;
    // false for an absent property or one of another type.
    bool getPropertyText(const std::string& name, std::string& text) const;
    // A new iterator; the caller holds it in a BaseIntrusivePtr.
    PropertyInfoIterator* getPropertyInfoIterator() const;

private:
    std::string name_;
    std::vector<std::pair<std::string, boost::any>> properties_;
};

class DataItemDataField : public DataField {
public:
    explicit DataItemDataField(AbstractDataItem* item) : item_(item) {}
    ~DataItemDataField() override;
    // The item's Kennzahl and Sachbereich properties are those of the field
    // at the time of the call.
    AbstractDataItem* getDataItem() const {
        getKennzahl();
        return item_.get();
    }

protected:
    void sbKzGelesen(const std::string& kennzahl, const std::string& sachbereich) const override;

private:
    BaseIntrusivePtr<AbstractDataItem> item_;
};

// The property names of the data items built from a plug-in's print data.
class DataItemSetKAVOData2 {
public:
    static const std::string& getPropertyFeldkennung();
    static const std::string& getPropertyKennzahl();
    static const std::string& getPropertyKennzahl_ignoriert();
    static const std::string& getPropertyLfdnr_vordruck();
    static const std::string& getPropertyMzi();
    static const std::string& getPropertySachbereich();
    static const std::string& getPropertySonderdruck();
    static const std::string& getPropertyUntersachbereich();
    static const std::string& getPropertyWert();
    static const std::string& getPropertyWertlaenge();
    static const std::string& getPropertyFormat();
    static const std::string& getPropertyAnzahlnachkommastellen();
    // Prefix of the index properties: "index" followed by the position (1, 2, ...).
    static const std::string& getPropertyIndex();
    static const std::string& getPropertyFeldformat();
    static const std::string& getPropertyErste_seite_feld();

    // The field of one occurrence, with its data item.
    static BaseIntrusivePtr<DataItemDataField> createDataField(const plugin2::iface::IPrintDaten& daten,
                                                               const plugin2::iface::IPrintIdentifier& id,
                                                               const std::string& wert);
};

}  // namespace kavo::print2
