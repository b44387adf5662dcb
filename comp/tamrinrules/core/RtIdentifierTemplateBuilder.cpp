/*
 * Collects the parts of a field template and hands them to the RtIdentifierTemplate constructor on
 * build, which derives the rest. The setters overwrite their part, while the index levels are
 * appended in call order, so only the order of the addIndex calls and the moment of
 * bindCurrentIndex matter. Building copies the parts, so a builder can be changed and built again
 * without touching earlier templates.
 */
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"

#include "tamrinrules/base/IndexKonstanten.h"

namespace tamrinrules_37_0 {

RtIdentifierTemplateBuilder::RtIdentifierTemplateBuilder() : istFeldname_(false), filter_(nullptr) {}

// The semantic-index template starts as kind 0, so a caller who wants that or the filter kept must
// set it again.
RtIdentifierTemplateBuilder::RtIdentifierTemplateBuilder(const RtIdentifierTemplate& vorlage)
    : name_(vorlage.getName()),
      usbInterval_(vorlage.getUsbInterval()),
      indexIntervals_(vorlage.getIndexIntervals()),
      istFeldname_(vorlage.isFeldname()),
      enumerationCategory_(vorlage.getEnumerationCategory()),
      filter_(nullptr) {}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setName(const std::string& name) {
    name_ = name;
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setIstFeldname(bool istFeldname) {
    istFeldname_ = istFeldname;
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setUsb(int usb) {
    usbInterval_ = IndexInterval(usb, usb);
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setUsbInterval(int von, int bis) {
    usbInterval_ = IndexInterval(von, bis);
    return *this;
}

// The first level added is resolved against index 1 of an iteration state, the second against
// index 2, because index 0 is the USB level.
RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::addIndex(int index) {
    indexIntervals_.push_back(IndexInterval(index, index));
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::addIndexInterval(int von, int bis) {
    indexIntervals_.push_back(IndexInterval(von, bis));
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setEnumerationCategory(const std::string& kategorie) {
    enumerationCategory_ = kategorie;
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setSemanticIndexTemplate(
    const SemanticIndexTemplate& semantic) {
    semanticIndexTemplate_ = semantic;
    return *this;
}

// Shares one slot with the other semantic setters, so the last call wins. An index range in
// vorlage is accepted here and raises only when the semantic index is instantiated at a non-empty
// state.
RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setSemanticIndexTemplate(
    const RtIdentifierTemplate& vorlage) {
    semanticIndexTemplate_ = SemanticIndexTemplate(vorlage);
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setSemanticIndexName(const std::string& name) {
    semanticIndexTemplate_ = SemanticIndexTemplate(SemanticIndexSpec(name));
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::setIterationFilter(IterationFilter* filter) {
    filter_ = filter;
    return *this;
}

// Reaches only the levels added so far, and not the USB level. Since von alone is tested, a range
// starting at -1 collapses too: with index 5, the levels (-1, -1), (2, 2), (-1, 3) become (5, 5),
// (2, 2), (5, 5).
RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::bindCurrentIndex(int index) {
    for (IndexInterval& intervall : indexIntervals_) {
        if (intervall.getVon() == INDEX_AKTUELL) intervall = IndexInterval(index, index);
    }
    return *this;
}

RtIdentifierTemplateBuilder& RtIdentifierTemplateBuilder::build(RtIdentifierTemplate& ziel) {
    // The finished temporary is swapped into ziel, so ziel keeps its old value if building throws.
    ziel = build();
    return *this;
}

// Even a fresh builder gives name kind 2 and a non-null semantic-index template of kind 0; it does
// not reproduce the default-constructed template.
RtIdentifierTemplate RtIdentifierTemplateBuilder::build() const {
    return RtIdentifierTemplate(name_, usbInterval_, indexIntervals_, semanticIndexTemplate_, istFeldname_,
                                enumerationCategory_, filter_);
}

}  // namespace tamrinrules_37_0
