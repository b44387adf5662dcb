/*
 * Keeps one running list of findings and forwards each call to the wrapped sink, whose return
 * value goes back to the caller. Hints and errors share the list, so it preserves the order in
 * which both kinds were raised, and istFehler tells them apart. Counting is left to the wrapped
 * sink.
 */
#include "tamrinrules/core/ErgebnisWrapper.h"

namespace tamrinrules_37_0 {

ErgebnisWrapper::Eintrag::Eintrag(const std::string& regel_, const std::string& id_, const IIdentifier& feld_,
                                  const std::string& text_, int kategorie_, bool istFehler_)
    : regel(regel_), id(id_), feld(feld_), text(text_), kategorie(kategorie_), istFehler(istFehler_) {}

ErgebnisWrapper::ErgebnisWrapper(IErgebnis* inner) : inner_(inner) {}

int ErgebnisWrapper::addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld,
                                const std::string& text, int kategorie,
                                const std::set<const IIdentifier*>& referenzierteFelder,
                                const std::set<const IIdentifier*>& zweite,
                                const std::set<const IIdentifier*>& offeneFelder) {
    // The three field sets are forwarded but not kept in the entry. Appending may reallocate the
    // vector, so references to elements obtained through getEintraege() do not survive the next
    // finding.
    eintraege_.emplace_back(regel, id, feld, text, kategorie, false);
    if (inner_ == nullptr) return 0;
    return inner_->addHinweis(regel, id, feld, text, kategorie, referenzierteFelder, zweite, offeneFelder);
}

int ErgebnisWrapper::addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld,
                               const std::string& text, int kategorie,
                               const std::set<const IIdentifier*>& referenzierteFelder,
                               const std::set<const IIdentifier*>& zweite,
                               const std::set<const IIdentifier*>& offeneFelder) {
    eintraege_.emplace_back(regel, id, feld, text, kategorie, true);
    if (inner_ == nullptr) return 0;
    return inner_->addFehler(regel, id, feld, text, kategorie, referenzierteFelder, zweite, offeneFelder);
}

// The recorded entries play no part here: without a wrapped sink the count is 0 even when
// eintraege_ is filled.
int ErgebnisWrapper::getAnzahl(int kategorie) { return inner_ == nullptr ? 0 : inner_->getAnzahl(kategorie); }

}  // namespace tamrinrules_37_0
