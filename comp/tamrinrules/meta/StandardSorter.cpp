/*
 * Sorts the repeated groups of a data set by the keys in the sort information and renumbers them.
 * The flat entries are first checked, then built into a tree of groups by path, index and
 * sub-area; each list of group instances is sorted, and the tree is written out as new data. A
 * field's indices are split between its enclosing groups and the field itself, so changing a
 * group's index moves everything below it. AbstractSorter fixes this sequence, while
 * StandardSorter supplies the sort information, the check and the numbering.
 */
#include "tamrinrules/meta/StandardSorter.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/meta/DatenImpl.h"
#include "tamrinrules/meta/ErgebnisFacade.h"
#include "tamrinrules/meta/LoggerImpl.h"
#include "tamrinrules/meta/MetaLaufzeit.h"

namespace tamrinrules_37_0 {

namespace {

bool gleicheZeile(const DataFieldNode& a, const DataFieldNode& b) { return a.usb == b.usb && a.zeilen == b.zeilen; }

// Writes groups depth first and rebuilds each index list from the current group indices, so
// renumbering reaches all descendants. A field with line index 1 in a group renumbered from 4 to 2
// is written with [2,1].
void schreibe(const DataGroupNode::Kinder& kinder, const std::vector<int>& elternIndizes, DatenImpl& ziel) {
    for (const auto& eintrag : kinder) {
        for (const DataGroupNode& gruppe : eintrag.second) {
            std::vector<int> indizes = elternIndizes;
            indizes.push_back(gruppe.getIndex());
            // A group that only came into being as the parent of some entry has no value and gets
            // no entry of its own.
            if (gruppe.hatWert()) {
                ziel.setWert(RtExternalIdentifier(gruppe.getPfad(), indizes, gruppe.getWertUsb()), gruppe.getWert());
            }
            for (const auto& feld : gruppe.getFelder()) {
                for (const DataFieldNode& vorkommen : feld.second) {
                    std::vector<int> feldIndizes = indizes;
                    feldIndizes.insert(feldIndizes.end(), vorkommen.zeilen.begin(), vorkommen.zeilen.end());
                    ziel.setWert(RtExternalIdentifier(vorkommen.pfad, feldIndizes, vorkommen.usb), vorkommen.wert);
                }
            }
            schreibe(gruppe.getKinder(), indizes, ziel);
        }
    }
}

// Fields directly under the root have no enclosing group, so their own indices are already
// complete. The recursive writer starts at the root's children and would miss them.
void schreibeFelder(const DataGroupNode& wurzel, DatenImpl& ziel) {
    for (const auto& feld : wurzel.getFelder()) {
        for (const DataFieldNode& vorkommen : feld.second) {
            ziel.setWert(RtExternalIdentifier(vorkommen.pfad, vorkommen.zeilen, vorkommen.usb), vorkommen.wert);
        }
    }
}

}  // namespace

DataGroupNode::DataGroupNode(const std::string& pfad, int index, int usb)
    : pfad_(pfad), index_(index), usb_(usb), hatWert_(false), wertUsb_(-2) {}

void DataGroupNode::setWert(const std::string& wert, int usb) {
    // The first non-empty value wins. Later values for the same group, and empty ones, are ignored
    // together with their sub-area number.
    if (!hatWert_ && !wert.empty()) {
        hatWert_ = true;
        wert_ = wert;
        wertUsb_ = usb;
    }
}

void DataGroupNode::addFeld(const std::string& absoluterPfad, const DataFieldNode& feld) {
    std::vector<DataFieldNode>& vorkommen = felder_[absoluterPfad];
    for (const DataFieldNode& vorhanden : vorkommen) {
        // The list is keyed by the absolute path, so one field given once by unique name and once
        // by path meets here. The same line and sub-area count as a duplicate, and the first value
        // stays.
        if (gleicheZeile(vorhanden, feld)) {
            return;
        }
    }
    vorkommen.push_back(feld);
}

const std::string* DataGroupNode::getFeldwert(const std::string& absoluterPfad) const {
    const auto it = felder_.find(absoluterPfad);
    // Only the first occurrence stands for the field in comparisons. The null pointer means that
    // the field is absent, which differs from an empty value.
    return it == felder_.end() || it->second.empty() ? nullptr : &it->second.front().wert;
}

// Finds or creates the instance with this index and sub-area. The reference is valid only until
// the next instance is added under the same path, because the vector may then reallocate.
DataGroupNode& DataGroupNode::getKind(const std::string& pfad, int index, int usb) {
    std::vector<DataGroupNode>& instanzen = kinder_[pfad];
    for (DataGroupNode& instanz : instanzen) {
        if (instanz.getIndex() == index && instanz.getUsb() == usb) {
            return instanz;
        }
    }
    instanzen.emplace_back(pfad, index, usb);
    return instanzen.back();
}

DataGroupNodeComparator::DataGroupNodeComparator(const std::string& pfad, const SortInfo::mapped_type& schluessel,
                                                 const IMetaDataValidierung* meta)
    : pfad_(pfad), schluessel_(schluessel), meta_(meta) {}

bool DataGroupNodeComparator::operator()(const DataGroupNode& a, const DataGroupNode& b) const {
    for (const auto& schluessel : schluessel_) {
        const int ergebnis = vergleiche(a, b, schluessel);
        if (ergebnis != 0) {
            return ergebnis < 0;
        }
    }
    // When all keys tie, the original index decides, so equal groups keep their ascending index
    // order.
    return a.getIndex() < b.getIndex();
}

int DataGroupNodeComparator::vergleiche(const DataGroupNode& a, const DataGroupNode& b,
                                        const SortInfo::mapped_type::value_type& schluessel) const {
    const std::string feldPfad = pfad_ + "/" + schluessel.first;
    const std::string* wertA = a.getFeldwert(feldPfad);
    const std::string* wertB = b.getFeldwert(feldPfad);
    if (wertA == nullptr || wertB == nullptr) {
        // This is settled before the direction is looked at, so a group lacking the field goes
        // last in ascending and descending order alike. Two groups that both lack it tie on this
        // key.
        return wertA == wertB ? 0 : (wertA == nullptr ? 1 : -1);
    }
    const bool aufsteigend = isAufsteigend(schluessel.second);
    // Descending order swaps the operands instead of negating the result: for texts "1" and "2" it
    // compares "2" with "1", gets a positive number and puts b first.
    const std::string& erster = aufsteigend ? *wertA : *wertB;
    const std::string& zweiter = aufsteigend ? *wertB : *wertA;
    const IFormatDefinition* format = meta_->getFormatDefinition(meta_->getUniqueName(feldPfad));
    // A field without format compares its values as texts.
    return format != nullptr ? format->vergleiche(erster, zweiter) : erster.compare(zweiter);
}

AbstractSorter::AbstractSorter(IMetaDataValidierung* meta) : meta_(meta) {}

// Hook between building and sorting the tree; by default it changes nothing.
void AbstractSorter::vorSortierung(DataGroupNode&) {}

// Returns the caller's own object when the check declines; otherwise that object is deleted and
// the result is a new one for the caller to own. The caller must go on with the returned pointer
// only. If an exception leaves this method before the delete, the old data still exist.
IDaten* AbstractSorter::sort(IDaten* daten, IErgebnis* ergebnis, const ILogger* logger) {
    const SortInfo& sortInfo = getSortInfo();
    if (!pruefeDaten(sortInfo, daten, ergebnis, logger)) {
        return daten;
    }
    DataGroupNode baum("", 0);
    baueBaum(*daten, baum);
    vorSortierung(baum);
    sortiere(baum.getKinder(), sortInfo);

    std::unique_ptr<DatenImpl> sortiert(new DatenImpl());
    schreibeFelder(baum, *sortiert);
    schreibe(baum.getKinder(), std::vector<int>(), *sortiert);
    // Only now, with the new data complete, do the caller's data go.
    delete daten;
    return sortiert.release();
}

void AbstractSorter::baueBaum(const IDaten& daten, DataGroupNode& baum) const {
    const std::unique_ptr<IDatenIterator> it(daten.createIterator());
    for (; it->isValid(); it->next()) {
        const IIdentifier& id = *it->getIdentifier();
        const std::string& pfad = id.getPfad();
        const std::vector<int>& indizes = id.getIndizes();
        const std::string wert = daten.getWert(id);
        const bool istFeld = meta_->existsFeld(pfad);
        const bool istContainer = !istFeld && meta_->existsContainer(pfad);
        if (!istFeld && !istContainer) {
            throw std::runtime_error("Entity '" + pfad + "' was not found in the generated code.");
        }
        // A field named by its unique name is grouped by its path.
        const std::string absoluterPfad =
            istFeld && !startsWith(pfad, "/") ? meta_->getPfadName(meta_->getUniqueName(pfad)) : pfad;

        std::vector<std::string> namen;
        // Dropping the leading slash keeps the first name from being empty. The minimum guards an
        // empty path, for which a start at 1 would throw.
        split(absoluterPfad.substr(std::min<std::size_t>(1, absoluterPfad.size())), '/', namen);
        DataGroupNode* gruppe = &baum;
        std::size_t ebenen = 0;
        // All indices but the last select enclosing groups. For "/A/B/c" with [2,1] the entry goes
        // into group "/A" number 2 and keeps 1 as its line; with [1] alone a field stays at the
        // root. More group indices than path names raise std::out_of_range.
        if (indizes.size() != 1) {
            std::string praefix;
            for (std::size_t c = 0; c + 1 < indizes.size(); ++c) {
                praefix += "/" + namen.at(c);
                // Descending afresh from the root for every entry means no group pointer survives
                // a later insertion beside it.
                gruppe = &gruppe->getKind(praefix, indizes[c], id.getUsb());
            }
            ebenen = indizes.empty() ? 0 : indizes.size() - 1;
        }
        if (istFeld) {
            const std::vector<int> zeilen(indizes.begin() + static_cast<std::ptrdiff_t>(ebenen), indizes.end());
            // The node keeps the name as it was given, so the output addresses the field just as
            // the input did.
            gruppe->addFeld(absoluterPfad, DataFieldNode(pfad, zeilen, id.getUsb(), wert));
        } else {
            // A container takes its last index as its own instance number; without indices the
            // range check throws.
            gruppe->getKind(pfad, indizes.at(indizes.size() - 1), id.getUsb()).setWert(wert, id.getUsb());
        }
    }
}

void AbstractSorter::sortiere(DataGroupNode::Kinder& kinder, const SortInfo& sortInfo) {
    for (auto& eintrag : kinder) {
        const auto schluessel = sortInfo.find(eintrag.first);
        if (schluessel != sortInfo.end() && !schluessel->second.empty()) {
            // Each sub-area is a list of its own, in the order the sub-areas
            // first appear.
            std::vector<std::vector<DataGroupNode>> bereiche;
            for (DataGroupNode& instanz : eintrag.second) {
                auto bereich = std::find_if(bereiche.begin(), bereiche.end(), [&](const std::vector<DataGroupNode>& b) {
                    return b.front().getUsb() == instanz.getUsb();
                });
                if (bereich == bereiche.end()) {
                    bereiche.emplace_back();
                    // Adding a list may invalidate the iterator, so it is set anew. The push below
                    // fills the new list at once, which front() in the search relies on.
                    bereich = bereiche.end() - 1;
                }
                bereich->push_back(std::move(instanz));
            }
            eintrag.second.clear();
            for (std::vector<DataGroupNode>& bereich : bereiche) {
                std::stable_sort(bereich.begin(), bereich.end(),
                                 DataGroupNodeComparator(eintrag.first, schluessel->second, meta_));
                // Numbering runs per sub-area and before the lists are joined, so each sub-area
                // starts its own count.
                nummeriereNeu(bereich);
                std::move(bereich.begin(), bereich.end(), std::back_inserter(eintrag.second));
            }
        }
        for (DataGroupNode& gruppe : eintrag.second) {
            // The descent also covers groups without sort keys, since their children may have
            // some.
            sortiere(gruppe.getKinder(), sortInfo);
        }
    }
}

StandardSorter::StandardSorter(IMetaDataValidierung* meta, const IMetaLaufzeit* laufzeit)
    : AbstractSorter(meta), laufzeit_(laufzeit) {}

const SortInfo& StandardSorter::getSortInfo() const { return meta_->getSortInfo(); }

// A false result makes sort hand the data back unchanged. That happens without sort information or
// runtime, and when the formal check leaves an entry counted under 0 or 1.
bool StandardSorter::pruefeDaten(const SortInfo& sortInfo, IDaten* daten, IErgebnis* ergebnis, const ILogger* logger) {
    if (sortInfo.empty() || laufzeit_ == nullptr) {
        return false;
    }
    RofoLoggerImpl rofoLogger(logger);
    RofoErgebnisImpl rofoErgebnis(ergebnis);
    laufzeit_->formalePruefung(meta_, daten, &rofoErgebnis, &rofoLogger);
    return rofoErgebnis.getAnzahl(1) + rofoErgebnis.getAnzahl(0) < 1;
}

void StandardSorter::nummeriereNeu(std::vector<DataGroupNode>& instanzen) {
    for (std::size_t i = 0; i < instanzen.size(); ++i) {
        // Indices become gapless from 1: instances sorted into the order 7, 2, 4 end up as 1, 2,
        // 3.
        instanzen[i].setIndex(static_cast<int>(i + 1));
    }
}

}  // namespace tamrinrules_37_0
