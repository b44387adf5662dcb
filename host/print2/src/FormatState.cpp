/*
 * Keeps the variables that are visible while a document is formatted. Contexts form a stack:
 * openContext adds a store whose enclosing store is the context below it or, for the first one,
 * the document's store. Reads start in one store and go outward until the name turns up, while
 * writes stay in the store they are called on, so closing a context uncovers the outer values
 * again. Values are kept as text, int or unsigned and converted on reading. Named services and a
 * list splitter stand beside the stack.
 */
#include "print2/FormatState.h"

#include <sstream>

namespace kavo::print2 {

namespace {

struct AlsText : boost::static_visitor<std::string> {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(int zahl) const { return std::to_string(zahl); }
    std::string operator()(unsigned zahl) const { return std::to_string(zahl); }
};

// Whole texts of an optional sign and digits in the int range only.
bool leseInt(const std::string& text, int& zahl) {
    if (text.empty()) return false;
    std::size_t pos = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (pos == text.size()) return false;
    long long wert = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        wert = wert * 10 + (text[i] - '0');
        // Stops long digit strings before wert can overflow. 2147483648 itself must pass here,
        // since with a minus sign it is the smallest int; the range test after the loop refuses it
        // without one.
        if (wert > 2147483648LL) return false;
    }
    if (text[0] == '-') wert = -wert;
    if (wert > 2147483647LL || wert < -2147483648LL) return false;
    zahl = static_cast<int>(wert);
    return true;
}

}  // namespace

FormatStateVariables::FormatStateVariables(unsigned contextId, FormatStateVariables* enclosing)
    : contextId_(contextId), enclosing_(enclosing) {}

FormatStateVariables::~FormatStateVariables() = default;

// The nearest store wins: a name set in a context and in the document gives the context's value.
// The pointer leads into that store's map, so it is good only while the entry exists.
const FormatStateVariables::Value* FormatStateVariables::find(const std::string& name) const {
    for (const FormatStateVariables* store = this; store != nullptr; store = store->enclosing_.get()) {
        const auto it = store->values_.find(name);
        if (it != store->values_.end()) return &it->second;
    }
    return nullptr;
}

bool FormatStateVariables::getStringVariable(const std::string& name, std::string& value) const {
    const Value* gefunden = find(name);
    if (gefunden == nullptr) return false;
    value = boost::apply_visitor(AlsText(), *gefunden);
    return true;
}

// An int is returned as it is, an unsigned only up to 2147483647, and a text only if leseInt
// accepts all of it: "12" gives 12, while "12a" and the unsigned 4000000000 give false. On false,
// value keeps what it held.
bool FormatStateVariables::getIntVariable(const std::string& name, int& value) const {
    const Value* gefunden = find(name);
    if (gefunden == nullptr) return false;
    if (const int* zahl = boost::get<int>(gefunden)) {
        value = *zahl;
        return true;
    }
    if (const unsigned* zahl = boost::get<unsigned>(gefunden)) {
        if (*zahl > 2147483647u) return false;
        value = static_cast<int>(*zahl);
        return true;
    }
    return leseInt(boost::get<std::string>(*gefunden), value);
}

// An enclosing store's variable of the same name is hidden, not changed. The new value also brings
// its type, so a text set over an int is a text from then on.
void FormatStateVariables::setStringVariable(const std::string& name, const std::string& value) {
    values_[name] = value;
}
void FormatStateVariables::setIntVariable(const std::string& name, int value) { values_[name] = value; }
void FormatStateVariables::setUnsignedVariable(const std::string& name, unsigned value) { values_[name] = value; }

bool FormatStateVariables::hasVariable(const std::string& name) const { return find(name) != nullptr; }

std::string FormatStateVariables::dump() const {
    std::ostringstream text;
    text << "FormatStateVariables context=" << contextId_;
    for (const auto& eintrag : values_) {
        text << "\n  " << eintrag.first << "=" << boost::apply_visitor(AlsText(), eintrag.second);
    }
    return text.str();
}

// The document's store has no enclosing store, so an unsuccessful search through the contexts ends
// there.
FormatState::FormatState() : global_(new FormatStateVariables(0, nullptr)) {}

FormatState::~FormatState() = default;

// Hands out the store itself, not a copy, so what the caller sets is seen by later reads. The
// local scope means the innermost open context and fails while none is open; it does not fall back
// to the document's store by itself.
bool FormatState::getVariables(int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const {
    if (scope == SCOPE_GLOBAL) {
        variables = global_;
        return true;
    }
    if (scope == SCOPE_LOCAL && !contexts_.empty()) {
        variables = contexts_.back();
        return true;
    }
    return false;
}

// Needs two open contexts. With one open the answer is false, although that context's reads do
// fall back to the document's store.
bool FormatState::getParentVariables(int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const {
    if (scope != SCOPE_LOCAL || contexts_.size() < 2) return false;
    variables = contexts_[contexts_.size() - 2];
    return true;
}

unsigned FormatState::openContext() {
    FormatStateVariables* aussen = contexts_.empty() ? global_.get() : contexts_.back().get();
    // Ids are not given back on closing, so a context opened after a close differs from the closed
    // one.
    const unsigned id = nextContextId_++;
    contexts_.emplace_back(new FormatStateVariables(id, aussen));
    return id;
}

void FormatState::closeContext() {
    // The document's store is not on this stack, so surplus calls cannot remove it. A closed store
    // lives on while someone still holds a counting pointer to it.
    if (!contexts_.empty()) contexts_.pop_back();
}

void FormatState::registerService(const std::string& name, BaseObject* service) { services_[name] = service; }

void FormatState::removeService(const std::string& name) { services_.erase(name); }

// Null for an unknown name. The plain pointer adds no reference, so it must not be used after the
// service's last holder has let go.
BaseObject* FormatState::getService(const std::string& name) const {
    const auto it = services_.find(name);
    return it == services_.end() ? nullptr : it->second.get();
}

#define KAVO_PRINT2_NAME(funktion, text)     \
    const std::string& funktion() {          \
        static const std::string name(text); \
        return name;                         \
    }

KAVO_PRINT2_NAME(getKAVOPRINT2_CONTEXT_PRINT_MODE, "kavoprint.druckmodus")
KAVO_PRINT2_NAME(getContext_KEY_LETZTER_SB, "kavoprint.context.letzterSachbereich")
KAVO_PRINT2_NAME(getPrintOutput_VAR_FIELD_SBKEY, "feld.ausgabe.sbschluessel")
KAVO_PRINT2_NAME(getPrintOutput_VAR_FIELD_SB, "feld.ausgabe.sachbereich")
KAVO_PRINT2_NAME(getPrintOutput_VAR_FIELD_VALUE, "feld.ausgabe.wert")
KAVO_PRINT2_NAME(getPrintOutput_VAR_FIELD_KZ, "feld.ausgabe.kennzahl")
KAVO_PRINT2_NAME(getPrintOutput_VAR_FIELD_KZVALUE, "feld.ausgabe.kennzahlwert")

#undef KAVO_PRINT2_NAME

std::vector<std::string> PrintUtil_splitStringX(const std::string& text, const std::string& separator) {
    // Pieces lose blanks, tabs and line ends at both sides, but empty pieces stay: "4000101,
    // 4000102" gives two clean numbers, "a,,b" has an empty middle piece and "a," an empty last
    // one. An empty text gives no pieces.
    std::vector<std::string> teile;
    if (text.empty()) return teile;
    const auto ohneRand = [](const std::string& teil) {
        const std::size_t anfang = teil.find_first_not_of(" \t\r\n");
        if (anfang == std::string::npos) return std::string();
        return teil.substr(anfang, teil.find_last_not_of(" \t\r\n") - anfang + 1);
    };
    std::size_t start = 0;
    while (true) {
        // An empty separator would be found at start again and again without moving on, so it
        // counts as not found and the whole text becomes one piece.
        const std::size_t pos = separator.empty() ? std::string::npos : text.find(separator, start);
        if (pos == std::string::npos) {
            teile.push_back(ohneRand(text.substr(start)));
            break;
        }
        teile.push_back(ohneRand(text.substr(start, pos - start)));
        start = pos + separator.size();
    }
    return teile;
}

}  // namespace kavo::print2
