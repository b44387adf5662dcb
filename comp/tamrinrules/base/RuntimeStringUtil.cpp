/*
 * Supplies text constants and stateless helpers for replacing, joining, splitting, trimming,
 * converting numbers, cutting slash-separated paths and escaping XML. Results are returned as new
 * values, except that split appends to the caller's vector. The functions work on single bytes, so
 * a multi-byte UTF-8 character counts as several characters. The path helpers that cut a path look
 * for the next slash from position 1, because they expect position 0 to hold the leading one.
 */
#include "tamrinrules/base/RuntimeStringUtil.h"

#include <algorithm>
#include <cstdlib>

namespace tamrinrules_37_0 {

const std::string PFAD_PFEIL = "->";
const std::string WERT_SUFFIX = ".Wert";
const std::string INDEX_PRAEFIX = "index(";

const std::string TESTFALL_DATEN_ANFANG = "<Daten>";
const std::string TESTFALL_DATEN_ENDE = "</Daten>";
const std::string TESTFALL_ERGEBNIS_ANFANG = "<Ergebnis>";
const std::string TESTFALL_ERGEBNIS_ENDE = "</Ergebnis>";
const std::string TESTFALL_ENDE = "</Testfall>";
const std::string DEBUG_AUSGABE_FEHLER = "Beim Erstellen der Debug-Ausgabe fliegt folgende Exception: ";

const std::string LEERER_TEXT;

const std::string XML_DEKLARATION_ANFANG = "<?xml";
const std::string XML_DEKLARATION_ENDE = "?>";
const std::string XML_ENCODING = "encoding";

// Drives escapeXml: a character without an entry here is copied unchanged.
const std::map<char, std::string> XML_ENTITAETEN = {
    {'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"},
};

namespace {

// One trimming pass for a single character on both ends.
std::string ohneRand(const std::string& text, char c) {
    // A text made up solely of c has no first other character and gives an empty result; past this
    // check find_last_not_of is sure to find something.
    std::string::size_type anfang = text.find_first_not_of(c);
    if (anfang == std::string::npos) return std::string();
    return text.substr(anfang, text.find_last_not_of(c) - anfang + 1);
}

bool isBlankOderTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Works left to right on the original text, so inserted replacements are not searched again and
// matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba". An empty search text would
// match at every position without advancing the loop, hence the early return.
std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty()) return text;
    std::string ergebnis;
    std::string::size_type pos = 0;
    for (std::string::size_type fund; (fund = text.find(search, pos)) != std::string::npos;
         pos = fund + search.size()) {
        ergebnis.append(text, pos, fund - pos);
        ergebnis += replacement;
    }
    ergebnis.append(text, pos, std::string::npos);
    return ergebnis;
}

std::string replaceChar(const std::string& text, char von, char nach) {
    std::string ergebnis(text);
    for (char& c : ergebnis) {
        if (c == von) c = nach;
    }
    return ergebnis;
}

// zeichen is a set of single characters, not a text to find. Each hit is replaced separately, so
// two neighbouring hits give the replacement twice.
std::string replaceAnyOf(const std::string& text, const std::string& zeichen, const std::string& replacement) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (char c : text) {
        if (zeichen.find(c) != std::string::npos) {
            ergebnis += replacement;
        } else {
            ergebnis += c;
        }
    }
    return ergebnis;
}

// Empty parts keep their separators: "a", "" and "b" joined with "," give "a,,b". No parts give an
// empty text.
std::string join(const std::vector<std::string>& teile, const std::string& trenner) {
    std::string ergebnis;
    for (std::vector<std::string>::size_type i = 0; i < teile.size(); ++i) {
        if (i > 0) ergebnis += trenner;
        ergebnis += teile[i];
    }
    return ergebnis;
}

// The conversion to a string selects the other overload; passing the char on would call this
// function again.
std::string join(const std::vector<std::string>& teile, char trenner) { return join(teile, std::string(1, trenner)); }

// Appends without clearing teile first. Empty pieces are kept: "a;;b" gives "a", "" and "b", a
// trailing separator adds an empty last piece, and an empty text adds one empty piece.
void split(const std::string& text, char trenner, std::vector<std::string>& teile) {
    std::string::size_type anfang = 0;
    for (std::string::size_type pos; (pos = text.find(trenner, anfang)) != std::string::npos; anfang = pos + 1) {
        teile.push_back(text.substr(anfang, pos - anfang));
    }
    teile.push_back(text.substr(anfang));
}

// The length test comes first so that a text shorter than the prefix is rejected before any
// comparison; an empty prefix fits every text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test also guards the subtraction, which would wrap around for a suffix longer
    // than the text.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The literal word "null" counts as empty too, in exactly this lower-case spelling.
bool isNullOrEmpty(const std::string& text) { return text.empty() || text == "null"; }

bool isBlank(const std::string& text) {
    std::string rest = ohneRand(text, ' ');
    rest = ohneRand(rest, '\t');
    rest = ohneRand(rest, '\n');
    rest = ohneRand(rest, '\r');
    return rest.empty();
}

// zeichen is a set: any mixture of its characters is removed from both ends in one pass, and those
// inside the text stay.
std::string trim(const std::string& text, const std::string& zeichen) {
    std::string::size_type anfang = text.find_first_not_of(zeichen);
    if (anfang == std::string::npos) return std::string();
    return text.substr(anfang, text.find_last_not_of(zeichen) - anfang + 1);
}

// Removes the outer characters without looking at what they are, for example a pair of quotes; a
// text of two characters becomes empty.
std::string stripFirstAndLast(const std::string& text) {
    if (text.size() < 2) return std::string();
    return text.substr(1, text.size() - 2);
}

int count(const std::string& text, char c) {
    int n = 0;
    for (char z : text) {
        if (z == c) ++n;
    }
    return n;
}

// An empty text is not a number, and signs or blanks are refused. Length is not limited, so a true
// result does not mean that the value fits a long.
bool nurZiffern(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWithBlank(std::string_view text) { return !text.empty() && isBlankOderTab(text.front()); }

bool endsWithBlank(std::string_view text) { return !text.empty() && isBlankOderTab(text.back()); }

// Follows strtol: leading white space is skipped, reading stops at the first non-digit ("12a"
// gives 12), a text without a number gives 0, and values out of range are clamped to the limits of
// long.
long stringToLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::string intToString(int wert) { return std::to_string(wert); }

std::string int64ToString(long long wert) { return std::to_string(wert); }

int countSlashes(const std::string& pfad) { return count(pfad, '/'); }

// Counts levels below the first element: "/a" gives 0, "/a/b/c" gives 2, and a text without a
// slash gives -1.
int getPfadTiefe(const std::string& pfad) { return countSlashes(pfad) - 1; }

// Keeps the first n + 1 elements: for "/a/b/c", n = 0 gives "/a" and n = 1 gives "/a/b". When the
// path has no further slash, it is returned whole.
std::string pfadPraefix(const std::string& pfad, int n) {
    std::string::size_type q = pfad.find('/', 1);
    for (int i = 0; i < n && q != std::string::npos; ++i) q = pfad.find('/', q + 1);
    if (q == std::string::npos) return pfad;
    return pfad.substr(0, q);
}

// The first character is dropped unchecked as the leading slash, so "/a/b" gives "a"; "/" alone
// and an empty path give an empty text.
std::string getFirstPathElement(const std::string& pfad) {
    if (pfad.size() < 2) return std::string();
    std::string::size_type ende = pfad.find('/', 1);
    if (ende == std::string::npos) return pfad.substr(1);
    return pfad.substr(1, ende - 1);
}

// With duplicates the position of the first one is returned, and -1 when the value does not occur.
int indexOf(const std::vector<long>& werte, long wert) {
    for (std::vector<long>::size_type i = 0; i < werte.size(); ++i) {
        if (werte[i] == wert) return int(i);
    }
    return -1;
}

// One pass over the source characters keeps the ampersands of inserted entities from being escaped
// again. Text that already holds entities is escaped once more: "&lt;" becomes "&amp;lt;".
std::string escapeXml(const std::string& text) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (char c : text) {
        std::map<char, std::string>::const_iterator it = XML_ENTITAETEN.find(c);
        if (it == XML_ENTITAETEN.end()) {
            ergebnis += c;
        } else {
            ergebnis += it->second;
        }
    }
    return ergebnis;
}

bool hatXmlDeklarationMitEncoding(const std::string& text) {
    if (!startsWith(text, XML_DEKLARATION_ANFANG)) return false;
    std::string::size_type ende = text.find(XML_DEKLARATION_ENDE, XML_DEKLARATION_ANFANG.size());
    if (ende == std::string::npos) return false;
    // The first "encoding" in the text must come before the end of the declaration, so the word
    // appearing later in the document content does not count.
    std::string::size_type encoding = text.find(XML_ENCODING);
    return encoding != std::string::npos && encoding <= ende;
}

}  // namespace tamrinrules_37_0
