// The lines and pages of a print: texts made printable, broken into lines,
// shaped, and the lines set onto pages with their headings.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "Druck.h"
#include "Protokoll.h"

namespace kavo::print2::pdf {

// Returns the font's index in vorrat_.schriften, adding the font on first use. The size is rounded
// before the search, so 9.3 becomes 18.6, then 19, then 9.5 and shares the entry of 9.5.
std::uint16_t Druck::schrift(bool fett, float groesse) {
    // By half points: a template cannot make more than a few fonts.
    groesse = std::round(groesse * 2) / 2;
    auto& liste = vorrat_.schriften;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (liste[i].first == fett && liste[i].second == groesse) return static_cast<std::uint16_t>(i);
    }
    // Both lists must grow together: neuesLayout uses the returned index to look up
    // vorrat_.beschreibungen.
    liste.emplace_back(fett, groesse);
    vorrat_.beschreibungen.push_back(neueBeschreibung(fett, groesse));
    return static_cast<std::uint16_t>(liste.size() - 1);
}

// Gives equal texts one number, which is their index in texte_. The size is read before the push,
// so a new text's number is exactly the place it is about to take.
std::uint32_t Druck::text(const std::string& utf8) {
    const auto [it, neu] = textNummer_.emplace(utf8, static_cast<std::uint32_t>(texte_.size()));
    if (neu) texte_.push_back(utf8);
    return it->second;
}

// Keeps line breaks, because umbrechen breaks at them, and turns other control characters into
// blanks. The loop has no step of its own: naechstesZeichen must move i forward even when it
// fails.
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
            // The answer is remembered per character and holds for both faces, so a text passed
            // here can be set in bold or regular alike.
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

// A width of 0 leaves the layout without a wrapping limit. Otherwise lines break between words,
// and inside a word only when it is too long for a line. The caller owns the layout; both callers
// hand it to a Layout.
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
    // Text number and font share one key: text 3 in font 2 gives 3 * 65536 + 2 = 196610. A first
    // request creates an empty pointer, which the next line tests.
    auto& eigene = glyphen_[(static_cast<std::uint64_t>(text) << 16) | schrift];
    if (eigene) return *eigene;
    const std::string& utf8 = texte_[text];
    std::string& schluessel = schluessel_;
    // The second store is keyed by the text itself, since a number only has meaning within texte_.
    // The zero byte keeps text "a" in font 12 apart from text "a1" in font 2.
    schluessel.assign(utf8);
    schluessel += '\0';
    schluessel += std::to_string(schrift);
    auto& geteilt = vorrat_.zeilen;
    const auto it = geteilt.find(schluessel);
    if (it != geteilt.end()) {
        eigene = it->second;
    } else {
        // Emptying the store does not invalidate lines already handed out: glyphen_ shares their
        // ownership.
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
    // This must come before the emplace, as clearing afterwards would invalidate the iterator used
    // below.
    if (vorrat_.umbrueche.size() > VORRAT_TEXTE) vorrat_.umbrueche.clear();
    const auto [it, neu] =
        vorrat_.umbrueche.emplace(std::move(schluessel), std::vector<std::pair<std::string, float>>());
    if (neu) {
        const Layout layout(neuesLayout(utf8, schrift, breite));
        for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l != nullptr; l = l->next) {
            auto* zeile = static_cast<PangoLayoutLine*>(l->data);
            // Pango counts start and length in bytes, which is what substr needs for UTF-8.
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
    // The store keeps the texts rather than their numbers, so each call numbers them through
    // text().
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
        // Blank paragraphs produce no row; vertical space comes from davor or rows of their own.
        if (anfang == std::string::npos) continue;
        for (const Zeile& z : umbrechen(druckbar(absatz.substr(anfang)), s, maxBreite)) {
            reihe({groesse + 3, davor, halten, {{z.text, s, x}}});
            // Only the first row printed carries the space before the text.
            davor = 0;
        }
    }
}

void Druck::reihe(Reihe r) {
    // Read before the move empties r. A field of three rows queues two with mitNaechster set, and
    // the third sends all of them to setze, unless blockHalten_ still holds the sub-area.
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
    // An empty page is never left for another, since a block too tall for it would not fit on the
    // next one either. The check inside the loop then breaks such a block row by row.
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
            // LINIE is tested first because it marks a rule and is no index into texte_.
            if (s.text == LINIE || !texte_[s.text].empty())
                seiten_.back().push_back({s.text, s.schrift, s.x, y_, s.bis});
        }
        if (!r.stuecke.empty()) seiteLeer_ = false;
        // The headings change only after their row is set, so a break just before a title does not
        // repeat that title as a continuation.
        for (std::size_t e = 0; e < laufend_.size(); ++e) {
            if (r.koepfe[e] != UNVERAENDERT) laufend_[e] = r.koepfe[e];
        }
        for (std::size_t g = r.gliederung; g < r.gliederungBis; ++g) {
            gliederung_[g].seite = seiten_.size() - 1;
            // y_ is now the row's bottom, so adding the height makes the outline entry point at
            // its top.
            gliederung_[g].y = y_ + r.hoehe;
        }
    }
    wartend_.clear();
    // The index pointed into the queue that was just emptied.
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
    // umbrechen returns one line even for an empty text, and that line would otherwise take up
    // height in the header.
    hinweis.erase(
        std::remove_if(hinweis.begin(), hinweis.end(), [&](const Zeile& z) { return texte_[z.text].empty(); }),
        hinweis.end());
    float frei = RECHTS - RAND;
    // The widest note on the right sets the room left for the text on the left, with a gap of 10
    // points.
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
    // The taller column decides. With one line on each side, y fell by 10 and yh by 12, so the
    // body starts 2 points plus KOPF_HOEHE below the top.
    y_ = std::min(y, yh) + 10 - KOPF_HOEHE;
}

// Unlike a bare neueSeite, this repeats the running headings. They leave seiteLeer_ true, so the
// row that follows drops its space before and cannot cause another break.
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

}  // namespace kavo::print2::pdf
