#pragma once
// One print of one block: the template walked with the plug-in's print
// classes over the block's data fields, its texts broken into lines and
// laid onto A4 pages, and the pages drawn into a PDF in memory. A Druck is
// made, run (laufe) and drawn (zeichne) once, under druckSperre(), with the
// fonts of schriften() loaded without fault; it writes no file. Exceptions
// of the print classes pass; everything else it reports by code or false,
// with a log line.
//
// The class is kept in three files by concern: DruckLauf.cpp walks the
// template with the framework (conditions, attendants, fixation, variables),
// DruckSatz.cpp breaks the texts into lines and sets the lines on pages,
// DruckZeichnen.cpp draws the pages and the outline into the PDF.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <pango/pango.h>

#include "Druckvorlage.h"
#include "Schriften.h"
#include "Vorrat.h"
#include "kavoapi/IPrintDaten.h"
#include "print2/BaseObject.h"
#include "print2/DataField.h"
#include "print2/DataSetService.h"
#include "print2/FormatConditionalAssignmentPredicate.h"
#include "print2/FormatFixationExternalClass.h"
#include "print2/FormatState.h"
#include "print2/IteratorAttendant.h"

namespace kavo::print2::pdf {

using Instanz = formatting::templates::indexed::FormatTemplateInstanceAbstract;
using Vorlage = formatting::templates::indexed::FormatTemplate;
using Bedingung = formatting::finder::FormatConditionalAssignmentPredicate;

// The page in points, from the lower left corner.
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

}  // namespace kavo::print2::pdf
