#pragma once

// TypesafeEnum: an enumeration value that cannot be mixed up with a plain
// int or with another enumeration. `Def` is a struct that declares the
// enumeration `Type`; the wrapper derives from it, so the enumerators are
// reachable through the wrapper's name (SortOrder::ABSTEIGEND).
//
// SortOrder_def: the order code of a sort key: 0 ascending, any other value
// descending. Generated tables give the code as an int, so every int is a
// valid value (the enumeration has a fixed underlying type).

namespace tamrinrules_37_0 {

template <typename Def, typename Inner = typename Def::Type>
class TypesafeEnum : public Def {
public:
    using Typ = Inner;

    TypesafeEnum() : wert_(Inner()) {}
    TypesafeEnum(Inner wert) : wert_(wert) {}

    Inner getWert() const { return wert_; }

    bool operator==(const TypesafeEnum& other) const { return wert_ == other.wert_; }
    bool operator!=(const TypesafeEnum& other) const { return wert_ != other.wert_; }
    bool operator<(const TypesafeEnum& other) const { return wert_ < other.wert_; }

private:
    Inner wert_;
};

struct SortOrder_def {
    enum Type : int { AUFSTEIGEND = 0, ABSTEIGEND = 1 };
};

using SortOrder = TypesafeEnum<SortOrder_def, SortOrder_def::Type>;

// The order code of a generated sort entry as a sort order.
inline SortOrder sortOrderAusCode(int code) { return SortOrder(static_cast<SortOrder_def::Type>(code)); }

inline bool isAufsteigend(const SortOrder& order) { return order.getWert() == SortOrder_def::AUFSTEIGEND; }

}  // namespace tamrinrules_37_0
