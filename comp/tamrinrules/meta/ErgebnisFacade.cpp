/*
 * Collects findings in a list or filters them on their way to another receiver. In ErgebnisFacade
 * both add methods end in speichere, which appends one entry to eintraege_; the counts are
 * computed from that list on request, so there is no counter to keep in step. RofoErgebnisImpl
 * stores nothing: it compares the id, drops the findings of one test and hands the rest, arguments
 * unchanged, to wrapped_.
 */
#include "tamrinrules/meta/ErgebnisFacade.h"

namespace tamrinrules_37_0 {

namespace {

// The test id of the identification-number check, which the Rofo mode
// does not report.
const char* const TEST_ID_NUMMER = "testIDNummer";

}  // namespace

ErgebnisFacade::ErgebnisFacade() {}

ErgebnisFacade::~ErgebnisFacade() {}

// Returns 0 although the finding was stored, so the result says nothing about the number of
// findings; getAnzahl does.
int ErgebnisFacade::addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld,
                               const std::string& text, int kategorie, const std::set<const IIdentifier*>&,
                               const std::set<const IIdentifier*>&, const std::set<const IIdentifier*>&) {
    speichere(1, regel, id, feld, text, kategorie);
    return 0;
}

int ErgebnisFacade::addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld,
                              const std::string& text, int kategorie, const std::set<const IIdentifier*>&,
                              const std::set<const IIdentifier*>&, const std::set<const IIdentifier*>&) {
    speichere(0, regel, id, feld, text, kategorie);
    return 0;
}

int ErgebnisFacade::getAnzahl(int kategorie) { return getAnzahl(std::string(), kategorie); }

// Hints count like errors: stored categories 1, 2, 1 give 2 for category 1, whatever the art of
// the entries.
int ErgebnisFacade::getAnzahl(const std::string&, int kategorie) const {
    int anzahl = 0;
    for (const Eintrag& eintrag : eintraege_) {
        if (eintrag.kategorie == kategorie) {
            ++anzahl;
        }
    }
    return anzahl;
}

// regel and id are both strings and swap places between the parameters and the entry, so a mix-up
// would still compile. The entry holds an identifier built from path, indices and USB number
// instead of the address of feld.
void ErgebnisFacade::speichere(int art, const std::string& regel, const std::string& id, const IIdentifier& feld,
                               const std::string& text, int kategorie) {
    eintraege_.push_back(Eintrag{id, art, regel, text,
                                 RtInternalIdentifier(feld.getPfad(), feld.getIndizes(), feld.getUsb()), kategorie});
}

// The pointer must not be null and must outlive this object, since the methods dereference it
// without a check.
RofoErgebnisImpl::RofoErgebnisImpl(IErgebnis* wrapped) : wrapped_(wrapped) {}

RofoErgebnisImpl::~RofoErgebnisImpl() { wrapped_ = nullptr; }

int RofoErgebnisImpl::addHinweis(const std::string& regel, const std::string& id, const IIdentifier& feld,
                                 const std::string& text, int kategorie,
                                 const std::set<const IIdentifier*>& referenzierteFelder,
                                 const std::set<const IIdentifier*>& zweite,
                                 const std::set<const IIdentifier*>& offeneFelder) {
    // The whole id is compared, case included, so a longer id that merely starts with this text is
    // passed on.
    if (id == TEST_ID_NUMMER) {
        return 0;
    }
    return wrapped_->addHinweis(regel, id, feld, text, kategorie, referenzierteFelder, zweite, offeneFelder);
}

int RofoErgebnisImpl::addFehler(const std::string& regel, const std::string& id, const IIdentifier& feld,
                                const std::string& text, int kategorie,
                                const std::set<const IIdentifier*>& referenzierteFelder,
                                const std::set<const IIdentifier*>& zweite,
                                const std::set<const IIdentifier*>& offeneFelder) {
    // Errors and hints arrive through separate methods, so each needs the filter.
    if (id == TEST_ID_NUMMER) {
        return 0;
    }
    return wrapped_->addFehler(regel, id, feld, text, kategorie, referenzierteFelder, zweite, offeneFelder);
}

int RofoErgebnisImpl::getAnzahl(int kategorie) { return wrapped_->getAnzahl(kategorie); }

}  // namespace tamrinrules_37_0
