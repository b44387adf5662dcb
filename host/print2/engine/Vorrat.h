#pragma once
// The engine's store for the whole process (what it holds: Vorrat below).
// It lives until the end of the process and is not thread-safe: it is
// used only under druckSperre().

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pango/pango.h>

#include "Druckvorlage.h"
#include "Schriften.h"

namespace kavo::print2::pdf {

// What the prints of the process share, used under druckSperre(): the fonts
// by style and size, the characters the font has, the lines a text breaks
// into, the layouts of single lines and the last template read. Labels and
// headings come again in every form instance and every print, values mostly
// do not, so the stores of texts are bounded.
struct Vorrat {
    std::vector<std::pair<bool, float>> schriften;
    std::vector<PangoFontDescription*> beschreibungen;
    std::unordered_map<gunichar, bool> abgedeckt;
    std::unordered_map<std::string, std::vector<std::pair<std::string, float>>> umbrueche;
    std::unordered_map<std::string, std::shared_ptr<const Glyphenzeile>> zeilen;
    std::string vorlageText;
    std::unique_ptr<Element> vorlage;

    Vorrat() = default;
    Vorrat(const Vorrat&) = delete;
    Vorrat& operator=(const Vorrat&) = delete;
    ~Vorrat() {
        for (PangoFontDescription* b : beschreibungen) pango_font_description_free(b);
    }
};
constexpr std::size_t VORRAT_TEXTE = 20000;

// The store of the process.
Vorrat& vorrat();

}  // namespace kavo::print2::pdf
