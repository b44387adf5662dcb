/*
 * Works out which further occurrences become mandatory for a given set of occurrences. The
 * constructor parses the two range texts and gathers the index levels that the patterns leave
 * open. collectPflichtfelder then narrows each open level to the smallest and largest requested
 * index and lets the runtime walk that box. At each combination the triggers are tested against
 * the whole set, and on success the required patterns are instantiated with the same indices.
 */
#include "tamrinrules/meta/MetaLokalePflichtInfo.h"

#include <algorithm>
#include <stdexcept>

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/meta/MetaLaufzeit.h"

namespace tamrinrules_37_0 {

namespace {

// Bounds of a level that no requested occurrence reaches.
const int UNGESETZT = -9;

// Splits at the first '-' after position 0, so "-3-5" gives -3 and 5, and "1--2" gives 1 and -2.
// The bounds are not put in order: "5-1" parses, but no index lies within it.
std::pair<int, int> leseBereich(const std::string& text) {
    if (text.empty()) {
        return {0, 0};
    }
    // A leading '-' belongs to the first number, not to the separator.
    const std::string::size_type trenner = text.find('-', 1);
    if (trenner == std::string::npos) {
        throw std::invalid_argument("Ungueltiger Indexbereich '" + text + "'");
    }
    try {
        return {boost::lexical_cast<int>(text.substr(0, trenner)), boost::lexical_cast<int>(text.substr(trenner + 1))};
    } catch (const boost::bad_lexical_cast&) {
        throw std::invalid_argument("Ungueltiger Indexbereich '" + text + "'");
    }
}

bool imBereich(int index, const std::pair<int, int>& bereich) {
    return index >= bereich.first && index <= bereich.second;
}

void sammleEbenen(const std::vector<RtIdentifierPattern>& muster, std::set<int>& ebenen) {
    for (const RtIdentifierPattern& m : muster) {
        const std::vector<int>& indizes = m.getIndizes();
        for (std::size_t i = 0; i < indizes.size(); ++i) {
            if (indizes[i] == -1) {
                ebenen.insert(static_cast<int>(i));
            }
        }
    }
}

}  // namespace

MetaLokalePflichtInfo::MetaLokalePflichtInfo(IMetaDataValidierung* meta,
                                             const std::vector<RtIdentifierPattern>& ausloeser,
                                             const std::vector<RtIdentifierPattern>& pflicht,
                                             const std::string& ersterBereich, const std::string& letzterBereich)
    : ausloeser_(ausloeser),
      pflicht_(pflicht),
      ersterBereich_(leseBereich(ersterBereich)),
      letzterBereich_(leseBereich(letzterBereich)),
      meta_(meta) {
    sammleEbenen(ausloeser_, indexEbenen_);
    sammleEbenen(pflicht_, indexEbenen_);
}

// True only if the identifier has an index at this position, which collectPflichtfelder relies on
// before it subscripts. Position 0 is tested against the first range alone, even when it is also
// the innermost level; a level between the first and the innermost has no bound.
bool MetaLokalePflichtInfo::liegtImBereich(const RtInternalIdentifier& identifier, int position) const {
    const std::vector<int>& indizes = identifier.getIndizes();
    const std::size_t p = static_cast<std::size_t>(position);
    if (position == 0) {
        return !indizes.empty() && imBereich(indizes.front(), ersterBereich_);
    }
    if (indizes.size() == p + 1) {
        return imBereich(indizes.back(), letzterBereich_);
    }
    return indizes.size() > p + 1;
}

void MetaLokalePflichtInfo::collectPflichtfelder(const std::set<RtInternalIdentifier>& identifier, int wert,
                                                 std::set<RtInternalIdentifier>& pflichtfelder,
                                                 const IMetaLaufzeit& laufzeit) const {
    std::vector<int> von;
    std::vector<int> bis;
    // With no open level the walk still needs one visit, so that fixed patterns are tested once.
    if (indexEbenen_.empty()) {
        von.push_back(1);
        bis.push_back(1);
    } else {
        const int letzte = *indexEbenen_.rbegin();
        for (int position = 0; position <= letzte; ++position) {
            if (indexEbenen_.count(position) == 0) {
                von.push_back(1);
                bis.push_back(1);
                continue;
            }
            // A flag marks the first hit, not a comparison with UNGESETZT, because -9 can itself
            // be an index within a parsed range.
            bool gesetzt = false;
            int kleinster = UNGESETZT;
            int groesster = UNGESETZT;
            for (const RtInternalIdentifier& id : identifier) {
                if (!liegtImBereich(id, position)) {
                    continue;
                }
                const int index = id.getIndizes()[static_cast<std::size_t>(position)];
                kleinster = gesetzt ? std::min(kleinster, index) : index;
                groesster = gesetzt ? std::max(groesster, index) : index;
                gesetzt = true;
            }
            // A level without a hit becomes -9 to -9, a single step, so the other levels are still
            // walked. For f(2,3) and f(4,1), both within the ranges, the box is 2 to 4 by 1 to 3,
            // nine combinations.
            von.push_back(kleinster);
            bis.push_back(groesster);
        }
    }
    laufzeit.kombinationen(von, bis, [&](const std::vector<int>& indizes) {
        std::vector<RtInternalIdentifier> ausgeloest;
        for (const RtIdentifierPattern& muster : ausloeser_) {
            ausgeloest.push_back(muster.instantiate(indizes, wert));
        }
        // All occurrences must be matched at the same combination, though different triggers may
        // match them. An empty set counts as matched, since all_of holds for an empty range.
        const bool alleGetroffen =
            std::all_of(identifier.begin(), identifier.end(), [&](const RtInternalIdentifier& id) {
                return std::any_of(ausgeloest.begin(), ausgeloest.end(), [&](const RtInternalIdentifier& a) {
                    return meta_ != nullptr ? a.matches(id, *meta_) : a.matches(id);
                });
            });
        if (alleGetroffen) {
            for (const RtIdentifierPattern& muster : pflicht_) {
                pflichtfelder.insert(muster.instantiate(indizes, wert));
            }
        }
    });
}

}  // namespace tamrinrules_37_0
