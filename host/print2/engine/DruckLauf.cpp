// The walk of a print over the template with the framework: variables,
// conditions, the attendants' visits, the fixation, and the forms, sections
// and fields in their order.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <utility>

#include "Druck.h"
#include "PdfPrintEngine.h"
#include "Protokoll.h"
#include "print2/SimplyTypedMap.h"

namespace kavo::print2::pdf {

namespace {

// The font size of a text element: 9 unless the template gives a readable
// size between 4 and 40.
float schriftgroesse(const Element& element) {
    const float groesse = static_cast<float>(std::atof(element.attr("groesse", "9").c_str()));
    return groesse >= 4.0f && groesse <= 40.0f ? groesse : 9.0f;
}

}  // namespace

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

}  // namespace kavo::print2::pdf
