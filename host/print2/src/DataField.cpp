/*
 * Turns one entry of the plug-in's print data into a field and an item, an ordered list of named
 * properties that repeats the field's data. createDataField fills both at once except for kennzahl
 * and sachbereich, which leseSbKz fetches later, once. It stores the two texts in the field and
 * then calls the hook sbKzGelesen, through which DataItemDataField copies them into the item.
 * Until then the item shows empty texts for the two.
 */
#include "print2/DataField.h"

#include <sstream>

namespace kavo::print2 {

DataField::~DataField() = default;

// Nothing is fetched here: leseSbKz uses both pointers later, so they must still be valid at that
// read. Without an id the source counts as absent. Setting a source again arms one more read.
void DataField::setSbKzSource(const plugin2::iface::IPrintDaten* daten, const plugin2::iface::IPrintIdentifier* id) {
    sbKzDaten_ = id == nullptr ? nullptr : daten;
    sbKzId_ = id;
    sbKzOffen_ = sbKzDaten_ != nullptr;
}

void DataField::leseSbKz() const {
    if (!sbKzOffen_) return;
    // Cleared before the fetch, so a call that comes back here from the hook returns at once.
    sbKzOffen_ = false;
    sachbereich_ = sbKzDaten_->getSbKzErsterText(sbKzId_);
    kennzahl_ = sbKzDaten_->getSbKzZweiterText(sbKzId_);
    sbKzGelesen(kennzahl_, sachbereich_);
}

// A plain field has no item to keep in step, so the hook does nothing here.
void DataField::sbKzGelesen(const std::string&, const std::string&) const {}

std::string DataField::dump() const {
    std::ostringstream text;
    text << "DataField " << kennung_ << "=" << wert_ << " kz=" << getKennzahl() << " sb=" << getSachbereich()
         << " mzi=" << mzi_ << " usb=" << usb_ << " format=" << feldformat_;
    return text.str();
}

PropertyInfoIterator::~PropertyInfoIterator() = default;
AbstractDataItem::~AbstractDataItem() = default;
DataItemDataField::~DataItemDataField() = default;

// Overwrites the empty texts set by createDataField, so both properties keep their places in the
// item.
void DataItemDataField::sbKzGelesen(const std::string& kennzahl, const std::string& sachbereich) const {
    item_->setProperty(DataItemSetKAVOData2::getPropertyKennzahl(), kennzahl);
    item_->setProperty(DataItemSetKAVOData2::getPropertySachbereich(), sachbereich);
}

// Keeps the properties in the order in which their names were first set: a known name gets its new
// value in place, a new one goes to the end. After setting a, b and a again the order is still a,
// b.
void AbstractDataItem::setProperty(const std::string& name, const boost::any& value) {
    for (auto& eintrag : properties_) {
        if (eintrag.first == name) {
            eintrag.second = value;
            return;
        }
    }
    properties_.emplace_back(name, value);
}

// any_cast matches the exact stored type, so std::string, int and unsigned can be read as text. A
// value of another type, such as a long, gives false and leaves the text unchanged, as an unknown
// name does.
bool AbstractDataItem::getPropertyText(const std::string& name, std::string& text) const {
    for (const auto& eintrag : properties_) {
        if (eintrag.first != name) continue;
        if (const auto* wert = boost::any_cast<std::string>(&eintrag.second)) {
            text = *wert;
        } else if (const auto* zahl = boost::any_cast<int>(&eintrag.second)) {
            text = std::to_string(*zahl);
        } else if (const auto* zahl = boost::any_cast<unsigned>(&eintrag.second)) {
            text = std::to_string(*zahl);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

PropertyInfoIterator* AbstractDataItem::getPropertyInfoIterator() const {
    // Comes from plain new, so the caller has to take the iterator over.
    return new PropertyInfoIterator(properties_);
}

// A function-local static is built on the first call, so the accessors can be used without regard
// to the order of static initialisation, and the reference they return stays valid.
#define KAVO_PRINT2_PROPERTY(funktion, text)              \
    const std::string& DataItemSetKAVOData2::funktion() { \
        static const std::string name(text);              \
        return name;                                      \
    }

KAVO_PRINT2_PROPERTY(getPropertyFeldkennung, "feldkennung")
KAVO_PRINT2_PROPERTY(getPropertyKennzahl, "kennzahl")
KAVO_PRINT2_PROPERTY(getPropertyKennzahl_ignoriert, "kennzahl_ignoriert")
KAVO_PRINT2_PROPERTY(getPropertyLfdnr_vordruck, "lfdnr_vordruck")
KAVO_PRINT2_PROPERTY(getPropertyMzi, "mzi")
KAVO_PRINT2_PROPERTY(getPropertySachbereich, "sachbereich")
KAVO_PRINT2_PROPERTY(getPropertySonderdruck, "sonderdruck")
KAVO_PRINT2_PROPERTY(getPropertyUntersachbereich, "untersachbereich")
KAVO_PRINT2_PROPERTY(getPropertyWert, "wert")
KAVO_PRINT2_PROPERTY(getPropertyWertlaenge, "wertlaenge")
KAVO_PRINT2_PROPERTY(getPropertyFormat, "format")
KAVO_PRINT2_PROPERTY(getPropertyAnzahlnachkommastellen, "anzahlnachkommastellen")
KAVO_PRINT2_PROPERTY(getPropertyIndex, "index")
KAVO_PRINT2_PROPERTY(getPropertyFeldformat, "feldformat")
KAVO_PRINT2_PROPERTY(getPropertyErste_seite_feld, "erste_seite_feld")

#undef KAVO_PRINT2_PROPERTY

BaseIntrusivePtr<DataItemDataField> DataItemSetKAVOData2::createDataField(const plugin2::iface::IPrintDaten& daten,
                                                                          const plugin2::iface::IPrintIdentifier& id,
                                                                          const std::string& wert) {
    const std::vector<long>& indices = id.getIndices();
    BaseIntrusivePtr<AbstractDataItem> item(new AbstractDataItem(id.getName()));
    BaseIntrusivePtr<DataItemDataField> feld(new DataItemDataField(item.get()));
    const std::string feldtyp = daten.getFeldtyp(&id);
    const std::string format = daten.getFormat(&id);
    const int nachkommastellen = daten.getNachkommastellen(&id);
    // The last index becomes mzi and the first lfdnr_vordruck: indices 3 and 7 give mzi 7,
    // lfdnr_vordruck 3, index1 3 and index2 7. Without indices both are 0 and no index property is
    // set.
    const int mzi = indices.empty() ? 0 : static_cast<int>(indices.back());
    feld->setKennung(id.getName());
    feld->setValueText(wert);
    feld->setMzi(mzi);
    feld->setUntersachbereich(id.getUsb());
    feld->setFeldformat(feldtyp);
    feld->setFormat(format);
    feld->setNachkommastellen(nachkommastellen);
    feld->setIndices(indices);

    // The order of these calls is the order of the properties in the item, so moving a call moves
    // its property.
    item->setProperty(getPropertyFeldkennung(), id.getName());
    // Their places in the item's order; the texts come with the first read.
    item->setProperty(getPropertyKennzahl(), std::string());
    item->setProperty(getPropertySachbereich(), std::string());
    item->setProperty(getPropertyLfdnr_vordruck(), static_cast<int>(indices.empty() ? 0 : indices.front()));
    item->setProperty(getPropertyMzi(), mzi);
    // For -2 the item lacks this property altogether, although the field itself has been given the
    // number.
    if (id.getUsb() != -2) item->setProperty(getPropertyUntersachbereich(), id.getUsb());
    item->setProperty(getPropertySonderdruck(), daten.getSonderdruck(&id));
    item->setProperty(getPropertyWert(), wert);
    // Counts bytes, not characters. The cast gives one of the types that getPropertyText can read.
    item->setProperty(getPropertyWertlaenge(), static_cast<unsigned>(wert.size()));
    item->setProperty(getPropertyFormat(), format);
    item->setProperty(getPropertyAnzahlnachkommastellen(), nachkommastellen);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The numbering of the names starts at 1, and the long is narrowed to int so that
        // getPropertyText can read it.
        item->setProperty(getPropertyIndex() + std::to_string(i + 1), static_cast<int>(indices[i]));
    }
    item->setProperty(getPropertyFeldformat(), feldtyp);
    item->setProperty(getPropertyErste_seite_feld(), std::string(daten.isErsteSeiteFeld(&id) ? "1" : "0"));
    feld->setSbKzSource(&daten, &id);
    return feld;
}

}  // namespace kavo::print2
