#pragma once

// The data sorter: hands data back with the instances of repeated containers
// in the order of the data kind's sort information (container path -> sort
// keys, each a field name below the container and an order code, 0
// ascending) and renumbered from 1. Data are sorted only when they pass the
// formal check of a validation run without any finding; otherwise, and when
// the data kind has no sort information, the same data object comes back.
//
//   /L instances 1, 2, 3 with /L/Nr = 3, 1, 2, keys {("Nr", 0)}
//     -> instance 1 holds Nr 1, instance 2 Nr 2, instance 3 Nr 3, each with
//        all its other fields and rows
//
// The data are read into a tree of container instances (DataGroupNode) and
// field occurrences (DataFieldNode) and written back into a new DatenImpl.
// Every occurrence keeps its own row indices and sub-area number; only the
// instance numbers of sorted containers change. The instances of each
// sub-area form a list of their own: instance 1 of sub-area 2 and instance 1
// of sub-area 3 are two instances, sorted and renumbered apart, each with its
// own container value. Identifiers may name fields
// by path or by unique name; the grouping follows the field's path.
//
// sort: the new DatenImpl belongs to the caller, and the given data have
// been deleted, only once the new object is complete; any failure leaves the
// given data untouched and owned by the caller. Texts of its failures:
//   "Entity '<path>' was not found in the generated code."   neither field
//       nor container;
// errors of the metadata view and of the formal check pass through.
//
// A sorter belongs to one call and one thread; the metadata view is not
// owned and must outlive it.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class IMetaLaufzeit;

// One field occurrence: its path as the data named it, its indices below its
// container instance (the row; all indices for a field outside any
// instance), its sub-area number and its value.
struct DataFieldNode {
    DataFieldNode(const std::string& pfad, const std::vector<int>& zeilen, int usb, const std::string& wert)
        : pfad(pfad), zeilen(zeilen), usb(usb), wert(wert) {}

    std::string pfad;
    std::vector<int> zeilen;
    int usb;
    std::string wert;
};

// One container instance. Two nodes are the same instance when path, index
// and sub-area number are equal; copying copies the whole subtree.
class DataGroupNode {
public:
    using Kinder = std::map<std::string, std::vector<DataGroupNode>>;
    // Field path (absolute) -> its occurrences in order of appearance.
    using Felder = std::map<std::string, std::vector<DataFieldNode>>;

    DataGroupNode(const std::string& pfad, int index, int usb = -2);

    const std::string& getPfad() const { return pfad_; }
    int getIndex() const { return index_; }
    int getUsb() const { return usb_; }
    void setIndex(int index) { index_ = index; }
    bool hatWert() const { return hatWert_; }
    const std::string& getWert() const { return wert_; }
    int getWertUsb() const { return wertUsb_; }
    // The value of the container itself; the first one stays.
    void setWert(const std::string& wert, int usb);

    // Adds the occurrence unless one with the same rows and sub-area number
    // is there (that one keeps its value).
    void addFeld(const std::string& absoluterPfad, const DataFieldNode& feld);
    // The value of the first occurrence of the field; null when none.
    const std::string* getFeldwert(const std::string& absoluterPfad) const;
    // The instance of the child container list with that index and sub-area
    // number, appended when missing.
    DataGroupNode& getKind(const std::string& pfad, int index, int usb = -2);

    const Felder& getFelder() const { return felder_; }
    Kinder& getKinder() { return kinder_; }
    const Kinder& getKinder() const { return kinder_; }

private:
    std::string pfad_;
    int index_;
    int usb_;
    bool hatWert_;
    std::string wert_;
    int wertUsb_;
    Felder felder_;
    Kinder kinder_;
};

// The order of the instances of one container by its sort keys.
class DataGroupNodeComparator {
public:
    DataGroupNodeComparator(const std::string& pfad, const SortInfo::mapped_type& schluessel,
                            const IMetaDataValidierung* meta);

    // Whether a sorts before b: the first key whose values differ decides
    // (an instance without the value after one with it, whatever the order
    // code); all equal: the smaller former index first.
    bool operator()(const DataGroupNode& a, const DataGroupNode& b) const;

private:
    int vergleiche(const DataGroupNode& a, const DataGroupNode& b,
                   const SortInfo::mapped_type::value_type& schluessel) const;

    std::string pfad_;
    SortInfo::mapped_type schluessel_;
    const IMetaDataValidierung* meta_;
};

class ISorter {
public:
    virtual ~ISorter() {}
    // The given data unchanged, or new data owned by the caller (the given
    // data then deleted). `logger` may be null.
    virtual IDaten* sort(IDaten* daten, IErgebnis* ergebnis, const ILogger* logger) = 0;
};

class AbstractSorter : public ISorter {
public:
    explicit AbstractSorter(IMetaDataValidierung* meta);

    IDaten* sort(IDaten* daten, IErgebnis* ergebnis, const ILogger* logger) override;

    virtual const SortInfo& getSortInfo() const = 0;
    // Whether the data may be sorted.
    virtual bool pruefeDaten(const SortInfo& sortInfo, IDaten* daten, IErgebnis* ergebnis, const ILogger* logger) = 0;
    // Called with the built tree (the root holds what lies outside every
    // container instance) before sorting.
    virtual void vorSortierung(DataGroupNode& baum);
    // Renumbers the instances of one sorted container list (those of one
    // sub-area).
    virtual void nummeriereNeu(std::vector<DataGroupNode>& instanzen) = 0;

protected:
    IMetaDataValidierung* meta_;

private:
    void baueBaum(const IDaten& daten, DataGroupNode& baum) const;
    void sortiere(DataGroupNode::Kinder& kinder, const SortInfo& sortInfo);
};

class StandardSorter : public AbstractSorter {
public:
    // The runtime runs the formal check; it is not owned.
    StandardSorter(IMetaDataValidierung* meta, const IMetaLaufzeit* laufzeit);

    // The view's sort information.
    const SortInfo& getSortInfo() const override;
    // False without sort information or without a runtime; else the formal
    // check of every value, reported into `ergebnis` (findings "testIDNummer"
    // dropped): true when nothing was reported.
    bool pruefeDaten(const SortInfo& sortInfo, IDaten* daten, IErgebnis* ergebnis, const ILogger* logger) override;
    // The i-th instance gets the index i + 1.
    void nummeriereNeu(std::vector<DataGroupNode>& instanzen) override;

private:
    const IMetaLaufzeit* laufzeit_;
};

}  // namespace tamrinrules_37_0
