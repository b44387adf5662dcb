/*
 * Two ways of numbering share one counter, zaehler_, and one value list, internZuWert_, which grow
 * together so that number n has its value at n - 1. Without index fields, toInternal and preassign
 * both go through internVon, and the given number is itself the value. With index fields,
 * preassign has to record a sub-area's index value before toInternal meets that sub-area, because
 * toInternal only looks it up under the key and otherwise marks the numbering incorrect.
 * toExternal reads the same tables backwards and creates nothing in them.
 */
#include "tamrinrules/core/UsbMapping.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/meta/FeldTabelle.h"

namespace tamrinrules_37_0 {

UsbMapping::UsbMapping(const IMetaDataValidierung* meta)
    : zaehler_(0), nachIndexFeld_(!meta->getUsbIndexFelder().empty()), incorrect_(false), meta_(meta) {}

// For form GewSt1A and a first index of 0 the key is "GewSt1A$1" with nullAlsEins and "GewSt1A$0"
// without; a first index of 2 gives "GewSt1A$2" either way. No indices count as instance 0. A
// caller without a table entry fills the mutable cache, which is why the const toExternal can use
// this too.
std::string UsbMapping::schluessel(const RtInternalIdentifier& identifier, bool nullAlsEins,
                                   const FeldAngaben* feld) const {
    std::string ergebnis;
    if (feld != nullptr) {
        ergebnis = feld->form;
    } else {
        auto form = formJeName_.find(identifier.getPfad());
        if (form == formJeName_.end()) {
            form =
                formJeName_.emplace(identifier.getPfad(), getFirstPathElement(meta_->getPfadName(identifier.getPfad())))
                    .first;
        }
        ergebnis = form->second;
    }
    if (nachIndexFeld_) {
        const std::vector<int>& indizes = identifier.getIndizes();
        int instanz = indizes.empty() ? 0 : indizes.front();
        if (nullAlsEins && instanz == 0) instanz = 1;
        ergebnis += "$" + intToString(instanz);
    }
    return ergebnis;
}

int UsbMapping::toInternal(const RtInternalIdentifier& identifier, const FeldAngaben* feld) {
    const int gegeben = identifier.getUsb();
    if (gegeben == 0 || gegeben == INDEX_NICHT_GESETZT) return gegeben;
    const int maxUsb = feld != nullptr ? feld->maxUsb : meta_->getMaxUsb(identifier.getPfad());
    if (maxUsb == INDEX_NICHT_GESETZT) return gegeben;
    if (!nachIndexFeld_) return internVon(gegeben);

    const Karten karten = kartenVon(schluessel(identifier, true, feld));
    std::map<int, int>& gegebenZuIntern = *karten.gegebenZuIntern;
    const auto it = gegebenZuIntern.find(gegeben);
    if (it != gegebenZuIntern.end()) return it->second;
    // No index-field value named this sub-area.
    incorrect_ = true;
    // The new number has no value, so KEIN_WERT takes its place in the list; without it, later
    // numbers would read their neighbour's value. With two numbers in use and sub-area 5 given, 5
    // becomes 3, toExternal returns 5 again under this key, and getText(3) is "0". anzahlWerte_
    // stays as it is, since it counts values only.
    const int intern = ++zaehler_;
    internZuWert_.push_back(KEIN_WERT);
    gegebenZuIntern.emplace(gegeben, intern);
    (*karten.internZuGegeben)[intern] = gegeben;
    return intern;
}

int UsbMapping::internVon(int wert) {
    // The occurrences of one sub-area mostly come one after another.
    if (zaehler_ > 0 && wert == letzterWert_) return letzterIntern_;
    int intern = bekanntesIntern(wert);
    if (intern == 0) {
        intern = ++zaehler_;
        ++anzahlWerte_;
        internZuWert_.push_back(wert);
        // Value 7 grows the table to 8 places and stores the number in place 7. Negative values
        // and those from DICHT up go to the map, so one large value cannot blow up the table.
        if (wert >= 0 && wert < DICHT) {
            const auto platz = static_cast<std::size_t>(wert);
            if (dichtZuIntern_.size() <= platz) dichtZuIntern_.resize(platz + 1, 0);
            dichtZuIntern_[platz] = intern;
        } else {
            wertZuIntern_.emplace(wert, intern);
        }
    }
    letzterWert_ = wert;
    letzterIntern_ = intern;
    return intern;
}

// Has to split at the same bound as internVon, or a stored number would not be found and the value
// would be numbered twice. 0 can mean "none" because numbers start at 1.
int UsbMapping::bekanntesIntern(int wert) const {
    if (wert >= 0 && wert < DICHT) {
        const auto platz = static_cast<std::size_t>(wert);
        return platz < dichtZuIntern_.size() ? dichtZuIntern_[platz] : 0;
    }
    const auto it = wertZuIntern_.find(wert);
    return it == wertZuIntern_.end() ? 0 : it->second;
}

// The 64-bit result keeps KEIN_WERT apart from every int, negative values included. Numbers
// outside the list get the same answer as numbers without a value.
std::int64_t UsbMapping::wertVon(int intern) const {
    if (intern < 1 || static_cast<std::size_t>(intern) > internZuWert_.size()) return KEIN_WERT;
    return internZuWert_[static_cast<std::size_t>(intern) - 1];
}

std::map<int, int> UsbMapping::getInternZuWert() const {
    std::map<int, int> karte;
    for (int intern = 1; static_cast<std::size_t>(intern) <= internZuWert_.size(); ++intern) {
        const std::int64_t wert = wertVon(intern);
        if (wert != KEIN_WERT) karte.emplace_hint(karte.end(), intern, static_cast<int>(wert));
    }
    return karte;
}

// The pointers stay good when other keys are added later, because std::map does not move its
// elements.
UsbMapping::Karten UsbMapping::kartenVon(const std::string& key) {
    return Karten{&internZuGegebenJeSchluessel_[key], &gegebenZuInternJeSchluessel_[key]};
}

int UsbMapping::toExternal(const RtInternalIdentifier& identifier) const {
    const int intern = identifier.getUsb();
    if (intern == 0 || intern == INDEX_NICHT_GESETZT) return intern;
    if (nachIndexFeld_) {
        // The key is needed because one internal number can stand for different given numbers: if
        // value 5 names sub-area 1 in one form and sub-area 2 in another, both are internal 1, and
        // only the key tells which to return.
        const auto key = internZuGegebenJeSchluessel_.find(schluessel(identifier, false));
        if (key == internZuGegebenJeSchluessel_.end()) return 1;
        const auto it = key->second.find(intern);
        return it == key->second.end() ? 1 : it->second;
    }
    const std::int64_t wert = wertVon(intern);
    return wert == KEIN_WERT ? 1 : static_cast<int>(wert);
}

void UsbMapping::preassign(const RtInternalIdentifier& identifier, std::string_view wert, const FeldAngaben* feld) {
    // Without index fields the numbering is one for all forms, and the
    // numberings per key are never asked.
    if (!nachIndexFeld_) {
        preassign(identifier.getUsb());
        return;
    }
    const std::vector<std::string>& indexFelder = meta_->getUsbIndexFelder();
    if (std::find(indexFelder.begin(), indexFelder.end(), identifier.getPfad()) == indexFelder.end()) return;
    const std::string key = schluessel(identifier, false, feld);
    int zahl;
    try {
        // The whole text must be a number: "12a" throws just as "abc" does.
        zahl = boost::lexical_cast<int>(std::string(wert));
    } catch (const boost::bad_lexical_cast&) {
        // One unusable value must not end the run: the sub-areas count as not
        // correctly numbered, which the rules that depend on them honour.
        incorrect_ = true;
        return;
    }
    // A value known under another key is no conflict, and both keys then share its internal
    // number. Known under this key, it is a second claim: the first assignment stays and the flag
    // is set.
    const int bekannt = bekanntesIntern(zahl);
    if (bekannt != 0) {
        const auto unterSchluessel = internZuGegebenJeSchluessel_.find(key);
        if (unterSchluessel != internZuGegebenJeSchluessel_.end() && unterSchluessel->second.count(bekannt) != 0) {
            incorrect_ = true;
            return;
        }
    }
    weiseZu(kartenVon(key), identifier.getUsb(), zahl);
}

void UsbMapping::weiseZu(const Karten& karten, int gegeben, int wert) {
    const int intern = internVon(wert);
    (*karten.internZuGegeben)[intern] = gegeben;
    (*karten.gegebenZuIntern)[gegeben] = intern;
}

std::string UsbMapping::getText(int intern) const {
    const std::int64_t wert = wertVon(intern);
    return wert == KEIN_WERT ? "0" : intToString(static_cast<int>(wert));
}

// Can itself number sub-areas not met before, in the sort order of `in`. Elements already in `out`
// stay, and the copy is needed because set elements are const.
void UsbMapping::mapAll(const std::set<RtInternalIdentifier>& in, std::set<RtInternalIdentifier>& out) {
    for (const RtInternalIdentifier& identifier : in) {
        RtInternalIdentifier kopie(identifier);
        kopie.setUsb(toInternal(identifier));
        out.insert(kopie);
    }
}

}  // namespace tamrinrules_37_0
