// Compile-time check of the rule environment: one statement per operation
// that a generated rule calls, written the way the rules call it, against
// the single header the generated sources include. Nothing here runs; the
// file fails to compile when an operation loses the form the rules use.

#include "kavo_20_2018/RegelUmgebung.h"

namespace kavo_20_2018 {
namespace {

using namespace tamrinrules_37_0;

// Nothing calls this function, so its parameters need no real objects behind them and the values
// passed below only have to have the right types. The maybe_unused attribute keeps the compiler
// from warning about an uncalled function in an unnamed namespace.
[[maybe_unused]] void alleAufrufe(MainValidatorController& kontext, const std::vector<long>& instanzen,
                                  const std::runtime_error& fehler) {
    // Current rule, both flag forms.
    const int hinweis = 0;
    kontext.setAktuelleRegel("/F/S/R", hinweis, 0);
    // The literal 0 above is an int and this false is a bool, so overload resolution can treat the
    // two calls differently; both have to go on compiling.
    kontext.setAktuelleRegel("/F/S/R", hinweis, false);
    // A static string lives until the program ends, so a reference to it stays valid after the
    // rule that set it has returned.
    static const std::string regel("/F/S/R");
    kontext.setAktuelleRegelStatisch(regel, hinweis, 0);

    // Range and iteration.
    const std::vector<long> unten = VectorBuilder<long>(3).add(-2).add(1).add(1).build();
    const long n0 = kontext.getMaxIndex(0);
    const long z = kontext.getMaxZeile();
    const long m = kontext.getRuntimeDataStore()->getMaxIndex(VectorBuilder<std::string>(1).add("EMU_B").build());
    // The middle bound is capped at 99: with n0 = 120 it becomes 99, with n0 = 7 it stays 7. The
    // suffix in 99L gives both branches of the conditional the type long.
    const std::vector<long> oben = VectorBuilder<long>(3).add(m).add(n0 < 99 ? n0 : 99L).add(z).build();
    IndexRange bereich(unten, oben);
    const bool passt = bereich.restrictTo(instanzen);
    IndexRangeIterator it = bereich.iterator();
    const bool weiter = it.hasNext();
    // Iteration states come in two forms, returned by value here and written into an existing
    // object by the overload below; the first state of the range is requested in the same two
    // ways.
    const IterationState state = it.next();
    IterationState gefuellt;
    it.next(gefuellt);
    const IterationState erster = bereich.getFirstIterationState();
    IterationState ersterGefuellt;
    bereich.getFirstIterationState(ersterGefuellt);
    const long instanz = state.getIndizes()[1];

    // Templates, both build forms, and lists.
    RtIdentifierTemplate t;
    const long von = 1, bis = 99;
    // The chain ends in build(t), which fills a template that already exists, while the next chain
    // ends in build() and initialises a const object from the result. Each setter therefore has to
    // return something the next call can be chained to.
    RtIdentifierTemplateBuilder()
        .setName("4000501")
        .setIstFeldname(true)
        .setEnumerationCategory("Rechtsformgruppe")
        .setUsb(-2L)
        .addIndex(1L)
        .addIndexInterval(von, bis)
        .build(t);
    const RtIdentifierTemplate pfad = RtIdentifierTemplateBuilder()
                                          .setName("/GewSt1A/Allgemeine_Angaben")
                                          .setIstFeldname(false)
                                          .setUsbInterval(1, 99999)
                                          .addIndex(1)
                                          .build();
    const RtIdentifierTemplate leer;
    const std::vector<RtIdentifierTemplate> liste = VectorBuilder<RtIdentifierTemplate>(2).add(t).add(pfad).build();

    // Condition operators.
    int r = 2;
    kontext.alleVorhanden(r, state, liste);
    kontext.alleNichtVorhanden(r, state, liste);
    kontext.mindestensEinerVorhanden(r, state, liste);
    kontext.mindestensEinerNichtVorhanden(r, state, liste);
    kontext.nichtGemeinsamVorhanden(r, state, liste);
    kontext.mehrAlsEinerVorhanden(r, state, liste);
    kontext.instanzVorhanden(r, std::string("OHG"), instanz, -2L, state, leer);
    // The instance is a literal here and a const long variable in the call before. The suffix in
    // 0L keeps it a long, so that it cannot also be taken as a null pointer constant.
    kontext.instanzNichtVorhanden(r, std::string("OHG"), 0L, -2L, state, leer);
    kontext.nichtFortlaufendNummeriert(r, std::string("BEG"), 1L, -2L, state, leer);
    const std::multiset<OXAString> menge = SetBuilder<OXAString>().add(std::string("22")).build();
    kontext.wertInMenge(r, state, t, menge);
    kontext.wertNichtInMenge(r, state, t, menge);
    const RtInternalIdentifier feld = createInternalIdentifier("4002807", state);
    kontext.pruefeApplikationsbedingung(r, std::string("GewSt_SummeEinheitswert"), feld);
    RtInternalIdentifier aufgeloest;
    kontext.resolveIdentifier(aufgeloest, state, t);

    // Values, aggregates, rounding, numbers.
    OXARationalNumber zahl;
    // From here on the result object is the first argument and is declared without a value just
    // before the call that fills it.
    kontext.getZahlWert(zahl, state, t);
    OXAString text;
    kontext.getStringWert(text, state, t);
    OXADate datum;
    kontext.getDatumWert(datum, state, t);
    OXARationalNumber jahr;
    kontext.getJahr(jahr, datum);
    OXARationalNumber summe;
    kontext.summe(summe, state, liste);
    std::multiset<OXARationalNumber> zahlen;
    zahlen.insert(zahl);
    OXARationalNumber kleinste;
    kontext.minWertMenge(kleinste, zahlen);
    OXARationalNumber gerundet;
    kontext.abrunden(gerundet, zahl, 0);
    kontext.aufrunden(gerundet, zahl, 0);
    OXARationalNumber teil;
    kontext.teilstringAlsZahl(teil, state, t, 0, 2);
    OXARationalNumber anzahl;
    kontext.anzahlInstanzen(anzahl, std::string("OHG"), -2L);
    kontext.anzahlUsb(anzahl);
    const OXARationalNumber literal(std::string("0.95"));
    // The brackets force the sum and the difference before the product; multiplication and
    // division then group from the left, so the product is formed before it is divided by teil.
    // The statement needs all four operators to accept the results of one another.
    const OXARationalNumber rechnung(((literal + zahl) - summe) * jahr / teil);

    // Comparisons.
    kontext.vergleiche(r, Vergleichsoperator(11), zahl, rechnung);
    kontext.vergleicheString(r, Vergleichsoperator(3), text, std::string("1"));

    // Reports.
    kontext.addErgebnis("4000501", state, "40080", "Text $#1$");
    kontext.addFormalenFehler("4001506", state, "mandatoryField", 83, 0);
    // The caught exception is passed as an object, and the state is the one obtained from
    // getFirstIterationState instead of one delivered by the iterator.
    kontext.addAuswertungsfehler("4000501", erster, "40080", fehler);
    (void)passt;
    (void)weiter;
}

}  // namespace
}  // namespace kavo_20_2018
