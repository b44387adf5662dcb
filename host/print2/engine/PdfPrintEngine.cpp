#include "PdfPrintEngine.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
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

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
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

// The DOM copied into Elements without recursion, so that neither the copy
// nor the Elements' destruction (recursive, but then within the bound) can
// exhaust the stack; false for a template nested deeper than the bound.
bool uebernimm(const xc::DOMElement& wurzelKnoten, Element& wurzel) {
    struct Offen {
        const xc::DOMElement* knoten;
        Element* element;
        int tiefe;
    };
    std::vector<Offen> stapel{{&wurzelKnoten, &wurzel, 1}};
    while (!stapel.empty()) {
        const Offen offen = stapel.back();
        stapel.pop_back();
        Element& element = *offen.element;
        element.name = ausXerces(offen.knoten->getTagName());
        const xc::DOMNamedNodeMap* attribute = offen.knoten->getAttributes();
        for (XMLSize_t i = 0; attribute != nullptr && i < attribute->getLength(); ++i) {
            const xc::DOMNode* a = attribute->item(i);
            element.attribute[ausXerces(a->getNodeName())] = ausXerces(a->getNodeValue());
        }
        std::vector<const xc::DOMElement*> kinder;
        for (const xc::DOMNode* kind = offen.knoten->getFirstChild(); kind != nullptr; kind = kind->getNextSibling()) {
            if (kind->getNodeType() == xc::DOMNode::ELEMENT_NODE) {
                kinder.push_back(static_cast<const xc::DOMElement*>(kind));
            } else if (kind->getNodeType() == xc::DOMNode::TEXT_NODE ||
                       kind->getNodeType() == xc::DOMNode::CDATA_SECTION_NODE) {
                element.text += ausXerces(kind->getNodeValue());
            }
        }
        if (kinder.empty()) continue;
        if (offen.tiefe >= VORLAGE_MAX_TIEFE) {
            logZeile(4,
                     "Die Druckvorlage ist tiefer als " + std::to_string(VORLAGE_MAX_TIEFE) + " Ebenen verschachtelt");
            return false;
        }
        // Sized once: the children stay where they are while the stack
        // points at them.
        element.kinder.resize(kinder.size());
        for (std::size_t i = kinder.size(); i-- > 0;)
            stapel.push_back({kinder[i], &element.kinder[i], offen.tiefe + 1});
    }
    return true;
}

void initialisiereXerces() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { xc::XMLPlatformUtils::Initialize(); });
}

// The template read without DTDs, external entities or a DOCTYPE; false for
// anything else.
bool leseVorlage(const std::string& text, Element& wurzel) {
    if (text.empty() || text.find("<!DOCTYPE") != std::string::npos) return false;
    initialisiereXerces();
    xc::XercesDOMParser parser;
    parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    xc::SecurityManager sicherheit;
    sicherheit.setEntityExpansionLimit(100);
    parser.setSecurityManager(&sicherheit);
    xc::HandlerBase fehler;
    parser.setErrorHandler(&fehler);
    xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "druckvorlage");
    try {
        parser.parse(quelle);
    } catch (...) {
        return false;
    }
    const xc::DOMDocument* dokument = parser.getDocument();
    if (parser.getErrorCount() != 0 || dokument == nullptr || dokument->getDoctype() != nullptr ||
        dokument->getDocumentElement() == nullptr) {
        return false;
    }
    return uebernimm(*dokument->getDocumentElement(), wurzel) && wurzel.name == "kavoprint";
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
};

Glyphenzeile glyphenzeile(Layout layout) {
    Glyphenzeile z;
    PangoLayoutLine* zeile = pango_layout_get_line_readonly(layout.get(), 0);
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
    std::unordered_map<std::string, Glyphenzeile> zeilen;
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

    // --- the lines -------------------------------------------------------------
    struct Stueck {
        std::uint32_t text;
        std::uint16_t schrift;
        float x;
    };
    // One line across the page; `mitNaechster` keeps it on the page of the
    // line after it.
    struct Reihe {
        float hoehe;
        float davor;
        bool mitNaechster;
        std::vector<Stueck> stuecke;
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

    struct Gesetzt {
        std::uint32_t text;
        std::uint16_t schrift;
        float x;
        float y;
    };
    std::vector<std::vector<Gesetzt>> seiten_;
    std::vector<Reihe> wartend_;
    // Where the last heading among the waiting rows starts.
    std::size_t ueberschrift_ = KEINE;
    static constexpr std::size_t KEINE = static_cast<std::size_t>(-1);
    bool seiteLeer_ = true;
    float y_ = 0;
    std::string kopf_;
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

std::vector<Druck::Zeile> Druck::umbrechen(const std::string& utf8, std::uint16_t schrift, float breite) {
    std::string schluessel = utf8;
    schluessel += '\0';
    schluessel += std::to_string(schrift) + "/" + std::to_string(breite);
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
            if (teil.size() != static_cast<std::size_t>(zeile->length)) {
                // The blank a line ends at is no part of its width.
                const Layout ohne(neuesLayout(teil, schrift, 0));
                int w = 0;
                pango_layout_get_size(ohne.get(), &w, nullptr);
                weite = static_cast<float>(w) / PANGO_SCALE;
            }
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
    const bool halten = r.mitNaechster;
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
        // Space does not open a page.
        if (r.stuecke.empty() && seiteLeer_) continue;
        y_ -= davor + r.hoehe;
        for (const Stueck& s : r.stuecke) {
            if (!texte_[s.text].empty()) seiten_.back().push_back({s.text, s.schrift, s.x, y_});
        }
        if (!r.stuecke.empty()) seiteLeer_ = false;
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
    const std::vector<Zeile> hinweis =
        umbrechen(druckbar(variable("export.druckmodus.hinweis")), hinweisSchrift, (RECHTS - RAND) / 2);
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
    if (kopf_.empty()) return;
    const std::uint16_t s = schrift(true, 9);
    for (const Zeile& z : umbrechen(druckbar(kopf_ + " (Fortsetzung)"), s, RECHTS - RAND)) {
        y_ -= 12;
        seiten_.back().push_back({z.text, s, RAND, y_});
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
    global->setIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), options != nullptr && options->isVorschau() ? 1 : 2);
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
        } else if (k.name == "formular") {
            setze();
            block = false;
            formular(k);
        }
    }
    setze();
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
    // path a section names twice counts at its first place.
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> orte;
    for (std::size_t a = 0; a < element.kinder.size(); ++a) {
        const Element& k = element.kinder[a];
        if (k.name != "abschnitt") continue;
        std::set<std::string> gesehen;
        for (std::size_t i = 0; i < k.kinder.size(); ++i) {
            if (k.kinder[i].name == "feld" && gesehen.insert(k.kinder[i].attr("pfad")).second) {
                orte[k.kinder[i].attr("pfad")].emplace_back(a, i);
            }
        }
    }
    vorlagen_.push_back(std::make_unique<Vorlage>(element.attr("name")));
    for (const auto& [nummer, felder] : instanzen) {
        std::vector<std::vector<Eintrag>> abschnitte(element.kinder.size());
        for (DataField* feld : felder) {
            const auto ort = orte.find(feld->getKennung());
            if (ort == orte.end()) continue;
            for (const auto& [a, i] : ort->second) {
                const Element& abschnittElement = element.kinder[a];
                abschnitte[a].push_back(
                    {feld->getUntersachbereich(), feld->getIndices().back(), i, &abschnittElement.kinder[i], feld});
            }
        }
        setze();
        neueSeite();
        kopf_ = element.attr("titel");
        state_->openContext();
        const BaseIntrusivePtr<Instanz> instanz(new Instanz(vorlagen_.back().get()));
        for (const auto& a : attendants_)
            a->beginTemplateInstance(state_.get(), instanz.get(), static_cast<int>(nummer));
        std::string titel = element.attr("titel");
        if (instanzen.size() > 1 || nummer > 1)
            titel += " - " + element.attr("instanztext", "Nr.") + " " + std::to_string(nummer);
        textZeilen(titel, true, 13, RAND, RECHTS - RAND, 0, true);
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
        kopf_.clear();
    }
}

void Druck::abschnitt(const Element& element, std::vector<Eintrag>& eintraege) {
    // The section's fields present in this form instance, by sub-area, row
    // and their place in the template.
    if (eintraege.empty()) return;
    std::set<long> zeilen;
    for (const Eintrag& e : eintraege) zeilen.insert(e.zeile);
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag& a, const Eintrag& b) {
        if (a.usb != b.usb) return a.usb < b.usb;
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
    int usb = -2;
    long zeile = 1;
    for (const Eintrag& e : eintraege) {
        if (e.usb != usb) {
            usb = e.usb;
            zeile = 1;
            if (usb != -2) {
                for (const auto& a : attendants_) a->beginUntersachbereich(state_.get(), nullptr, usb);
                for (const auto& a : attendants_) a->beginMzi(state_.get(), nullptr, 1);
                // The sub-area's condition is asked about its first field.
                service_->setCurrentDataField(e.feld);
                const bool mitTitel = bedingungErfuellt(element.attr("usbbedingung"), {}, "usbtitel");
                service_->setCurrentDataField(nullptr);
                if (mitTitel) {
                    textZeilen(element.attr("usbtitel", "Unterbereich") + " " + std::to_string(usb), true, 9, RAND + 10,
                               RECHTS - RAND - 10, 3, true);
                }
            }
        }
        if (e.zeile != zeile) {
            zeile = e.zeile;
            for (const auto& a : attendants_) a->beginMzi(state_.get(), nullptr, static_cast<int>(zeile));
        }
        druckeFeld(*e.feldElement, e.feld, zeilen.size() > 1 ? " (Zeile " + std::to_string(e.zeile) + ")" : "", koepfe);
    }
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
            umbrechen(druckbar(feldElement.attr("text") + zeilenText), normal, SPALTE_KZ - RAND - 8);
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
            if (i < label.size()) r.stuecke.push_back({label[i].text, normal, RAND});
            if (i < kz.size()) r.stuecke.push_back({kz[i].text, kzSchrift, SPALTE_KZ});
            if (i < werte.size()) {
                r.stuecke.push_back({werte[i].text, normal, rechtsbuendig ? RECHTS - werte[i].breite : SPALTE_WERT});
            }
            reihe(std::move(r));
        }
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
    if (!typ.empty()) titel += " (" + typ + ")";
    const std::string thema =
        verbinde({variable("steuernummer_oder_ordnungsbegriff_seite1"), variable("export.meta.finanzamtname")}, ", ");
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_TITLE, titel.c_str());
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_SUBJECT, thema.c_str());
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_CREATOR,
                                   ("KAVO-Print " + dreiStellen(PDF_ENGINE_VERSION)).c_str());

    // A line is drawn from a layout of its own text; lines that come again
    // (labels, headings) are laid out once.
    auto& layouts = vorrat_.zeilen;
    std::string schluessel;
    std::vector<cairo_glyph_t> glyphen;
    auto zeige = [&](std::uint32_t text, std::uint16_t s, float x, float y) {
        schluessel = texte_[text];
        schluessel += '\0';
        schluessel += std::to_string(s);
        auto it = layouts.find(schluessel);
        if (it == layouts.end()) {
            if (layouts.size() > VORRAT_TEXTE) layouts.clear();
            it = layouts.emplace(schluessel, glyphenzeile(Layout(neuesLayout(texte_[text], s, 0)))).first;
        }
        const Glyphenzeile& z = it->second;
        if (z.layout) {
            cairo_move_to(cr.get(), x, SEITE_HOEHE - y);
            pango_cairo_show_layout_line(cr.get(), pango_layout_get_line_readonly(z.layout.get(), 0));
            return;
        }
        if (z.glyphen.empty()) return;
        glyphen.assign(z.glyphen.begin(), z.glyphen.end());
        for (cairo_glyph_t& g : glyphen) {
            g.x += x;
            g.y += SEITE_HOEHE - y;
        }
        cairo_set_scaled_font(cr.get(), z.font.get());
        cairo_show_text_glyphs(cr.get(), z.text.data(), static_cast<int>(z.text.size()), glyphen.data(),
                               static_cast<int>(glyphen.size()), z.cluster.data(), static_cast<int>(z.cluster.size()),
                               static_cast<cairo_text_cluster_flags_t>(0));
    };
    const std::uint16_t fussSchrift = schrift(false, 7);
    const std::vector<Zeile> version =
        umbrechen(druckbar(variable("export.meta.programmversion")), fussSchrift, RECHTS - RAND - 80);
    const std::vector<Zeile> fuss = umbrechen(druckbar(variable("export.meta.fusstext")), fussSchrift, RECHTS - RAND);
    for (std::size_t i = 0; i < seiten_.size(); ++i) {
        for (const Gesetzt& g : seiten_[i]) zeige(g.text, g.schrift, g.x, g.y);
        cairo_set_line_width(cr.get(), 0.5);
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
        cairo_show_page(cr.get());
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
