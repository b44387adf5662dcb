// The print data of one data block: the plug-in's IPrintDaten, which the
// host's print framework and the plug-in's print classes ask for the block's
// values, identifiers and field metadata while the block's PDF is made.
//
// The constructor prepares the block: rows of a container whose metadata
// names an index field move to the position of their index value in the
// index field's enumeration list, and the index field's values become their
// display texts. This rewrites the block's own values. An enumeration list
// whose display list is longer than the value list, or an identifier with
// fewer indices than an index-keyed container on its path needs, throws
// std::out_of_range out of the constructor.
//
// Metadata misses are logged (level 3) and answered with empty texts, 0 or
// false; no query throws on them. After setSbKzUnterdrueckt(true) both SbKz
// texts are empty. Nothing given to the constructor is owned. Not
// synchronised: one print run uses it.
#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kavoapi/IHostServices.h"
#include "kavoapi/IPrintDaten.h"
#include "kavoapi/IProcessingOptions.h"
#include "kavooxa2/OXADaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "tamrinrules/base/ITRValidator.h"

namespace kavo::oxa2 {

class PrintDaten : public kavo::plugin2::iface::IPrintDaten {
public:
    PrintDaten(OXADaten* daten, int index, int anzahl, tamrinrules_37_0::ITRValidator* validator,
               kavo::plugin2::iface::IProcessingOptions* options, const std::string& pdfDateiname,
               kavo::plugin2::iface::IHostServices* hostServices);
    ~PrintDaten() override;

    using Identifier = kavo::plugin2::iface::IPrintIdentifier;

    std::string getWert(const Identifier* identifier) const override;
    kavo::plugin2::iface::IPrintDatenIterator* createIterator() const override;
    std::string getXPath(const Identifier* identifier) const override;
    std::string getSbKzZweiterText(const Identifier* identifier) const override;
    std::string getFeldtyp(const Identifier* identifier) const override;
    std::string getSbKzErsterText(const Identifier* identifier) const override;
    std::string getOberflaechenwert(const std::string& feldname, const std::string& wert) const override;
    std::string getSonderdruck(const Identifier* identifier) const override;
    std::string getFormat(const Identifier* identifier) const override;
    int getNachkommastellen(const Identifier* identifier) const override;
    bool isErsteSeiteFeld(const Identifier* identifier) const override;
    bool reservedQuery(const Identifier* identifier) const override;
    bool isFeldnamenEindeutig() const override;
    kavo::plugin2::iface::IProcessingOptions* getOptions() const override { return options_; }
    kavo::plugin2::iface::IHostServices* getHostServices() const override { return hostServices_; }
    kavo::plugin2::iface::INutzdatenblock* getNutzdatenblock() const override { return daten_; }
    bool createIteratorAt(const std::string& feldpfad,
                          boost::shared_ptr<kavo::plugin2::iface::IPrintDatenIterator>& iterator) const override;
    bool hasWert(const std::string& feldpfad) const override;
    bool getPfadZuFeldname(const std::string& feldname, std::string& pfad) const override;
    int getIndex() const override { return index_; }
    int getAnzahl() const override { return anzahl_; }
    std::string getPdfDateiname() const override { return pdfDateiname_; }
    void setSbKzUnterdrueckt(bool unterdrueckt) override { sbKzUnterdrueckt_ = unterdrueckt; }

    std::string getIdentifierName(const Identifier* identifier) const;
    OXADaten* getDaten() const { return daten_; }
    bool isSbKzUnterdrueckt() const { return sbKzUnterdrueckt_; }
    // The raw index value behind renumbered occurrences.
    const std::map<OXAIdentifier, std::string>& getIndexWerte() const { return indexWerte_; }

private:
    struct ContainerIndexInfo {
        char separator = '/';
        std::string indexFeldPfad;
        int feldTiefe = 0;
        int containerTiefe = 0;
        std::map<std::string, int> positionen;
    };

    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten() const;
    const tamrinrules_37_0::IMetaFeld* sucheFeld(const std::string& name) const;
    // The field of the identifier, or null after the level-3 line.
    const tamrinrules_37_0::IMetaFeld* feldOderLog(const Identifier* identifier) const;
    std::string sbKzText(const Identifier* identifier, bool erster) const;
    OXADaten::Werte::const_iterator ersteBelegung(const std::string& feldpfad) const;

    void buildContainerIndex(std::map<std::string, ContainerIndexInfo>& containerIndex,
                             std::map<std::string, std::map<std::string, std::string>>& oberflaechenwerte) const;
    void collectContainerIndex(const std::string& pfad, std::map<std::string, ContainerIndexInfo>& containerIndex,
                               std::map<std::string, std::map<std::string, std::string>>& oberflaechenwerte) const;
    void renumberRows(const std::map<std::string, ContainerIndexInfo>& containerIndex,
                      const std::map<std::string, std::map<std::string, std::string>>& oberflaechenwerte);

    OXADaten* daten_;
    int index_;
    int anzahl_;
    tamrinrules_37_0::ITRValidator* validator_;
    kavo::plugin2::iface::IProcessingOptions* options_;
    kavo::plugin2::iface::IHostServices* hostServices_;
    std::string pdfDateiname_;
    bool sbKzUnterdrueckt_;
    std::map<OXAIdentifier, std::string> indexWerte_;
};

}  // namespace kavo::oxa2
