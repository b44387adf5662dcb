/*
 * Finds the regular and bold faces of one font family, loads them once per process into a Pango
 * font map of their own, and takes laid-out lines apart into glyphs for cairo. schriften triggers
 * the loading and hands out the shared result; its fehler must be checked before the fonts are
 * used. glyphenzeile yields either glyphs with their clusters or, for lines it cannot take apart,
 * the layout itself. naechstesZeichen decodes UTF-8 and rejects malformed sequences.
 */
#include "Schriften.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <cstring>

namespace kavo::print2::pdf {

namespace {

const char* const SCHRIFTFAMILIE = "Liberation Sans";

// fontconfig answers with the nearest font it has, even of another family, so the match counts
// only if family and weight are the ones asked for. Bold asked and only a regular face found is an
// error. On failure the path is empty and `fehler` is set.
std::string schriftDatei(bool fett, std::string& fehler) {
    FcPattern* muster = FcPatternCreate();
    FcPatternAddString(muster, FC_FAMILY, reinterpret_cast<const FcChar8*>(SCHRIFTFAMILIE));
    FcPatternAddInteger(muster, FC_WEIGHT, fett ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(muster, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, muster, FcMatchPattern);
    FcDefaultSubstitute(muster);
    FcResult ergebnis = FcResultNoMatch;
    FcPattern* treffer = FcFontMatch(nullptr, muster, &ergebnis);
    FcPatternDestroy(muster);
    std::string datei;
    FcChar8* familie = nullptr;
    FcChar8* pfad = nullptr;
    int gewicht = 0;
    if (treffer != nullptr && FcPatternGetString(treffer, FC_FAMILY, 0, &familie) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(familie), SCHRIFTFAMILIE) == 0 &&
        FcPatternGetString(treffer, FC_FILE, 0, &pfad) == FcResultMatch &&
        FcPatternGetInteger(treffer, FC_WEIGHT, 0, &gewicht) == FcResultMatch && (gewicht >= FC_WEIGHT_BOLD) == fett) {
        // The path belongs to the matched pattern, so it is copied before the pattern is
        // destroyed.
        datei = reinterpret_cast<const char*>(pfad);
    } else {
        fehler = std::string("Die Schrift ") + SCHRIFTFAMILIE + (fett ? " Bold" : " Regular") +
                 " ist nicht installiert (Paket fonts-liberation2)";
    }
    if (treffer != nullptr) FcPatternDestroy(treffer);
    return datei;
}

}  // namespace

// The size is absolute, so no screen resolution enters into it: 10 becomes 10 * PANGO_SCALE, ten
// units of the drawing surface. The caller frees the description.
PangoFontDescription* neueBeschreibung(bool fett, double groesse) {
    PangoFontDescription* beschreibung = pango_font_description_new();
    pango_font_description_set_family(beschreibung, SCHRIFTFAMILIE);
    pango_font_description_set_weight(beschreibung, fett ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(beschreibung, groesse * PANGO_SCALE);
    return beschreibung;
}

namespace {

void ladeSchriften(Schriften& s) {
    const std::string normal = schriftDatei(false, s.fehler);
    // The bold face is looked up only when the regular one was found, so the first message is
    // kept.
    const std::string fett = s.fehler.empty() ? schriftDatei(true, s.fehler) : std::string();
    if (!s.fehler.empty()) return;
    // This configuration starts empty and gets just the two files, so Pango cannot fall back to
    // another installed font for a missing character.
    FcConfig* eigene = FcConfigCreate();
    if (!FcConfigAppFontAddFile(eigene, reinterpret_cast<const FcChar8*>(normal.c_str())) ||
        !FcConfigAppFontAddFile(eigene, reinterpret_cast<const FcChar8*>(fett.c_str()))) {
        FcConfigDestroy(eigene);
        s.fehler = "Die Schriftdateien " + normal + " und " + fett + " koennen nicht gelesen werden";
        return;
    }
    s.fontmap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.fontmap), eigene);
    // The font map holds its own reference; this gives up only the one from FcConfigCreate.
    FcConfigDestroy(eigene);
    s.kontext = pango_font_map_create_context(s.fontmap);
    // Outlines as the font draws them: the PDF is scaled by its reader, so
    // hinting to a pixel grid would only change the widths.
    cairo_font_options_t* optionen = cairo_font_options_create();
    cairo_font_options_set_hint_style(optionen, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(optionen, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(s.kontext, optionen);
    cairo_font_options_destroy(optionen);
    // Glyphs at the places the font's advances give, not at whole points:
    // at 8 and 9 points rounding makes the letters stand unevenly.
    pango_context_set_round_glyph_positions(s.kontext, FALSE);
    for (const bool f : {false, true}) {
        PangoFontDescription* beschreibung = neueBeschreibung(f, 10);
        (f ? s.fett : s.normal) = pango_font_map_load_font(s.fontmap, s.kontext, beschreibung);
        pango_font_description_free(beschreibung);
    }
    if (s.normal == nullptr || s.fett == nullptr)
        s.fehler = std::string("Die Schrift ") + SCHRIFTFAMILIE + " kann nicht geladen werden";
}

}  // namespace

// A failed load also counts as done: `fehler` stays set for the life of the process and later
// calls do not try again.
const Schriften& schriften() {
    static Schriften s;
    static std::once_flag einmal;
    std::call_once(einmal, [] { ladeSchriften(s); });
    return s;
}

// Not recursive: createPdf holds it for its whole run, so nothing called from there may lock it
// again.
std::mutex& druckSperre() {
    static std::mutex sperre;
    return sperre;
}

// Takes over the layout and reads its first line only. The width is set either way; the layout is
// kept in the result only when the line cannot be given as plain glyphs, and is otherwise released
// on return.
Glyphenzeile glyphenzeile(Layout layout) {
    Glyphenzeile z;
    PangoLayoutLine* zeile = pango_layout_get_line_readonly(layout.get(), 0);
    if (zeile != nullptr) {
        PangoRectangle logisch{};
        pango_layout_line_get_extents(zeile, nullptr, &logisch);
        z.breite = static_cast<float>(logisch.width) / PANGO_SCALE;
    }
    const char* ganz = pango_layout_get_text(layout.get());
    bool einfach = zeile != nullptr;
    double x = 0;
    for (GSList* r = zeile == nullptr ? nullptr : zeile->runs; einfach && r != nullptr; r = r->next) {
        const auto* lauf = static_cast<const PangoGlyphItem*>(r->data);
        const PangoItem* item = lauf->item;
        cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font));
        // The result has room for one font and its clusters run forwards, so a right-to-left run
        // (odd level) or a second font sends the whole line back to its layout.
        if (item->analysis.level % 2 != 0 || font == nullptr || (z.font && z.font.get() != font)) {
            einfach = false;
            break;
        }
        // Pango owns the font it returns; the extra reference is the one z.font gives back.
        if (!z.font) z.font.reset(cairo_scaled_font_reference(font));
        const PangoGlyphString* g = lauf->glyphs;
        for (int i = 0; i < g->num_glyphs; ++i) {
            const PangoGlyphInfo& info = g->glyphs[i];
            // Such glyphs are Pango's own markers, not glyphs of the font. The break leaves only
            // the inner loop; the outer one ends because einfach is false.
            if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || info.glyph == PANGO_GLYPH_EMPTY) {
                einfach = false;
                break;
            }
            // x carries on across runs, while an offset moves just its own glyph. Widths of 5 and
            // 6 units put the second glyph at 5 and the third at 11.
            z.glyphen.push_back({info.glyph, x + static_cast<double>(info.geometry.x_offset) / PANGO_SCALE,
                                 static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
            x += static_cast<double>(info.geometry.width) / PANGO_SCALE;
            // A cluster starts where the glyph's character offset changes.
            if (i == 0 || g->log_clusters[i] != g->log_clusters[i - 1]) {
                // A cluster's byte count is the distance to the next different offset, or to the
                // end of the run for the last one. "äb" is 3 bytes with offsets 0 and 2, giving
                // clusters of 2 and 1 bytes.
                const int naechster = [&] {
                    for (int k = i + 1; k < g->num_glyphs; ++k) {
                        if (g->log_clusters[k] != g->log_clusters[i]) return g->log_clusters[k];
                    }
                    return item->length;
                }();
                z.cluster.push_back({naechster - g->log_clusters[i], 0});
            }
            ++z.cluster.back().num_glyphs;
        }
        z.text.append(ganz + item->offset, static_cast<std::size_t>(item->length));
    }
    // cairo refuses clusters that do not cover the text and the glyphs
    // exactly, and then draws nothing more on the page.
    std::size_t bytes = 0;
    std::size_t glyphen = 0;
    for (const cairo_text_cluster_t& c : z.cluster) {
        bytes += static_cast<std::size_t>(c.num_bytes);
        glyphen += static_cast<std::size_t>(c.num_glyphs);
    }
    einfach = einfach && bytes == z.text.size() && glyphen == z.glyphen.size();
    if (!einfach) {
        z.glyphen.clear();
        z.cluster.clear();
        z.font.reset();
        z.layout = std::move(layout);
    }
    return z;
}

// Decodes the character at i, which must lie inside the text. i moves on by at least one byte even
// on failure, so a loop over the text ends. After false, punkt may hold a partial value and is not
// to be used.
bool naechstesZeichen(const std::string& utf8, std::size_t& i, gunichar& punkt) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::size_t laenge = 1;
    if (c < 0x80) {
        punkt = c;
    } else if ((c & 0xE0) == 0xC0) {
        punkt = c & 0x1F;
        laenge = 2;
    } else if ((c & 0xF0) == 0xE0) {
        punkt = c & 0x0F;
        laenge = 3;
    } else if ((c & 0xF8) == 0xF0) {
        punkt = c & 0x07;
        laenge = 4;
    } else {
        ++i;
        return false;
    }
    // A sequence cut off by the end of the text costs one byte, so what follows is still read: E4
    // 62 fails at E4 and then yields "b".
    if (i + laenge > utf8.size()) {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k < laenge; ++k) {
        const unsigned char f = static_cast<unsigned char>(utf8[i + k]);
        if ((f & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        // Each following byte adds six bits: C3 A4 starts with 3 and becomes 3 * 64 + 0x24 = 0xE4.
        punkt = (punkt << 6) | (f & 0x3F);
    }
    // Smallest code point per length, indexed by that length. It refuses overlong forms: C0 80
    // decodes to 0, below the 0x80 that two bytes require. Surrogates and values above 0x10FFFF
    // fail as well.
    static const unsigned kleinste[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool gueltig = punkt >= kleinste[laenge] && punkt <= 0x10FFFF && (punkt < 0xD800 || punkt > 0xDFFF);
    i += gueltig ? laenge : 1;
    return gueltig;
}

}  // namespace kavo::print2::pdf
