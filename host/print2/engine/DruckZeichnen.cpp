// The drawing of a print: its pages, footers, draft mark, document
// information and outline, into a PDF made in memory.

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "Druck.h"
#include "PdfPrintEngine.h"
#include "Protokoll.h"

namespace kavo::print2::pdf {

namespace {

// The version as a reader's document properties show it: "2.4.0".
std::string dreiStellen(const std::string& version) {
    std::string ergebnis;
    int teile = 0;
    std::istringstream stueck(version);
    for (std::string zahl; teile < 3 && std::getline(stueck, zahl, ',');) {
        const std::size_t anfang = zahl.find_first_not_of(' ');
        ergebnis += (teile++ == 0 ? "" : ".") + (anfang == std::string::npos ? std::string() : zahl.substr(anfang));
    }
    return ergebnis;
}

struct CairoWeg {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* flaeche) const { cairo_surface_destroy(flaeche); }
};

cairo_status_t anhaengen(void* ziel, const unsigned char* daten, unsigned int laenge) {
    static_cast<std::string*>(ziel)->append(reinterpret_cast<const char*>(daten), laenge);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool Druck::zeichne(std::string& pdf) {
    if (seiten_.empty()) neueSeite();
    pdf.clear();
    const std::unique_ptr<cairo_surface_t, CairoWeg> flaeche(
        cairo_pdf_surface_create_for_stream(&anhaengen, &pdf, SEITE_BREITE, SEITE_HOEHE));
    const std::unique_ptr<cairo_t, CairoWeg> cr(cairo_create(flaeche.get()));
    // The document's own title: its first heading, the name of the tax
    // payer and the document type.
    auto verbinde = [](std::initializer_list<std::string> teile, const std::string& zwischen) {
        std::string ergebnis;
        for (const std::string& t : teile) {
            if (t.find_first_not_of(' ') == std::string::npos) continue;
            ergebnis += (ergebnis.empty() ? "" : zwischen) + t;
        }
        return ergebnis;
    };
    const std::string typ = variable("export.dokument.typ");
    const std::string ueberschrift =
        ersteUeberschrift_.empty() ? variable("export.meta.veranlagungszeitraum") : ersteUeberschrift_;
    std::string titel = verbinde({ueberschrift, variable("export.steuernamen")}, " – ");
    // The document type as the template words it; a code alone tells a
    // reader nothing.
    const std::string typText = typ.empty() ? std::string() : variable("dokumenttyp.bezeichnung." + typ);
    if (!typText.empty()) titel += " (" + typText + ")";
    const std::string thema =
        verbinde({variable("steuernummer_oder_ordnungsbegriff_seite1"), variable("export.meta.finanzamtname")}, ", ");
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_TITLE, titel.c_str());
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_SUBJECT, thema.c_str());
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_CREATOR,
                                   ("KAVO-Print " + dreiStellen(PDF_ENGINE_VERSION)).c_str());

    // A line is drawn from a layout of its own text; lines that come again
    // (labels, headings) are laid out once.
    // The lines of a page are gathered by font and drawn in one call per
    // font: cairo's cost is mostly per call, not per glyph.
    struct Sammlung {
        cairo_scaled_font_t* font;
        std::string text;
        std::vector<cairo_glyph_t> glyphen;
        std::vector<cairo_text_cluster_t> cluster;
    };
    std::vector<Sammlung> sammlungen;
    auto zeige = [&](std::uint32_t text, std::uint16_t s, float x, float y) {
        const Glyphenzeile& z = glyphen(text, s);
        if (z.layout) {
            cairo_move_to(cr.get(), x, SEITE_HOEHE - y);
            pango_cairo_show_layout_line(cr.get(), pango_layout_get_line_readonly(z.layout.get(), 0));
            return;
        }
        if (z.glyphen.empty()) return;
        auto it = std::find_if(sammlungen.begin(), sammlungen.end(),
                               [&](const Sammlung& g) { return g.font == z.font.get(); });
        if (it == sammlungen.end()) it = sammlungen.insert(sammlungen.end(), Sammlung{z.font.get(), {}, {}, {}});
        it->text += z.text;
        for (cairo_glyph_t g : z.glyphen) {
            g.x += x;
            g.y += SEITE_HOEHE - y;
            it->glyphen.push_back(g);
        }
        it->cluster.insert(it->cluster.end(), z.cluster.begin(), z.cluster.end());
    };
    auto zeigeGesammelt = [&] {
        for (Sammlung& g : sammlungen) {
            if (g.glyphen.empty()) continue;
            cairo_set_scaled_font(cr.get(), g.font);
            cairo_show_text_glyphs(cr.get(), g.text.data(), static_cast<int>(g.text.size()), g.glyphen.data(),
                                   static_cast<int>(g.glyphen.size()), g.cluster.data(),
                                   static_cast<int>(g.cluster.size()), static_cast<cairo_text_cluster_flags_t>(0));
            g.text.clear();
            g.glyphen.clear();
            g.cluster.clear();
        }
    };
    const std::uint16_t fussSchrift = schrift(false, 7);
    const std::vector<Zeile> version =
        umbrechen(druckbar(variable("export.meta.programmversion")), fussSchrift, RECHTS - RAND - 80);
    const std::vector<Zeile> fuss = umbrechen(druckbar(variable("export.meta.fusstext")), fussSchrift, RECHTS - RAND);
    // A draft says so across every page, in light grey behind the text and
    // as outlines, so that the page's text reads and extracts as it is.
    const Layout entwurf(entwurf_ ? neuesLayout("Entwurf", schrift(true, 110), 0) : nullptr);
    const auto zeichneEntwurf = [&] {
        if (!entwurf) return;
        int w = 0;
        int h = 0;
        pango_layout_get_size(entwurf.get(), &w, &h);
        cairo_save(cr.get());
        cairo_translate(cr.get(), SEITE_BREITE / 2, SEITE_HOEHE / 2);
        cairo_rotate(cr.get(), -std::atan2(SEITE_HOEHE - 2 * UNTEN, SEITE_BREITE - 2 * RAND));
        cairo_move_to(cr.get(), -static_cast<double>(w) / PANGO_SCALE / 2, -static_cast<double>(h) / PANGO_SCALE / 2);
        pango_cairo_layout_path(cr.get(), entwurf.get());
        cairo_set_source_rgb(cr.get(), 0.88, 0.88, 0.88);
        cairo_fill(cr.get());
        cairo_restore(cr.get());
    };
    for (std::size_t i = 0; i < seiten_.size(); ++i) {
        zeichneEntwurf();
        cairo_set_line_width(cr.get(), 0.5);
        for (const Gesetzt& g : seiten_[i]) {
            if (g.text == LINIE) {
                cairo_move_to(cr.get(), g.x, SEITE_HOEHE - g.y);
                cairo_line_to(cr.get(), g.bis, SEITE_HOEHE - g.y);
                cairo_stroke(cr.get());
            } else {
                zeige(g.text, g.schrift, g.x, g.y);
            }
        }
        cairo_move_to(cr.get(), RAND, SEITE_HOEHE - (UNTEN - 14));
        cairo_line_to(cr.get(), RECHTS, SEITE_HOEHE - (UNTEN - 14));
        cairo_stroke(cr.get());
        // Below the line: the program, the host's footer and the page
        // number, as far as the paper goes.
        float y = UNTEN - 26;
        for (const std::vector<Zeile>* zeilen : {&version, &fuss}) {
            for (const Zeile& z : *zeilen) {
                if (y < 8) break;
                zeige(z.text, fussSchrift, RAND, y);
                y -= 9;
            }
        }
        const Zeile nummer =
            umbrechen("Seite " + std::to_string(i + 1) + " von " + std::to_string(seiten_.size()), fussSchrift, 0)
                .front();
        zeige(nummer.text, fussSchrift, RECHTS - nummer.breite, UNTEN - 26);
        zeigeGesammelt();
        cairo_show_page(cr.get());
    }
    // The outline: each form, and beneath it each of its numbered instances.
    int formEintrag = CAIRO_PDF_OUTLINE_ROOT;
    for (const Gliederung& g : gliederung_) {
        const std::string ziel = "page=" + std::to_string(g.seite + 1) + " pos=[" +
                                 std::to_string(static_cast<int>(RAND)) + " " +
                                 std::to_string(static_cast<int>(std::max(0.0f, SEITE_HOEHE - g.y - 4))) + "]";
        const int eintrag = cairo_pdf_surface_add_outline(
            flaeche.get(), g.ebene == 0 ? CAIRO_PDF_OUTLINE_ROOT : formEintrag, druckbar(g.titel).c_str(), ziel.c_str(),
            static_cast<cairo_pdf_outline_flags_t>(0));
        if (g.ebene == 0) formEintrag = eintrag;
    }
    const cairo_status_t gezeichnet = cairo_status(cr.get());
    cairo_surface_finish(flaeche.get());
    const cairo_status_t status = gezeichnet != CAIRO_STATUS_SUCCESS ? gezeichnet : cairo_surface_status(flaeche.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        logZeile(4, std::string("Das PDF kann nicht erzeugt werden: ") + cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace kavo::print2::pdf
