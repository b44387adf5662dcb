/*
 * Turns templates into concrete occurrences at an iteration state, and turns occurrences or text
 * into templates. Resolving maps each level through ebenenIndex and then settles the semantic
 * index, with the template's own taking precedence over the value in the state. Parsing cuts the
 * text from the back, semantic part first, then category, then the levels, and feeds the pieces to
 * a builder. The two parse functions call each other, so a semantic index can itself be a template
 * with a semantic index.
 */
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"

namespace tamrinrules_37_0 {

namespace {

const std::string AKTUELL_TEXT = "e";
const std::string NICHT_GESETZT_TEXT = std::to_string(INDEX_NICHT_GESETZT);
const std::string SEMANTISCH_TEXT = std::to_string(INDEX_SEMANTISCH);
const std::string SEMANTISCHE_EBENE_TEXT = std::to_string(INDEX_SEMANTISCHE_EBENE);

// Maps -6 to -4 and -1 to the index of the state; a fixed 3, or -2, stays as it is. The index of
// the state is handed on unchanged, so a -4 held there comes through as well.
int ebenenIndex(int von, int stateIndex) {
    if (von == INDEX_SEMANTISCHE_EBENE) return INDEX_SEMANTISCH;
    if (von == INDEX_AKTUELL) return stateIndex;
    return von;
}

// The special values must be matched as whole texts first, because their minus sign is also the
// range separator. The current index is written as a letter, not as its number.
IndexInterval parseIntervall(const std::string& text) {
    if (text == AKTUELL_TEXT) return IndexInterval(INDEX_AKTUELL, INDEX_AKTUELL);
    if (text == NICHT_GESETZT_TEXT) return IndexInterval(INDEX_NICHT_GESETZT, INDEX_NICHT_GESETZT);
    if (text == SEMANTISCH_TEXT) return IndexInterval(INDEX_SEMANTISCH, INDEX_SEMANTISCH);
    if (text == SEMANTISCHE_EBENE_TEXT) return IndexInterval(INDEX_SEMANTISCHE_EBENE, INDEX_SEMANTISCHE_EBENE);
    std::vector<std::string> teile;
    split(text, '-', teile);
    // "2-5" gives (2, 5); "3" has a single part, which is both front and back, and gives (3, 3).
    // Text that is not a number raises boost::bad_lexical_cast.
    return IndexInterval(boost::lexical_cast<int>(teile.front()), boost::lexical_cast<int>(teile.back()));
}

}  // namespace

// At the state [1, 4, 7], a template with USB -1 and the levels -1 and 2 resolves to USB 1 and the
// indices [4, 2].
RtInternalIdentifier resolveIdentifier(const RtIdentifierTemplate& vorlage, const IterationState& state) {
    const std::vector<IndexInterval>& intervalle = vorlage.getIndexIntervals();
    std::vector<int> indizes;
    indizes.reserve(intervalle.size());
    bool semantisch = false;
    for (std::size_t i = 0; i < intervalle.size(); ++i) {
        const IndexInterval& intervall = intervalle[i];
        if (intervall.isBereich()) {
            throw std::invalid_argument("Internal error: the method must not be called for repeatable templates!");
        }
        const int index = ebenenIndex(intervall.getVon(), state.getIndex(int(i) + 1));
        // Tests the resolved index, so it catches a level marked -6, a fixed -4 and a -4 taken
        // from the state.
        if (index == INDEX_SEMANTISCH) semantisch = true;
        indizes.push_back(index);
    }
    // Only index levels are tested for a range: a USB interval (1, 3) resolves to 1 without an
    // error.
    const int usb = ebenenIndex(vorlage.getUsbInterval().getVon(), state.getIndex(0));
    SemanticIndexSpec indexSpec;
    const SemanticIndexTemplate* semantik = vorlage.getSemanticIndexTemplate();
    if (semantik != nullptr && semantik->getArt() != 0) indexSpec = semantik->instantiate(state);
    // Comes after the template's own semantic index, so the value in the state fills in only where
    // that one gave none, such as kind 0.
    if (semantisch && indexSpec.isNone()) indexSpec = SemanticIndexSpec(state.getSemantischerWert());
    return RtInternalIdentifier(vorlage.getName(), std::move(indizes), usb, vorlage.getEnumerationCategory(),
                                indexSpec);
}

RtInternalIdentifier createInternalIdentifier(const std::string& name, const IterationState& state) {
    return createInternalIdentifier(name, state, std::string(), SemanticIndexSpec());
}

// Takes all levels from the state instead of a template: [1, 3, -6] gives USB 1 and the indices
// [3, -4] with the semantic value of the state. A semanticIndex passed in replaces that value, but
// the index still becomes -4.
RtInternalIdentifier createInternalIdentifier(const std::string& name, const IterationState& state,
                                              const std::string& enumerationCategory,
                                              const SemanticIndexSpec& semanticIndex) {
    const IndexVektor& ebenen = state.getIndizes();
    std::vector<int> indizes;
    // An empty state has no USB entry to skip, and begin() + 1 would be undefined there.
    if (!ebenen.empty()) indizes.assign(ebenen.begin() + 1, ebenen.end());
    SemanticIndexSpec vorbereitet;
    for (int& index : indizes) {
        if (index == INDEX_SEMANTISCHE_EBENE) {
            index = INDEX_SEMANTISCH;
            vorbereitet = SemanticIndexSpec(state.getSemantischerWert());
            break;
        }
    }
    return RtInternalIdentifier(name, std::move(indizes), state.getIndex(0), enumerationCategory,
                                semanticIndex.isNone() ? vorbereitet : semanticIndex);
}

// A leading "/" marks an absolute path, name kind 2; other names become field names, kind 1. The
// semantic index of the identifier is not carried over.
RtIdentifierTemplate templateFromIdentifier(const RtInternalIdentifier& identifier) {
    RtIdentifierTemplateBuilder builder;
    builder.setName(identifier.getPfad())
        .setIstFeldname(!startsWith(identifier.getPfad(), "/"))
        .setUsb(identifier.getUsb())
        .setEnumerationCategory(identifier.getEnumerationCategory());
    for (int index : identifier.getIndizes()) builder.addIndex(index);
    return builder.build();
}

RtIdentifierTemplate parseRtIdentifierTemplate(const std::string& text) {
    std::string rest = text;
    SemanticIndexTemplate semantic;
    // Cut off before anything else, because the semantic part may hold its own '@' signs, arrow or
    // further '#'. Splitting at the first '#' leaves those to the nested parse.
    const std::string::size_type raute = rest.find('#');
    if (raute != std::string::npos) {
        semantic = parseSemanticIndexTemplate(rest.substr(raute + 1));
        rest.erase(raute);
    }
    std::string kategorie;
    const std::string::size_type pfeil = rest.find(PFAD_PFEIL);
    if (pfeil != std::string::npos) {
        kategorie = rest.substr(pfeil + PFAD_PFEIL.size());
        rest.erase(pfeil);
    }
    // "/a@1@e@2-5" gives the name "/a", USB (1, 1) and the levels (-1, -1) and (2, 5). Name and
    // USB are required; index levels may be missing.
    std::vector<std::string> teile;
    split(trim(rest, " "), '@', teile);
    if (teile.size() < 2) throw std::invalid_argument("Feldvorlage ohne USB-Angabe: <" + text + ">");
    RtIdentifierTemplateBuilder builder;
    builder.setName(teile[0]);
    const IndexInterval usb = parseIntervall(teile[1]);
    builder.setUsbInterval(usb.getVon(), usb.getBis());
    for (std::size_t i = 2; i < teile.size(); ++i) {
        const IndexInterval intervall = parseIntervall(teile[i]);
        builder.addIndexInterval(intervall.getVon(), intervall.getBis());
    }
    builder.setEnumerationCategory(kategorie).setSemanticIndexTemplate(semantic);
    return builder.build();
}

// A '#' with nothing after it gives kind 2 with an empty name, whereas a text without '#' keeps
// kind 0. Unquoted text is parsed as an embedded template, kind 1; the recursion ends because each
// nested text is shorter.
SemanticIndexTemplate parseSemanticIndexTemplate(const std::string& text) {
    if (text.empty()) return SemanticIndexTemplate(SemanticIndexSpec(std::string()));
    if (text[0] == '"') return SemanticIndexTemplate(SemanticIndexSpec(stripFirstAndLast(text)));
    return SemanticIndexTemplate(parseRtIdentifierTemplate(text));
}

}  // namespace tamrinrules_37_0
