#pragma once
// The fonts and the shaping of the engine: the two faces of Liberation Sans,
// loaded once for the process from a font configuration that holds nothing
// else, and single lines of text shaped into glyphs ready to draw. The
// fonts live until the end of the process; schriften() is safe to call
// from any thread, but what it gives and every Pango call on it are used
// only under druckSperre(). Nothing here throws but std::bad_alloc; a
// missing font is reported in Schriften::fehler.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kavo::print2::pdf {

// The two faces of the family, found by name through the system's
// fontconfig and then served from a configuration that holds nothing else:
// the PDF looks the same whatever else is installed, and no character is
// drawn from another font.
struct Schriften {
    PangoFontMap* fontmap = nullptr;
    PangoContext* kontext = nullptr;
    PangoFont* normal = nullptr;
    PangoFont* fett = nullptr;
    std::string fehler;

    Schriften() = default;
    Schriften(const Schriften&) = delete;
    Schriften& operator=(const Schriften&) = delete;
    ~Schriften() {
        for (void* objekt : {static_cast<void*>(fett), static_cast<void*>(normal), static_cast<void*>(kontext),
                             static_cast<void*>(fontmap)}) {
            if (objekt != nullptr) g_object_unref(objekt);
        }
    }
};

// A new description of the family's regular or bold face at `groesse`
// points; the caller frees it with pango_font_description_free.
PangoFontDescription* neueBeschreibung(bool fett, double groesse);

// Loaded once for the process and kept: fontconfig and Pango take tens of
// milliseconds to set up, a small print takes a few.
const Schriften& schriften();

// Pango's font map and context are not for several threads at once.
std::mutex& druckSperre();

struct GObjektWeg {
    void operator()(void* objekt) const { g_object_unref(objekt); }
};
using Layout = std::unique_ptr<PangoLayout, GObjektWeg>;

// One line of text ready to draw: its glyphs at their places from the
// line's start, with the text and the clusters that tie glyphs to
// characters (so that a reader finds the text). A line Pango shapes in a way
// this does not follow (right to left, glyphs the font lacks) keeps its
// layout and is drawn by Pango.
struct Glyphenzeile {
    struct FontWeg {
        void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
    };
    std::unique_ptr<cairo_scaled_font_t, FontWeg> font;
    std::string text;
    std::vector<cairo_glyph_t> glyphen;
    std::vector<cairo_text_cluster_t> cluster;
    Layout layout;
    // The line's logical width.
    float breite = 0;
};

// The first line of `layout` shaped for drawing; the layout is kept in the
// line only when the line is not drawn from its glyphs.
Glyphenzeile glyphenzeile(Layout layout);

// Decodes one UTF-8 character at `i`; false for a broken sequence.
bool naechstesZeichen(const std::string& utf8, std::size_t& i, gunichar& punkt);

}  // namespace kavo::print2::pdf
