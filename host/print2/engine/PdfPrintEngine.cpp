#include "PdfPrintEngine.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "kavoapi/HostFactory.h"
#include "print2/DataSetService.h"
#include "print2/FormatConditionalAssignmentPredicate.h"
#include "print2/FormatFixationExternalClass.h"
#include "print2/IteratorAttendant.h"
#include "standin/SafeFileWriter.h"

namespace kavo::print2 {

const char* const PDF_ENGINE_VERSION = "2, 4, 0, 0";

namespace {

namespace xc = XERCES_CPP_NAMESPACE;
using Instanz = formatting::templates::indexed::FormatTemplateInstanceAbstract;
using Vorlage = formatting::templates::indexed::FormatTemplate;
using Bedingung = formatting::finder::FormatConditionalAssignmentPredicate;

void logZeile(int level, const std::string& text) {
    const auto factory = plugin2::iface::getFactoryFunc<plugin2::iface::FACTORY_LOGGER>();
    plugin2::iface::IHostLogger* logger = factory == nullptr ? nullptr : factory();
    if (logger != nullptr) logger->log(level, "kavoprint: " + text);
}

// ---------------------------------------------------------------- the template

// One element of the template, with its attributes, text and children.
struct Element {
    std::string name;
    std::map<std::string, std::string> attribute;
    std::string text;
    std::vector<Element> kinder;

    std::string attr(const std::string& key, const std::string& vorgabe = std::string()) const {
        const auto it = attribute.find(key);
        return it == attribute.end() ? vorgabe : it->second;
    }
};

std::string ausXerces(const XMLCh* text) {
    if (text == nullptr) return std::string();
    char* utf8 = reinterpret_cast<char*>(xc::TranscodeToStr(text, "UTF-8").adopt());
    std::string ergebnis(utf8 == nullptr ? "" : utf8);
    xc::XMLString::release(&utf8);
    return ergebnis;
}

// Builds the Elements while the parser reads, and stops it at the first
// element nested deeper than the bound: a hostile template costs no more
// than its first levels.
class VorlagenLeser : public xc::DefaultHandler {
public:
    struct ZuTief {};
    struct Fehler {};

    explicit VorlagenLeser(Element& wurzel) : wurzel_(wurzel) {}

    void startElement(const XMLCh*, const XMLCh*, const XMLCh* name, const xc::Attributes& attribute) override {
        if (offen_.size() >= static_cast<std::size_t>(VORLAGE_MAX_TIEFE)) throw ZuTief{};
        Element* element = &wurzel_;
        if (!offen_.empty()) {
            // Only the innermost open element grows: the open ones above it
            // stay where they are.
            offen_.back()->kinder.emplace_back();
            element = &offen_.back()->kinder.back();
        } else if (begonnen_) {
            throw Fehler{};
        }
        begonnen_ = true;
        element->name = ausXerces(name);
        for (XMLSize_t i = 0; i < attribute.getLength(); ++i)
            element->attribute[ausXerces(attribute.getQName(i))] = ausXerces(attribute.getValue(i));
        offen_.push_back(element);
    }
    void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override {
        if (!offen_.empty()) offen_.pop_back();
    }
    void characters(const XMLCh* text, const XMLSize_t laenge) override {
        if (offen_.empty() || laenge == 0) return;
        xc::TranscodeToStr utf8(text, laenge, "UTF-8");
        offen_.back()->text.append(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    }
    void startDTD(const XMLCh*, const XMLCh*, const XMLCh*) override { throw Fehler{}; }
    void error(const xc::SAXParseException&) override { throw Fehler{}; }
    void fatalError(const xc::SAXParseException&) override { throw Fehler{}; }

private:
    Element& wurzel_;
    std::vector<Element*> offen_;
    bool begonnen_ = false;
};

void initialisiereXerces() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { xc::XMLPlatformUtils::Initialize(); });
}

// The template read without DTDs, external entities or a DOCTYPE; false for
// anything else.
bool leseVorlage(const std::string& text, Element& wurzel) {
    if (text.empty() || text.find("<!DOCTYPE") != std::string::npos) return false;
    initialisiereXerces();
    const std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
    parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
    parser->setFeature(xc::XMLUni::fgXercesSchema, false);
    parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    parser->setFeature(xc::XMLUni::fgXercesSkipDTDValidation, true);
    parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    xc::SecurityManager sicherheit;
    sicherheit.setEntityExpansionLimit(100);
    parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
    VorlagenLeser leser(wurzel);
    parser->setContentHandler(&leser);
    parser->setLexicalHandler(&leser);
    parser->setErrorHandler(&leser);
    xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "druckvorlage");
    try {
        parser->parse(quelle);
    } catch (const VorlagenLeser::ZuTief&) {
        logZeile(4, "Die Druckvorlage ist tiefer als " + std::to_string(VORLAGE_MAX_TIEFE) + " Ebenen verschachtelt");
        return false;
    } catch (...) {
        return false;
    }
    return wurzel.name == "kavoprint";
}

const Element* kind(const Element& element, const std::string& name, const std::string& attr = "",
                    const std::string& wert = "") {
    for (const Element& k : element.kinder) {
        if (k.name == name && (attr.empty() || k.attr(attr) == wert)) return &k;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the fonts

const char* const SCHRIFTFAMILIE = "Liberation Sans";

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
        datei = reinterpret_cast<const char*>(pfad);
    } else {
        fehler = std::string("Die Schrift ") + SCHRIFTFAMILIE + (fett ? " Bold" : " Regular") +
                 " ist nicht installiert (Paket fonts-liberation2)";
    }
    if (treffer != nullptr) FcPatternDestroy(treffer);
    return datei;
}

PangoFontDescription* neueBeschreibung(bool fett, double groesse) {
    PangoFontDescription* beschreibung = pango_font_description_new();
    pango_font_description_set_family(beschreibung, SCHRIFTFAMILIE);
    pango_font_description_set_weight(beschreibung, fett ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(beschreibung, groesse * PANGO_SCALE);
    return beschreibung;
}

void ladeSchriften(Schriften& s) {
    const std::string normal = schriftDatei(false, s.fehler);
    const std::string fett = s.fehler.empty() ? schriftDatei(true, s.fehler) : std::string();
    if (!s.fehler.empty()) return;
    FcConfig* eigene = FcConfigCreate();
    if (!FcConfigAppFontAddFile(eigene, reinterpret_cast<const FcChar8*>(normal.c_str())) ||
        !FcConfigAppFontAddFile(eigene, reinterpret_cast<const FcChar8*>(fett.c_str()))) {
        FcConfigDestroy(eigene);
        s.fehler = "Die Schriftdateien " + normal + " und " + fett + " koennen nicht gelesen werden";
        return;
    }
    s.fontmap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.fontmap), eigene);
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

// Loaded once for the process and kept: fontconfig and Pango take tens of
// milliseconds to set up, a small print takes a few.
const Schriften& schriften() {
    static Schriften s;
    static std::once_flag einmal;
    std::call_once(einmal, [] { ladeSchriften(s); });
    return s;
}

// Pango's font map and context are not for several threads at once.
std::mutex& druckSperre() {
    static std::mutex sperre;
    return sperre;
}

// ---------------------------------------------------------------- the page

constexpr float SEITE_BREITE = 595.0f;
constexpr float SEITE_HOEHE = 842.0f;
constexpr float RAND = 50.0f;
constexpr float UNTEN = 60.0f;
constexpr float SPALTE_NR = RAND;
constexpr float SPALTE_TEXT = RAND + 22.0f;
constexpr float SPALTE_KZ = 340.0f;
constexpr float SPALTE_WERT = 385.0f;
constexpr float RECHTS = SEITE_BREITE - RAND;
constexpr float ZEILE_FELD = 11.0f;
constexpr float KOPF_HOEHE = 18.0f;

// The font size of a text element: 9 unless the template gives a readable
// size between 4 and 40.
float schriftgroesse(const Element& element) {
    const float groesse = static_cast<float>(std::atof(element.attr("groesse", "9").c_str()));
    return groesse >= 4.0f && groesse <= 40.0f ? groesse : 9.0f;
}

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

struct GObjektWeg {
    void operator()(void* objekt) const { g_object_unref(objekt); }
};
using Layout = std::unique_ptr<PangoLayout, GObjektWeg>;

struct CairoWeg {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* flaeche) const { cairo_surface_destroy(flaeche); }
};

cairo_status_t anhaengen(void* ziel, const unsigned char* daten, unsigned int laenge) {
    static_cast<std::string*>(ziel)->append(reinterpret_cast<const char*>(daten), laenge);
    return CAIRO_STATUS_SUCCESS;
}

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
        if (item->analysis.level % 2 != 0 || font == nullptr || (z.font && z.font.get() != font)) {
            einfach = false;
            break;
        }
        if (!z.font) z.font.reset(cairo_scaled_font_reference(font));
        const PangoGlyphString* g = lauf->glyphs;
        for (int i = 0; i < g->num_glyphs; ++i) {
            const PangoGlyphInfo& info = g->glyphs[i];
            if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || info.glyph == PANGO_GLYPH_EMPTY) {
                einfach = false;
                break;
            }
            z.glyphen.push_back({info.glyph, x + static_cast<double>(info.geometry.x_offset) / PANGO_SCALE,
                                 static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
            x += static_cast<double>(info.geometry.width) / PANGO_SCALE;
            // A cluster starts where the glyph's character offset changes.
            if (i == 0 || g->log_clusters[i] != g->log_clusters[i - 1]) {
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

Vorrat& vorrat() {
    static Vorrat v;
    return v;
}

// Decodes one UTF-8 character at `i`; false for a broken sequence.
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
        punkt = (punkt << 6) | (f & 0x3F);
    }
    static const unsigned kleinste[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool gueltig = punkt >= kleinste[laenge] && punkt <= 0x10FFFF && (punkt < 0xD800 || punkt > 0xDFFF);
    i += gueltig ? laenge : 1;
    return gueltig;
}

// One print of one block. The template is walked once: texts are broken
// into lines and the lines laid onto pages (a heading waits for the line
// after it); the pages are drawn at the end, when their number is known.
class Druck {
public:
    Druck(plugin2::iface::IPrintDaten* daten, ObjectFactory* factory, const Schriften& schriften)
        : daten_(daten), factory_(factory), schriften_(schriften), vorrat_(vorrat()) {}
    Druck(const Druck&) = delete;
    Druck& operator=(const Druck&) = delete;

    int laufe(const Element& wurzel, const std::string& konfiguration);
    // The finished PDF; false, with a log line, when cairo failed.
    bool zeichne(std::string& pdf);

private:
    // --- the framework side ---------------------------------------------------
    bool bereite(const Element& wurzel, const std::string& konfiguration, int& rc);
    BaseIntrusivePtr<FormatStateVariables> lokal() const {
        BaseIntrusivePtr<FormatStateVariables> v;
        if (!state_->getVariables(FormatState::SCOPE_LOCAL, v)) state_->getVariables(FormatState::SCOPE_GLOBAL, v);
        return v;
    }
    std::string variable(const std::string& name) const {
        std::string wert;
        lokal()->getStringVariable(name, wert);
        return wert;
    }
    std::string ersetzeVariablen(const std::string& text) const;
    // True when the element names no condition or its condition holds.
    bool bedingungErfuellt(const Element& element);
    // True when `klasse` is empty or the condition of that class holds.
    bool bedingungErfuellt(const std::string& klasse, const std::map<std::string, std::string>& parameter,
                           const std::string& kontext);

    // The data fields of the block by form (the first step of the Kennung)
    // and form instance (the first index), in the block's order: made once,
    // so that a form or a section looks only at its own fields.
    using Instanzen = std::map<long, std::vector<DataField*>>;
    void gruppiereFelder();

    // A section's fields of one form instance, with the place of their
    // `feld` element in the section.
    struct Eintrag {
        int usb;
        long zeile;
        // The first place in the section of the field's line on the form:
        // the rows of a repeated group stay at their line.
        std::size_t rang;
        std::size_t position;
        const Element* feldElement;
        DataField* feld;
    };
    void dokument(const Element& element);
    void formular(const Element& element);
    void abschnitt(const Element& element, std::vector<Eintrag>& eintraege);
    // `koepfe`: the section's headings that may stand before a field.
    void druckeFeld(const Element& feldElement, DataField* feld, const std::string& zeilenText,
                    const std::vector<const Element*>& koepfe);
    // The signature: room to sign above a line, the texts beneath it.
    void unterschrift(const Element& element, bool block);

    // --- the lines -------------------------------------------------------------
    // A text, or with the text LINIE a rule from x to `bis`.
    struct Stueck {
        std::uint32_t text;
        std::uint16_t schrift;
        float x;
        float bis = 0;
    };
    static constexpr std::uint32_t LINIE = static_cast<std::uint32_t>(-1);
    static constexpr std::uint32_t KEIN_TEXT = static_cast<std::uint32_t>(-2);
    static constexpr std::uint32_t UNVERAENDERT = static_cast<std::uint32_t>(-3);
    // One line across the page; `mitNaechster` keeps it on the page of the
    // line after it. Once it is placed, `koepfe` (unless UNVERAENDERT) are
    // the headings a page break repeats with "(Fortsetzung)": the form's,
    // the form instance's and the sub-area's (KEIN_TEXT ends one), and the outline
    // entries [gliederung, gliederungBis) point at it. A `trenner` is left
    // out at the top of a page.
    struct Reihe {
        float hoehe;
        float davor;
        bool mitNaechster;
        std::vector<Stueck> stuecke;
        std::array<std::uint32_t, 3> koepfe{UNVERAENDERT, UNVERAENDERT, UNVERAENDERT};
        std::size_t gliederung = 0;
        std::size_t gliederungBis = 0;
        bool trenner = false;
    };
    struct Gliederung {
        int ebene;
        std::string titel;
        std::size_t seite;
        float y;
    };
    struct Zeile {
        std::uint32_t text;
        float breite;
    };
    std::uint16_t schrift(bool fett, float groesse);
    std::uint32_t text(const std::string& utf8);
    // The text as the font can draw it: a character it lacks (or a broken
    // UTF-8 sequence) becomes "?", with a log line; control characters but
    // the line break become blanks.
    std::string druckbar(const std::string& utf8);
    // `utf8` (already druckbar) broken into lines no wider than `breite`.
    std::vector<Zeile> umbrechen(const std::string& utf8, std::uint16_t schrift, float breite);
    PangoLayout* neuesLayout(const std::string& utf8, std::uint16_t schrift, float breite);
    // The single line of text `text` (no line break in it) shaped for
    // drawing: shaped once for the print, and taken from the shared store
    // when an earlier print shaped it.
    const Glyphenzeile& glyphen(std::uint32_t text, std::uint16_t schrift);
    // The rows of a text of the template; `halten` keeps every row with the
    // next one (a heading, or a block that stays together).
    void textZeilen(const std::string& utf8, bool fett, float groesse, float x, float maxBreite, float davor,
                    bool halten);
    void leerzeile(float hoehe, bool halten) { reihe({hoehe, 0, halten, {}}); }
    void reihe(Reihe r);
    // Lays the waiting rows onto the pages.
    void setze();
    void neueSeite();
    void seitenumbruch();

    plugin2::iface::IPrintDaten* daten_;
    ObjectFactory* factory_;
    const Schriften& schriften_;
    Vorrat& vorrat_;
    BaseIntrusivePtr<FormatState> state_;
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> service_;
    std::vector<BaseIntrusivePtr<IteratorAttendant>> attendants_;
    BaseIntrusivePtr<FormatFixationExternalClass> fixation_;
    std::vector<std::unique_ptr<Vorlage>> vorlagen_;
    bool gruppiert_ = false;
    std::map<std::string, Instanzen> formularFelder_;

    std::vector<std::string> texte_;
    std::unordered_map<std::string, std::uint32_t> textNummer_;
    std::string schluessel_;
    // The lines shaped for this print, by text and font.
    std::unordered_map<std::uint64_t, std::shared_ptr<const Glyphenzeile>> glyphen_;

    struct Gesetzt {
        std::uint32_t text;
        std::uint16_t schrift;
        float x;
        float y;
        float bis = 0;
    };
    std::vector<std::vector<Gesetzt>> seiten_;
    std::vector<Reihe> wartend_;
    // Where the last heading among the waiting rows starts.
    std::size_t ueberschrift_ = KEINE;
    static constexpr std::size_t KEINE = static_cast<std::size_t>(-1);
    bool seiteLeer_ = true;
    // The rows of a sub-area wait until it ends, so that it is kept on one
    // page when it fits.
    bool blockHalten_ = false;
    float y_ = 0;
    std::array<std::uint32_t, 3> laufend_{KEIN_TEXT, KEIN_TEXT, KEIN_TEXT};
    std::vector<Gliederung> gliederung_;
    bool entwurf_ = false;
    std::string ersteUeberschrift_;
    int fehlendeKlassen_ = 0;
};

std::uint16_t Druck::schrift(bool fett, float groesse) {
    // By half points: a template cannot make more than a few fonts.
    groesse = std::round(groesse * 2) / 2;
    auto& liste = vorrat_.schriften;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (liste[i].first == fett && liste[i].second == groesse) return static_cast<std::uint16_t>(i);
    }
    liste.emplace_back(fett, groesse);
    vorrat_.beschreibungen.push_back(neueBeschreibung(fett, groesse));
    return static_cast<std::uint16_t>(liste.size() - 1);
}

std::uint32_t Druck::text(const std::string& utf8) {
    const auto [it, neu] = textNummer_.emplace(utf8, static_cast<std::uint32_t>(texte_.size()));
    if (neu) texte_.push_back(utf8);
    return it->second;
}

std::string Druck::druckbar(const std::string& utf8) {
    std::string ergebnis;
    ergebnis.reserve(utf8.size());
    int ersetzt = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t anfang = i;
        gunichar punkt = 0;
        if (!naechstesZeichen(utf8, i, punkt)) {
            ergebnis += '?';
            ++ersetzt;
        } else if (punkt >= 0x20 && punkt < 0x7F) {
            ergebnis += static_cast<char>(punkt);
        } else if (punkt == '\n') {
            ergebnis += '\n';
        } else if (punkt < 0x20 || punkt == 0x7F) {
            ergebnis += ' ';
        } else {
            // Both faces have the same characters; the regular one decides.
            auto& bekannt = vorrat_.abgedeckt;
            auto it = bekannt.find(punkt);
            if (it == bekannt.end()) {
                it = bekannt
                         .emplace(punkt, pango_font_has_char(schriften_.normal, punkt) &&
                                             pango_font_has_char(schriften_.fett, punkt))
                         .first;
            }
            if (it->second) {
                ergebnis.append(utf8, anfang, i - anfang);
            } else {
                ergebnis += '?';
                ++ersetzt;
            }
        }
    }
    if (ersetzt > 0) {
        logZeile(3,
                 std::to_string(ersetzt) + " Zeichen ausserhalb der Schriftkodierung werden als ? gedruckt: " + utf8);
    }
    return ergebnis;
}

PangoLayout* Druck::neuesLayout(const std::string& utf8, std::uint16_t schrift, float breite) {
    PangoLayout* layout = pango_layout_new(schriften_.kontext);
    pango_layout_set_font_description(layout, vorrat_.beschreibungen[schrift]);
    if (breite > 0) {
        pango_layout_set_width(layout, static_cast<int>(breite * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

const Glyphenzeile& Druck::glyphen(std::uint32_t text, std::uint16_t schrift) {
    auto& eigene = glyphen_[(static_cast<std::uint64_t>(text) << 16) | schrift];
    if (eigene) return *eigene;
    const std::string& utf8 = texte_[text];
    std::string& schluessel = schluessel_;
    schluessel.assign(utf8);
    schluessel += '\0';
    schluessel += std::to_string(schrift);
    auto& geteilt = vorrat_.zeilen;
    const auto it = geteilt.find(schluessel);
    if (it != geteilt.end()) {
        eigene = it->second;
    } else {
        if (geteilt.size() > VORRAT_TEXTE) geteilt.clear();
        eigene = std::make_shared<const Glyphenzeile>(glyphenzeile(Layout(neuesLayout(utf8, schrift, 0))));
        geteilt.emplace(schluessel, eigene);
    }
    return *eigene;
}

std::vector<Druck::Zeile> Druck::umbrechen(const std::string& utf8, std::uint16_t schrift, float breite) {
    // Most texts fit on one line: shaped once, as they are drawn.
    if (utf8.find('\n') == std::string::npos && (utf8.empty() || utf8.back() != ' ')) {
        const std::uint32_t nummer = text(utf8);
        const float weite = glyphen(nummer, schrift).breite;
        if (breite <= 0 || weite <= breite) return {{nummer, weite}};
    }
    std::string schluessel = utf8;
    schluessel += '\0';
    // The width in 1/64 points: a whole number is cheaper to write than a
    // float.
    schluessel += std::to_string(schrift) + "/" + std::to_string(static_cast<long>(std::lround(breite * 64)));
    if (vorrat_.umbrueche.size() > VORRAT_TEXTE) vorrat_.umbrueche.clear();
    const auto [it, neu] =
        vorrat_.umbrueche.emplace(std::move(schluessel), std::vector<std::pair<std::string, float>>());
    if (neu) {
        const Layout layout(neuesLayout(utf8, schrift, breite));
        for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l != nullptr; l = l->next) {
            auto* zeile = static_cast<PangoLayoutLine*>(l->data);
            std::string teil =
                utf8.substr(static_cast<std::size_t>(zeile->start_index), static_cast<std::size_t>(zeile->length));
            const std::size_t ende = teil.find_last_not_of(" \n");
            teil.erase(ende == std::string::npos ? 0 : ende + 1);
            PangoRectangle logisch{};
            pango_layout_line_get_extents(zeile, nullptr, &logisch);
            float weite = static_cast<float>(logisch.width) / PANGO_SCALE;
            // The blank a line ends at is no part of its width.
            if (teil.size() != static_cast<std::size_t>(zeile->length)) weite = glyphen(text(teil), schrift).breite;
            it->second.emplace_back(std::move(teil), weite);
        }
        if (it->second.empty()) it->second.emplace_back(std::string(), 0.0f);
    }
    std::vector<Zeile> zeilen;
    zeilen.reserve(it->second.size());
    for (const auto& [teil, weite] : it->second) zeilen.push_back({text(teil), weite});
    return zeilen;
}

void Druck::textZeilen(const std::string& utf8, bool fett, float groesse, float x, float maxBreite, float davor,
                       bool halten) {
    const std::uint16_t s = schrift(fett, groesse);
    // A heading that comes to no line leaves the last one where it was.
    if (halten && utf8.find_first_not_of(" \t\r\n") != std::string::npos) ueberschrift_ = wartend_.size();
    std::istringstream absaetze(utf8);
    std::string absatz;
    while (std::getline(absaetze, absatz)) {
        const std::size_t anfang = absatz.find_first_not_of(" \t\r");
        if (anfang == std::string::npos) continue;
        for (const Zeile& z : umbrechen(druckbar(absatz.substr(anfang)), s, maxBreite)) {
            reihe({groesse + 3, davor, halten, {{z.text, s, x}}});
            davor = 0;
        }
    }
}

void Druck::reihe(Reihe r) {
    const bool halten = r.mitNaechster || blockHalten_;
    wartend_.push_back(std::move(r));
    if (!halten) setze();
}

void Druck::setze() {
    if (wartend_.empty()) return;
    if (seiten_.empty()) neueSeite();
    // Rows that hold together go to the next page when they do not fit on
    // this one; more than a page of them runs on from the top of a page.
    float summe = 0;
    for (const Reihe& r : wartend_) summe += r.davor + r.hoehe;
    if (!seiteLeer_ && y_ - summe < UNTEN) seitenumbruch();
    for (const Reihe& r : wartend_) {
        float davor = seiteLeer_ ? 0 : r.davor;
        if (!seiteLeer_ && y_ - davor - r.hoehe < UNTEN) {
            seitenumbruch();
            davor = 0;
        }
        // Space does not open a page, nor does a rule between two parts.
        if ((r.stuecke.empty() || r.trenner) && seiteLeer_) continue;
        y_ -= davor + r.hoehe;
        for (const Stueck& s : r.stuecke) {
            if (s.text == LINIE || !texte_[s.text].empty())
                seiten_.back().push_back({s.text, s.schrift, s.x, y_, s.bis});
        }
        if (!r.stuecke.empty()) seiteLeer_ = false;
        for (std::size_t e = 0; e < laufend_.size(); ++e) {
            if (r.koepfe[e] != UNVERAENDERT) laufend_[e] = r.koepfe[e];
        }
        for (std::size_t g = r.gliederung; g < r.gliederungBis; ++g) {
            gliederung_[g].seite = seiten_.size() - 1;
            gliederung_[g].y = y_ + r.hoehe;
        }
    }
    wartend_.clear();
    ueberschrift_ = KEINE;
}

void Druck::neueSeite() {
    seiten_.emplace_back();
    seiteLeer_ = true;
    y_ = SEITE_HOEHE - RAND;
    const std::uint16_t klein = schrift(false, 8);
    const std::uint16_t hinweisSchrift = schrift(true, 10);
    // The print mode's note and, on every page of a test case, its mark:
    // no page of it passes for a real declaration.
    std::vector<Zeile> hinweis =
        umbrechen(druckbar(variable("export.druckmodus.hinweis")), hinweisSchrift, (RECHTS - RAND) / 2);
    if (variable("export.steuerfall.istTestfall") == "ja") {
        for (const Zeile& z : umbrechen(druckbar("Testfall (Testmerker " + variable("datensatz.testmerker") + ")"),
                                        hinweisSchrift, (RECHTS - RAND) / 2)) {
            hinweis.push_back(z);
        }
    }
    hinweis.erase(
        std::remove_if(hinweis.begin(), hinweis.end(), [&](const Zeile& z) { return texte_[z.text].empty(); }),
        hinweis.end());
    float frei = RECHTS - RAND;
    for (const Zeile& z : hinweis) frei = std::min(frei, RECHTS - RAND - z.breite - 10);
    const std::vector<Zeile> steuernummer =
        umbrechen(druckbar(variable("steuernummer_oder_ordnungsbegriff_seite2ff")), klein, frei);
    float y = y_;
    for (const Zeile& z : steuernummer) {
        seiten_.back().push_back({z.text, klein, RAND, y});
        y -= 10;
    }
    float yh = y_;
    for (const Zeile& z : hinweis) {
        seiten_.back().push_back({z.text, hinweisSchrift, RECHTS - z.breite, yh});
        yh -= 12;
    }
    y_ = std::min(y, yh) + 10 - KOPF_HOEHE;
}

void Druck::seitenumbruch() {
    neueSeite();
    // The form's title, the instance's heading and the sub-area's, each as
    // it stood.
    const float einzug[] = {0, 0, 10};
    for (std::size_t e = 0; e < laufend_.size(); ++e) {
        if (laufend_[e] == KEIN_TEXT) continue;
        const std::uint16_t s = schrift(true, 9);
        for (const Zeile& z : umbrechen(texte_[laufend_[e]] + " (Fortsetzung)", s, RECHTS - RAND - einzug[e])) {
            y_ -= 12;
            seiten_.back().push_back({z.text, s, RAND + einzug[e], y_});
        }
    }
}
std::string Druck::ersetzeVariablen(const std::string& text) const {
    std::string ergebnis;
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = text.find("${", pos);
        const std::size_t ende = start == std::string::npos ? std::string::npos : text.find('}', start);
        if (ende == std::string::npos) {
            ergebnis += text.substr(pos);
            return ergebnis;
        }
        ergebnis += text.substr(pos, start - pos) + variable(text.substr(start + 2, ende - start - 2));
        pos = ende + 1;
    }
}

bool Druck::bedingungErfuellt(const Element& element) {
    std::map<std::string, std::string> parameter;
    for (const auto& a : element.attribute) {
        if (a.first.compare(0, 6, "param.") == 0) parameter[a.first.substr(6)] = a.second;
    }
    return bedingungErfuellt(element.attr("bedingung"), parameter, element.name);
}

bool Druck::bedingungErfuellt(const std::string& klasse, const std::map<std::string, std::string>& parameter,
                              const std::string& kontext) {
    if (klasse.empty()) return true;
    BaseIntrusivePtr<Bedingung> bedingung = factory_->create<Bedingung>(klasse);
    if (!bedingung) {
        logZeile(4, "Bedingung " + klasse + " ist nicht registriert - Element wird nicht gedruckt");
        ++fehlendeKlassen_;
        return false;
    }
    bedingung->setParameters(parameter);
    const FormatContext formatKontext(kontext);
    return bedingung->evaluate(state_.get(), &formatKontext);
}

bool Druck::bereite(const Element& wurzel, const std::string& konfiguration, int& rc) {
    state_ = new FormatState();
    service_ = new DataSetServiceKAVODataImpl(daten_);
    state_->registerService(DataSetServiceKAVODataImpl::getDataSetServiceName(), service_.get());
    BaseIntrusivePtr<FormatStateVariables> global;
    state_->getVariables(FormatState::SCOPE_GLOBAL, global);
    const auto* options = daten_->getOptions();
    entwurf_ = options != nullptr && options->isVorschau();
    global->setIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), entwurf_ ? 1 : 2);
    global->setStringVariable("kavo.betriebsmodus", konfiguration == "server" ? "1" : "2");
    global->setStringVariable("kavo.print.kavoPrintVersion", PDF_ENGINE_VERSION);
    if (const Element* variablen = kind(wurzel, "variablen")) {
        for (const Element& v : variablen->kinder) global->setStringVariable(v.attr("name"), v.attr("wert"));
    }
    const Element* konfig = kind(wurzel, "konfiguration", "name", konfiguration);
    if (konfig == nullptr) {
        logZeile(4, "Die Druckvorlage hat keine Konfiguration " + konfiguration);
        rc = PRINT_RC_VORLAGE_UNGUELTIG;
        return false;
    }
    for (const Element& komponente : konfig->kinder) {
        BaseIntrusivePtr<IteratorAttendant> attendant = factory_->create<IteratorAttendant>(komponente.attr("klasse"));
        if (!attendant) {
            logZeile(4, "Komponente " + komponente.attr("klasse") + " kann nicht erzeugt werden");
            rc = PRINT_RC_KLASSE_UNBEKANNT;
            return false;
        }
        attendant->setComponentName(komponente.attr("klasse"));
        for (const Element& v : komponente.kinder) attendant->setConfigurationValue(v.attr("name"), v.attr("wert"));
        attendant->initialize();
        attendants_.push_back(attendant);
    }
    if (const Element* fixation = kind(wurzel, "fixation")) {
        fixation_ = factory_->create<FormatFixationExternalClass>(fixation->attr("klasse"));
        if (!fixation_) {
            logZeile(4, "Fixierung " + fixation->attr("klasse") + " kann nicht erzeugt werden");
            rc = PRINT_RC_KLASSE_UNBEKANNT;
            return false;
        }
        SimplyTypedMap parameter, exporte;
        for (const Element& v : fixation->kinder) {
            if (v.name == "variable") parameter.setStringVariable(v.attr("name"), v.attr("wert"));
        }
        fixation_->evaluate(state_.get(), {}, &parameter, &exporte);
        // Only what the fixation delivered exists: a condition that asks
        // whether an export is there must see the ones it left out as absent
        // (a text that names one gets the empty text all the same).
        for (const auto& e : exporte.getValues()) global->setStringVariable(e.first, e.second);
    }
    return true;
}

int Druck::laufe(const Element& wurzel, const std::string& konfiguration) {
    int rc = 0;
    if (!bereite(wurzel, konfiguration, rc)) return rc;
    state_->openContext();
    for (const auto& a : attendants_) a->beginDocument(state_.get());
    if (const Element* d = kind(wurzel, "dokument")) dokument(*d);
    for (const auto& a : attendants_) a->endDocument(state_.get());
    state_->closeContext();
    if (fixation_) fixation_->finalize(state_.get());
    setze();
    return 0;
}

void Druck::dokument(const Element& element) {
    // A heading of the document (a bold text) and what follows it up to the
    // next heading, form or page stay on one page when they fit: the
    // signature block is not split from its title or its assurance.
    bool block = false;
    for (const Element& k : element.kinder) {
        if (!bedingungErfuellt(k)) continue;
        if (k.name == "seite") {
            setze();
            block = false;
            neueSeite();
        } else if (k.name == "text") {
            const bool fett = k.attr("fett") == "ja";
            const std::string inhalt = ersetzeVariablen(k.text);
            if (fett && inhalt.find_first_not_of(" \t\r\n") != std::string::npos) {
                setze();
                block = true;
                if (ersteUeberschrift_.empty()) ersteUeberschrift_ = inhalt;
            }
            textZeilen(inhalt, fett, schriftgroesse(k), RAND, RECHTS - RAND, 0, block);
        } else if (k.name == "leerzeile") {
            leerzeile(8, block);
        } else if (k.name == "unterschrift") {
            unterschrift(k, block);
        } else if (k.name == "formular") {
            setze();
            block = false;
            formular(k);
        }
    }
    setze();
}

void Druck::unterschrift(const Element& element, bool block) {
    std::vector<std::pair<const Element*, std::string>> texte;
    for (const Element& k : element.kinder) {
        if (k.name != "text" || !bedingungErfuellt(k)) continue;
        std::string inhalt = ersetzeVariablen(k.text);
        if (inhalt.find_first_not_of(" \t\r\n") != std::string::npos) texte.emplace_back(&k, std::move(inhalt));
    }
    // Nothing to sign (a declaration sent authenticated): no line either.
    if (texte.empty()) return;
    const float platz =
        std::min(120.0f, std::max(0.0f, static_cast<float>(std::atof(element.attr("platz", "43").c_str()))));
    const float breite =
        std::min(RECHTS - RAND, std::max(20.0f, static_cast<float>(std::atof(element.attr("breite", "260").c_str()))));
    // The room is part of the line's height, so that a page top keeps it.
    reihe({platz, 0, block, {{LINIE, 0, RAND, RAND + breite}}});
    for (const auto& [k, inhalt] : texte) textZeilen(inhalt, false, schriftgroesse(*k), RAND, breite, 0, block);
}

void Druck::gruppiereFelder() {
    gruppiert_ = true;
    for (const auto& feld : service_->getDataFields()) {
        const std::string& kennung = feld->getKennung();
        if (kennung.empty() || kennung[0] != '/' || feld->getIndices().empty()) continue;
        const std::size_t ende = kennung.find('/', 1);
        if (ende == std::string::npos) continue;
        formularFelder_[kennung.substr(1, ende - 1)][feld->getIndices().front()].push_back(feld.get());
    }
}

void Druck::formular(const Element& element) {
    if (!gruppiert_) gruppiereFelder();
    const auto formularIt = formularFelder_.find(element.attr("name"));
    if (formularIt == formularFelder_.end()) return;
    const Instanzen& instanzen = formularIt->second;
    // Where each path of the form's sections stands: section and place. A
    // path a section names twice counts at its first place. A field's rank
    // is the first place of its form line in the section.
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> orte;
    std::vector<std::vector<std::size_t>> raenge(element.kinder.size());
    for (std::size_t a = 0; a < element.kinder.size(); ++a) {
        const Element& k = element.kinder[a];
        if (k.name != "abschnitt") continue;
        std::set<std::string> gesehen;
        std::map<std::string, std::size_t> ersteStelle;
        raenge[a].resize(k.kinder.size());
        for (std::size_t i = 0; i < k.kinder.size(); ++i) {
            const std::string zeile = k.kinder[i].attr("zeile");
            raenge[a][i] = zeile.empty() ? i : ersteStelle.emplace(zeile, i).first->second;
            if (k.kinder[i].name == "feld" && gesehen.insert(k.kinder[i].attr("pfad")).second) {
                orte[k.kinder[i].attr("pfad")].emplace_back(a, i);
            }
        }
    }
    vorlagen_.push_back(std::make_unique<Vorlage>(element.attr("name")));
    // A form starts a page.
    setze();
    neueSeite();
    for (const auto& [nummer, felder] : instanzen) {
        std::vector<std::vector<Eintrag>> abschnitte(element.kinder.size());
        for (DataField* feld : felder) {
            const auto ort = orte.find(feld->getKennung());
            if (ort == orte.end()) continue;
            for (const auto& [a, i] : ort->second) {
                const Element& abschnittElement = element.kinder[a];
                abschnitte[a].push_back({feld->getUntersachbereich(), feld->getIndices().back(), raenge[a][i], i,
                                         &abschnittElement.kinder[i], feld});
            }
        }
        state_->openContext();
        const BaseIntrusivePtr<Instanz> instanz(new Instanz(vorlagen_.back().get()));
        for (const auto& a : attendants_)
            a->beginTemplateInstance(state_.get(), instanz.get(), static_cast<int>(nummer));
        // The instances of a form follow one another under the form's
        // title, each under its own heading and apart from the one before by
        // a rule.
        const bool erste = nummer == instanzen.begin()->first;
        if (erste) {
            const std::string titel = element.attr("titel");
            const std::size_t kopfReihe = wartend_.size();
            textZeilen(titel, true, 13, RAND, RECHTS - RAND, 0, true);
            if (kopfReihe < wartend_.size()) {
                Reihe& kopf = wartend_[kopfReihe];
                kopf.koepfe = {text(druckbar(titel)), KEIN_TEXT, KEIN_TEXT};
                kopf.gliederung = gliederung_.size();
                gliederung_.push_back({0, titel, 0, 0});
                kopf.gliederungBis = gliederung_.size();
            }
        }
        if (instanzen.size() > 1 || nummer > 1) {
            if (!erste) {
                Reihe trenner{10, 8, true, {{LINIE, 0, RAND, RECHTS}}};
                trenner.trenner = true;
                reihe(std::move(trenner));
            }
            const std::string titel = element.attr("instanztext", "Nr.") + " " + std::to_string(nummer);
            const std::size_t kopfReihe = wartend_.size();
            textZeilen(titel, true, 11, RAND, RECHTS - RAND, erste ? 2 : 4, true);
            if (kopfReihe < wartend_.size()) {
                Reihe& kopf = wartend_[kopfReihe];
                kopf.koepfe[1] = text(druckbar(titel));
                kopf.koepfe[2] = KEIN_TEXT;
                kopf.gliederung = gliederung_.size();
                gliederung_.push_back({1, titel, 0, 0});
                kopf.gliederungBis = gliederung_.size();
            }
        }
        for (std::size_t a = 0; a < element.kinder.size(); ++a) {
            const Element& k = element.kinder[a];
            if (!bedingungErfuellt(k)) continue;
            if (k.name == "abschnitt") {
                abschnitt(k, abschnitte[a]);
            } else if (k.name == "text") {
                const bool fett = k.attr("fett") == "ja";
                textZeilen(ersetzeVariablen(k.text), fett, schriftgroesse(k), RAND, RECHTS - RAND, fett ? 4 : 0, fett);
            }
        }
        for (const auto& a : attendants_) a->endTemplateInstance(state_.get(), instanz.get(), static_cast<int>(nummer));
        state_->closeContext();
        setze();
        laufend_[1] = KEIN_TEXT;
        laufend_[2] = KEIN_TEXT;
    }
    laufend_ = {KEIN_TEXT, KEIN_TEXT, KEIN_TEXT};
}

void Druck::abschnitt(const Element& element, std::vector<Eintrag>& eintraege) {
    // The section's fields present in this form instance, by sub-area, form
    // line, row and their place in the template.
    if (eintraege.empty()) return;
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag& a, const Eintrag& b) {
        if (a.usb != b.usb) return a.usb < b.usb;
        if (a.rang != b.rang) return a.rang < b.rang;
        if (a.zeile != b.zeile) return a.zeile < b.zeile;
        return a.position < b.position;
    });
    std::vector<const Element*> koepfe;
    for (const Element& k : element.kinder) {
        if (k.name == "kopf") koepfe.push_back(&k);
    }
    state_->openContext();
    textZeilen(element.attr("titel"), true, 10.5f, RAND, RECHTS - RAND, 6, true);
    for (const auto& a : attendants_) a->beginIteration(state_.get(), nullptr);
    // A sub-area goes onto one page when it fits; when it does not, a new
    // page repeats its heading.
    const auto beendeUnterbereich = [&] {
        if (!blockHalten_) return;
        blockHalten_ = false;
        if (wartend_.empty()) {
            laufend_[2] = KEIN_TEXT;
            return;
        }
        wartend_.back().koepfe[2] = KEIN_TEXT;
        wartend_.back().mitNaechster = false;
        setze();
    };
    int usb = -2;
    long zeile = 1;
    for (const Eintrag& e : eintraege) {
        if (e.usb != usb) {
            beendeUnterbereich();
            usb = e.usb;
            zeile = 1;
            if (usb != -2) {
                for (const auto& a : attendants_) a->beginUntersachbereich(state_.get(), nullptr, usb);
                for (const auto& a : attendants_) a->beginMzi(state_.get(), nullptr, 1);
                // The sub-area's condition is asked about its first field.
                service_->setCurrentDataField(e.feld);
                const bool mitTitel = bedingungErfuellt(element.attr("usbbedingung"), {}, "usbtitel");
                service_->setCurrentDataField(nullptr);
                blockHalten_ = true;
                if (mitTitel) {
                    const std::string titel = element.attr("usbtitel", "Unterbereich") + " " + std::to_string(usb);
                    const std::size_t kopfReihe = wartend_.size();
                    textZeilen(titel, true, 9, RAND + 10, RECHTS - RAND - 10, 3, true);
                    if (kopfReihe < wartend_.size()) wartend_[kopfReihe].koepfe[2] = text(druckbar(titel));
                }
            }
        }
        if (e.zeile != zeile) {
            zeile = e.zeile;
            for (const auto& a : attendants_) a->beginMzi(state_.get(), nullptr, static_cast<int>(zeile));
        }
        // Only a field of a repeated group names its row: the others stand
        // once on the form.
        druckeFeld(*e.feldElement, e.feld,
                   e.feldElement->attr("gruppe") == "ja" ? " (Zeile " + std::to_string(e.zeile) + ")" : "", koepfe);
    }
    beendeUnterbereich();
    for (const auto& a : attendants_) a->endIteration(state_.get(), nullptr);
    state_->closeContext();
}

void Druck::druckeFeld(const Element& feldElement, DataField* feld, const std::string& zeilenText,
                       const std::vector<const Element*>& koepfe) {
    state_->openContext();
    service_->setCurrentDataField(feld);
    for (const auto& a : attendants_) a->beginDataField(state_.get(), nullptr, feld);
    if (bedingungErfuellt(feldElement)) {
        // Asked in the field's context, before its visit ends: a condition
        // such as a change of Sachbereich compares the field with the one
        // printed before it.
        const std::size_t blockKopf = ueberschrift_;
        const std::size_t feldKopf = wartend_.size();
        for (const Element* kopf : koepfe) {
            if (bedingungErfuellt(*kopf)) {
                textZeilen(ersetzeVariablen(kopf->text), true, schriftgroesse(*kopf), RAND, RECHTS - RAND, 3, true);
            }
        }
        float platz = 0;
        std::string abstand;
        BaseIntrusivePtr<FormatStateVariables> hier = lokal();
        if (hier->hasOwnVariable("haru.platzDavor") && hier->getStringVariable("haru.platzDavor", abstand)) {
            platz = std::min(20.0f, std::max(0.0f, static_cast<float>(std::atof(abstand.c_str()))));
        }
        // The space the attendants ask for before the first field of a block
        // goes before the block's heading that waits for it, or else before
        // the field's own heading.
        const std::size_t vor = blockKopf < feldKopf ? blockKopf : feldKopf < wartend_.size() ? feldKopf : KEINE;
        if (vor != KEINE) {
            wartend_[vor].davor += platz;
            platz = 0;
        }
        const std::uint16_t normal = schrift(false, 9);
        const std::uint16_t kzSchrift = schrift(true, 8);
        const std::vector<Zeile> label =
            umbrechen(druckbar(feldElement.attr("text") + zeilenText), normal, SPALTE_KZ - SPALTE_TEXT - 8);
        // The field's line on the form, in a narrow column of its own.
        const std::string formzeile = druckbar(feldElement.attr("zeile"));
        const std::vector<Zeile> kz =
            hier->hasOwnVariable(getPrintOutput_VAR_FIELD_KZ())
                ? umbrechen(druckbar(variable(getPrintOutput_VAR_FIELD_KZ())), kzSchrift, SPALTE_WERT - SPALTE_KZ - 5)
                : std::vector<Zeile>();
        const bool rechtsbuendig =
            feld->getFeldformat() == "Zahl" || feld->getFeldformat().compare(0, 9, "GeldBetra") == 0;
        const std::vector<Zeile> werte =
            umbrechen(druckbar(variable(getPrintOutput_VAR_FIELD_VALUE())), normal, RECHTS - SPALTE_WERT);
        const std::size_t anzahl = std::max({label.size(), kz.size(), werte.size()});
        for (std::size_t i = 0; i < anzahl; ++i) {
            Reihe r{ZEILE_FELD, i == 0 ? platz : 0, i + 1 < anzahl, {}};
            if (i == 0 && !formzeile.empty()) r.stuecke.push_back({text(formzeile), schrift(false, 8), SPALTE_NR});
            if (i < label.size()) r.stuecke.push_back({label[i].text, normal, SPALTE_TEXT});
            if (i < kz.size()) r.stuecke.push_back({kz[i].text, kzSchrift, SPALTE_KZ});
            if (i < werte.size()) {
                r.stuecke.push_back({werte[i].text, normal, rechtsbuendig ? RECHTS - werte[i].breite : SPALTE_WERT});
            }
            reihe(std::move(r));
        }
        // The field's rows are queued: a later field's space goes before
        // its own heading, not before this one's.
        ueberschrift_ = KEINE;
    }
    for (const auto& a : attendants_) a->endDataField(state_.get(), nullptr, feld);
    service_->setCurrentDataField(nullptr);
    state_->closeContext();
}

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

}  // namespace

PdfPrintEngine::PdfPrintEngine(const std::string& konfiguration) : konfiguration_(konfiguration) {}
PdfPrintEngine::~PdfPrintEngine() = default;

int PdfPrintEngine::createPdf(plugin2::iface::IProcessingRequest*, plugin2::iface::IPrintDaten* printDaten,
                              ObjectFactory* factory, const std::string& pageDescription, bool, int, int) {
    const std::lock_guard<std::mutex> sperre(druckSperre());
    // The template of the last print is kept as read: a host prints block
    // after block with the same one.
    Vorrat& v = vorrat();
    if (printDaten == nullptr || factory == nullptr || v.vorlage == nullptr || v.vorlageText != pageDescription) {
        auto wurzel = std::make_unique<Element>();
        if (printDaten == nullptr || factory == nullptr || !leseVorlage(pageDescription, *wurzel)) {
            logZeile(4, "Die Druckvorlage ist leer oder kein lesbares XML der Form kavoprint");
            return PRINT_RC_VORLAGE_UNGUELTIG;
        }
        v.vorlage = std::move(wurzel);
        v.vorlageText = pageDescription;
    }
    const Schriften& s = schriften();
    if (!s.fehler.empty()) {
        logZeile(4, s.fehler);
        return PRINT_RC_PDF_FEHLER;
    }
    std::string pdf;
    {
        Druck druck(printDaten, factory, s);
        const int rc = druck.laufe(*v.vorlage, konfiguration_);
        if (rc != 0) return rc;
        if (!druck.zeichne(pdf)) return PRINT_RC_PDF_FEHLER;
    }
    const std::string ziel = printDaten->getPdfDateiname();
    if (ziel.empty()) {
        logZeile(4, "Kein Dateiname fuer das PDF angegeben");
        return PRINT_RC_PDF_FEHLER;
    }
    std::string fehler;
    if (!plugin2::standin::writeFileSafely(ziel, pdf, fehler)) {
        logZeile(4, "PDF " + fehler);
        return PRINT_RC_PDF_FEHLER;
    }
    geschrieben_.push_back(ziel);
    return 0;
}

}  // namespace kavo::print2

#if defined(__SANITIZE_ADDRESS__)
// The fonts are released at the end of the process, but fontconfig keeps the
// character sets of the font files it read in a cache of its own, freed only
// by FcFini, which a library must not call for the whole process. The stacks
// of such allocations end inside fontconfig (it has no frame pointers).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
