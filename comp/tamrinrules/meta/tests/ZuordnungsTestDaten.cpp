/*
 * Builds two data kinds from constant tables and wraps them so that assignment queries run without
 * generated code. ZuordnungsUmgebung connects the parts: the definition points at the source
 * metadata, which wraps the source data kind and refers to the target, and at the validator. A
 * test adds queries through neueAbfrage, sets results or an evaluation function, and afterwards
 * reads what the definition and the validator recorded about their calls.
 */
#include "ZuordnungsTestDaten.h"

#include "TestTabellen.h"
#include "tamrinrules/base/RtExternalIdentifier.h"

namespace metatest {

namespace {

const MetaFormatZahlEintrag FORMAT_CENT = {false, true, false, 12, 2, 2, -1, 1, -1, 15, 1, "", ""};
const MetaFormatZahlEintrag FORMAT_ZAHL2 = {true, true, false, -1, -1, 2, -1, 1, -1, 15, 0, "", ""};
// Z_TEXT uses this shorter format while Q_TEXT allows 25 characters, so a source text can be too
// long for its target.
const MetaFormatStringEintrag FORMAT_TEXT5 = {-1, 5, -1, 5, "", "", false, false};

MetaFeldEintrag mitZeilen(MetaFeldEintrag e, int nummer) {
    e.interneFeldnummer = nummer;
    e.maxZeile = 9;
    return e;
}

// Numbers run from 1 within each table, so source and target fields share them. The empty last
// entry marks the end, since only a pointer to the table is passed on.
const MetaFeldEintrag QUELL_FELDER[] = {
    mitZeilen(feldEintrag("Q_BETRAG", "/QF/Angaben/Q_BETRAG", 0, &FORMAT_CENT), 1),
    mitZeilen(feldEintrag("Q_ZAHL", "/QF/Angaben/Q_ZAHL", 0, &FORMAT_ZAHL2), 2),
    mitZeilen(feldEintrag("Q_TEXT", "/QF/Angaben/Q_TEXT", 1, &FORMAT_TEXT), 3),
    mitZeilen(feldEintrag("Q_NAME", "/QF/Angaben/Q_NAME", 1, &FORMAT_TEXT), 4),
    {},
};

const MetaFeldEintrag ZIEL_FELDER[] = {
    mitZeilen(feldEintrag("Z_BETRAG", "/ZF/Angaben/Z_BETRAG", 0, &FORMAT_CENT), 1),
    mitZeilen(feldEintrag("Z_GANZ", "/ZF/Angaben/Z_GANZ", 0, &FORMAT_BETRAG), 2),
    mitZeilen(feldEintrag("Z_TEXT", "/ZF/Angaben/Z_TEXT", 1, &FORMAT_TEXT5), 3),
    mitZeilen(feldEintrag("Z_LANG", "/ZF/Angaben/Z_LANG", 1, &FORMAT_TEXT), 4),
    {},
};

const MetaFeldEintrag* const QUELL_TABELLEN[] = {QUELL_FELDER, nullptr};
const MetaFeldEintrag* const ZIEL_TABELLEN[] = {ZIEL_FELDER, nullptr};

const MetaContainerEintrag QUELL_CONTAINER[] = {
    {"/QF", 99, "", -1, ""},
    {"/QF/Angaben", 0, "", -1, ""},
    {nullptr, 0, nullptr, 0, nullptr},
};

const MetaContainerEintrag ZIEL_CONTAINER[] = {
    {"/ZF", 99, "", -1, ""},
    {"/ZF/Angaben", 0, "", -1, ""},
    {nullptr, 0, nullptr, 0, nullptr},
};

// Whatever is not set here keeps its value from TEST_DESKRIPTOR. One flag decides both roles, so a
// descriptor is either source or target.
MetaDatenartEintrag deskriptor(const char* datenart, bool quelle) {
    MetaDatenartEintrag d = TEST_DESKRIPTOR;
    d.datenart = datenart;
    d.langName = datenart;
    d.sortInfo = nullptr;
    d.quelldatenart = quelle;
    d.zielDatenart = !quelle;
    return d;
}

const MetaDatenartEintrag QUELL_DESKRIPTOR = deskriptor("Quelle", true);
const MetaDatenartEintrag ZIEL_DESKRIPTOR = deskriptor("Ziel", false);

}  // namespace

// innen is held by reference and must outlive this object. The target is stored as const
// IMetaDatenartVZApp*, the exact type a boost::any_cast has to name; a null target is stored too
// and hides the inner answer.
TestQuellMetaDaten::TestQuellMetaDaten(const IMetaDatenartVZApp& innen, const IMetaDatenartVZApp* ziel)
    : innen_(innen) {
    werte["ZielDatenart"] = ziel;
}

// An entry in werte wins even if its value is empty. The reference then points into the map and
// ends with that entry. Keys added there do not show up in getSchluessel, which asks the inner
// metadata alone.
const boost::any& TestQuellMetaDaten::getWert(const std::string& key) const {
    const auto it = werte.find(key);
    return it == werte.end() ? innen_.getWert(key) : it->second;
}

// For a key in werte the parameters are ignored.
boost::any TestQuellMetaDaten::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
    const auto it = werte.find(key);
    return it == werte.end() ? innen_.getWertParams(key, params) : it->second;
}

// Apart from the call counter, the recorded values describe the latest call. Without a logger the
// warning is dropped; ergebnis is touched only when there are findings.
void TestQuellValidator::checkAll(IDaten* daten_, const std::map<std::string, IApplikationsBed*>& bedingungen,
                                  IErgebnis* ergebnis, const ValidierungsModus& modus, ILogger* logger_) {
    ++aufrufe;
    daten = daten_;
    anzahlBedingungen = bedingungen.size();
    pruefungsart = modus.getPruefungsart();
    regelart = modus.getRegelart();
    mitLogger = logger_ != nullptr;
    if (!warnung.empty() && logger_ != nullptr) {
        logger_->warn(warnung);
    }
    // Every finding names the same field occurrence, instance 1 and row 1 of Q_TEXT.
    const RtExternalIdentifier feld("Q_TEXT", {1, 1}, -2);
    for (const auto& befund : befunde) {
        ergebnis->addFehler("/QF/R1", befund.first, feld, "Fehler", befund.second, {}, {}, {});
    }
}

TestQuelldatenart::TestQuelldatenart() : metaDaten(nullptr), validator(nullptr) {}

AbfrageErgebnis TestQuelldatenart::werteAbfrageAus(int abfrageId, const InterneWerte* quellwerte,
                                                   const InterneWerte* zielwerte) {
    // Noted before the evaluation, so an id is recorded even if auswertung throws; repeated
    // queries appear repeatedly, in call order.
    befragt.push_back(abfrageId);
    if (auswertung) {
        // Both value sets are dereferenced here and must not be null, whereas the stored results
        // do without them.
        return auswertung(abfrageId, *quellwerte, *zielwerte);
    }
    const auto it = ergebnisse.find(abfrageId);
    return it == ergebnisse.end() ? AbfrageErgebnis() : it->second;
}

// Appends without clearing out. The queries stay owned by abfragen, and their addresses survive
// its growth.
void TestQuelldatenart::getAbfragen(std::vector<const ZuordnungsAbfrage*>& out) {
    for (const auto& abfrage : abfragen) {
        out.push_back(abfrage.get());
    }
}

// quelle refers to the two members declared before it, and definition points at quelle and
// validator, so the environment must stay where it was constructed.
ZuordnungsUmgebung::ZuordnungsUmgebung()
    : ziel(&ZIEL_DESKRIPTOR, ZIEL_TABELLEN, LEERE_REGELTABELLEN, ZIEL_CONTAINER),
      quelleIntern(&QUELL_DESKRIPTOR, QUELL_TABELLEN, LEERE_REGELTABELLEN, QUELL_CONTAINER),
      quelle(quelleIntern, &ziel) {
    definition.metaDaten = &quelle;
    definition.validator = &validator;
}

ZuordnungsAbfrage& ZuordnungsUmgebung::neueAbfrage(int id, const std::vector<std::string>& gruppen,
                                                   const std::vector<std::vector<ZielGruppe>>& varianten,
                                                   const std::vector<int>& wiederholungsarten,
                                                   const std::vector<int>& indexPositionen, bool werteKopieren,
                                                   const std::string& benoetigt, const std::string& weitere) {
    std::vector<const char*> texte;
    for (const std::string& g : gruppen) {
        texte.push_back(g.c_str());
    }
    // The occurrence lists end with a null pointer, while the variants are passed with a count.
    texte.push_back(nullptr);
    std::vector<const ZielGruppe*> zeiger;
    for (const auto& variante : varianten) {
        zeiger.push_back(variante.data());
    }
    // The first variant sets the group count for all, so each needs the same number: two variants
    // of three groups give 2 and 3.
    const int proVariante = varianten.empty() ? 0 : static_cast<int>(varianten.front().size());
    definition.abfragen.emplace_back(new ZuordnungsAbfrage(id, texte.data(), zeiger.data(), benoetigt, weitere,
                                                           static_cast<int>(varianten.size()), proVariante, &ziel,
                                                           werteKopieren, wiederholungsarten, indexPositionen));
    definition.abfragen.back()->setQuellMetaDaten(&quelle);
    return *definition.abfragen.back();
}

ZielFeldDefinition ziel(const std::string& text, const IfCondition& bedingung, bool nurBeiAbweichung,
                        bool fehlerIgnorieren, int konvertierungsart) {
    // The two flags change places: the constructor takes fehlerIgnorieren before the condition and
    // nurBeiAbweichung last.
    return ZielFeldDefinition(text, Konvertierung(konvertierungsart), false, fehlerIgnorieren, bedingung,
                              nurBeiAbweichung);
}

ZielGruppe gruppe(const std::vector<ZielFeldDefinition>& definitionen, int benutzerEntscheidet) {
    std::vector<ZielFeldDefinition> mitEnde = definitionen;
    // ZielGruppe receives no length, so a default-constructed definition closes the list, even an
    // empty one.
    mitEnde.emplace_back();
    return ZielGruppe(mitEnde.data(), benutzerEntscheidet);
}

AbfrageErgebnis ergebnis(int zielIndex, const std::map<int, std::vector<long>>& wiederholungen) {
    AbfrageErgebnis e;
    e.zielIndex = zielIndex;
    // Runs by ascending variant, then in list order: {0: {1, 3}, 1: {2}} adds (0, 1), (0, 3), (1,
    // 2).
    for (const auto& variante : wiederholungen) {
        for (long wert : variante.second) {
            e.addWiederholung(variante.first, wert);
        }
    }
    return e;
}

const MetaFeldEintrag* const* quellFeldtabellen() { return QUELL_TABELLEN; }

}  // namespace metatest
