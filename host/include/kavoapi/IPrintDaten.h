#pragma once
// The host's view of one data block while it prints it: field identifiers,
// an iterator over the field values, and the print data that the plug-in
// hands to the host's PDF creation.
//
// The plug-in implements all three. Identifiers belong to the data block and
// are never deleted through this interface (it has no destructor slot).
// Iterators made by `createIterator` belong to the caller. The print data
// belong to the plug-in's print run.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kavoapi/IHostServices.h"
#include "kavoapi/INutzdaten.h"
#include "kavoapi/IProcessingOptions.h"

namespace kavo::plugin2::iface {

class IPrintIdentifier {
public:
    virtual const std::string& getName() const = 0;
    virtual const std::vector<long>& getIndices() const = 0;
    // -2 when the occurrence has no sub-area.
    virtual int getUsb() const = 0;
    virtual const std::string& getScope() const = 0;

protected:
    ~IPrintIdentifier() = default;
};

class IPrintDatenIterator {
public:
    virtual ~IPrintDatenIterator() = default;
    virtual bool isValid() const = 0;
    virtual void next() = 0;
    // Only while isValid().
    virtual const IPrintIdentifier* getIdentifier() const = 0;
    virtual std::string getWert() const = 0;
};

class IPrintDaten {
public:
    virtual ~IPrintDaten() = default;

    virtual std::string getWert(const IPrintIdentifier* identifier) const = 0;
    virtual IPrintDatenIterator* createIterator() const = 0;
    virtual std::string getXPath(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getSbKzZweiterText(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getFeldtyp(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getSbKzErsterText(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getOberflaechenwert(const std::string& feldname, const std::string& wert) const = 0;
    virtual std::string getSonderdruck(const IPrintIdentifier* identifier) const = 0;
    virtual std::string getFormat(const IPrintIdentifier* identifier) const = 0;
    virtual int getNachkommastellen(const IPrintIdentifier* identifier) const = 0;
    virtual bool isErsteSeiteFeld(const IPrintIdentifier* identifier) const = 0;
    virtual bool reservedQuery(const IPrintIdentifier* identifier) const = 0;
    virtual bool isFeldnamenEindeutig() const = 0;
    virtual IProcessingOptions* getOptions() const = 0;
    virtual IHostServices* getHostServices() const = 0;
    virtual INutzdatenblock* getNutzdatenblock() const = 0;
    // An iterator from the field's first occurrence to the end of the block;
    // false (and `iterator` unchanged) when that occurrence has no value.
    virtual bool createIteratorAt(const std::string& feldpfad,
                                  boost::shared_ptr<IPrintDatenIterator>& iterator) const = 0;
    virtual bool hasWert(const std::string& feldpfad) const = 0;
    virtual bool getPfadZuFeldname(const std::string& feldname, std::string& pfad) const = 0;
    // Position of the block in the request and number of blocks printed.
    virtual int getIndex() const = 0;
    virtual int getAnzahl() const = 0;
    virtual std::string getPdfDateiname() const = 0;
    virtual void setSbKzUnterdrueckt(bool unterdrueckt) = 0;
};

}  // namespace kavo::plugin2::iface
