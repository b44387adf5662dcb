#pragma once

// UsbMapping: the numbering of the sub-areas (Untersachbereiche, USBs) of a
// run. The host numbers sub-areas as it pleases; the runtime works with its
// own numbers 1, 2, 3, ... in order of first appearance and maps back when a
// finding is reported:
//
//   toInternal(USB 7) == 1, toInternal(USB 3) == 2, toExternal(USB 2) == 3
//
// When the data kind has sub-area index fields (fields whose value names the
// sub-area), the sub-areas are numbered by those values instead, per form
// instance (key "GewSt1A$1"), and an occurrence whose sub-area no index field
// named, or two sub-areas claiming the same value, set the incorrect flag;
// the rules that depend on sub-areas then skip themselves.
//
// Identifiers are internal ones (path = unique name). Belongs to one run; not
// synchronised; the metadata view is not owned. Errors of the view pass
// through; an index-field value that is not a 32-bit integer sets the
// incorrect flag and is otherwise ignored.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;
struct FeldAngaben;

class UsbMapping {
public:
    explicit UsbMapping(const IMetaDataValidierung* meta);

    // The internal sub-area number of an occurrence numbered as given. 0, -2
    // and the numbers of fields without sub-areas are returned unchanged.
    // `feld`, when given, is the identifier's entry in the data kind's field
    // table, which then answers instead of the metadata view.
    int toInternal(const RtInternalIdentifier& identifier, const FeldAngaben* feld = nullptr);
    // The given number of an occurrence carrying an internal number; 1 when
    // the number is unknown. 0 and -2 are returned unchanged.
    int toExternal(const RtInternalIdentifier& identifier) const;
    // Records the sub-area of a converted value of a field with sub-areas;
    // with sub-area index fields only the values of those fields count.
    void preassign(const RtInternalIdentifier& identifier, std::string_view wert, const FeldAngaben* feld = nullptr);
    // Without index fields only the sub-area number counts: the same for a
    // value of that sub-area.
    void preassign(int usb) { internVon(usb); }
    bool hatIndexFelder() const { return nachIndexFeld_; }
    // The decimal given number (or index-field value) of an internal number;
    // "0" when there is none.
    std::string getText(int intern) const;
    // Inserts every identifier of `in` with its sub-area number made internal.
    void mapAll(const std::set<RtInternalIdentifier>& in, std::set<RtInternalIdentifier>& out);

    bool isIncorrect() const { return incorrect_; }
    // The number of distinct given numbers (or index-field values) numbered.
    int numberOfValues() const { return anzahlWerte_; }
    // Internal number -> given number (or index-field value).
    std::map<int, int> getInternZuWert() const;

private:
    // The two numberings of one key.
    struct Karten {
        std::map<int, int>* internZuGegeben = nullptr;
        std::map<int, int>* gegebenZuIntern = nullptr;
    };

    std::string schluessel(const RtInternalIdentifier& identifier, bool nullAlsEins,
                           const FeldAngaben* feld = nullptr) const;
    // The numberings of a key, created empty when new (an empty numbering
    // answers as a missing one).
    Karten kartenVon(const std::string& schluessel);
    void weiseZu(const Karten& karten, int gegeben, int wert);
    // The internal number of a given number (or index-field value), numbered
    // anew when it is new.
    int internVon(int wert);
    // The internal number of the value; 0 when it has none.
    int bekanntesIntern(int wert) const;
    // The value of an internal number, or KEIN_WERT (no int).
    std::int64_t wertVon(int intern) const;
    static constexpr std::int64_t KEIN_WERT = INT64_MIN;

    std::map<std::string, std::map<int, int>> internZuGegebenJeSchluessel_;
    std::map<std::string, std::map<int, int>> gegebenZuInternJeSchluessel_;
    // The given number (or index-field value) of internal number n at n - 1;
    // KEIN_WERT where the number stands for no value (a sub-area no index
    // field named).
    std::vector<std::int64_t> internZuWert_;
    // The internal number of each value from 0 to below DICHT at its place
    // (0: none yet), of the others in the map: sub-area numbers and index
    // values are small, and a place costs no node.
    static constexpr int DICHT = 1 << 12;
    std::vector<int> dichtZuIntern_;
    std::map<int, int> wertZuIntern_;
    int anzahlWerte_ = 0;
    int zaehler_;
    // The last number asked of internVon and its answer (valid once zaehler_ > 0).
    int letzterWert_ = 0;
    int letzterIntern_ = 0;
    bool nachIndexFeld_;
    bool incorrect_;
    const IMetaDataValidierung* meta_;
    // The form of each name asked for, found in the metadata once.
    mutable std::unordered_map<std::string, std::string> formJeName_;
};

}  // namespace tamrinrules_37_0
