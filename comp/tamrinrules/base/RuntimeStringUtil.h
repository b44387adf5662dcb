#pragma once

// Byte-string helpers shared by the runtime, its metadata and the formal
// checks, and the runtime's global text constants.
//
// Texts are std::string byte strings (rule texts UTF-8, some data kinds
// ISO-8859-15); comparisons are byte-wise and locale-free, numbers are
// written in the classic locale. Paths are field or container paths such as
// "/GewSt1A/Allgemeine_Angaben/4001503".
//
//   split("/a/b", '/', v)        // v gets "", "a", "b"
//   pfadPraefix("/A/B/C", 1)     // "/A/B"
//   isBlank(" \t ")              // true; isBlank(" \t \n") is false
//   escapeXml("<a & 'b'>")       // "&lt;a &amp; &apos;b&apos;&gt;"
//
// Stateless free functions; none throws except for allocation failures. The
// constants are built during static initialisation and must not be read by
// another static's constructor.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tamrinrules_37_0 {

// Message placeholders: separates a field reference from an enumeration
// category / asks for a field's value / a field's value at the current row.
extern const std::string PFAD_PFEIL;     // "->"
extern const std::string WERT_SUFFIX;    // ".Wert"
extern const std::string INDEX_PRAEFIX;  // "index("

// Tags of the test-case record.
extern const std::string TESTFALL_DATEN_ANFANG;     // "<Daten>"
extern const std::string TESTFALL_DATEN_ENDE;       // "</Daten>"
extern const std::string TESTFALL_ERGEBNIS_ANFANG;  // "<Ergebnis>"
extern const std::string TESTFALL_ERGEBNIS_ENDE;    // "</Ergebnis>"
extern const std::string TESTFALL_ENDE;             // "</Testfall>"
// Lead text of a failure while the test-case record is written.
extern const std::string DEBUG_AUSGABE_FEHLER;

// The empty text, for lookups that return a reference when nothing is found.
extern const std::string LEERER_TEXT;

// Parts of an XML declaration.
extern const std::string XML_DEKLARATION_ANFANG;  // "<?xml"
extern const std::string XML_DEKLARATION_ENDE;    // "?>"
extern const std::string XML_ENCODING;            // "encoding"

// The five XML entities by character: & " ' < >.
extern const std::map<char, std::string> XML_ENTITAETEN;

// Every occurrence of search replaced, left to right, replaced text is not
// scanned again; an empty search leaves the text unchanged.
std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement);
// Every byte equal to von becomes nach.
std::string replaceChar(const std::string& text, char von, char nach);
// Every byte that occurs in zeichen is replaced by the replacement text.
std::string replaceAnyOf(const std::string& text, const std::string& zeichen, const std::string& replacement);

std::string join(const std::vector<std::string>& teile, const std::string& trenner);
std::string join(const std::vector<std::string>& teile, char trenner);
// Appends the pieces between separators: an empty text gives one empty
// piece, a separator at the end an empty last piece.
void split(const std::string& text, char trenner, std::vector<std::string>& teile);

bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);
// True for "" and for "null" (lower case only).
bool isNullOrEmpty(const std::string& text);
// Removes blanks from both ends, then tabs, then line feeds, then carriage
// returns (each pass only its own character); true when nothing remains.
bool isBlank(const std::string& text);
// The text without the characters of zeichen at both ends.
std::string trim(const std::string& text, const std::string& zeichen);
// Without the first and last character; "" for fewer than 2 characters.
std::string stripFirstAndLast(const std::string& text);
// Number of bytes equal to c.
int count(const std::string& text, char c);
// At least one byte, each an ASCII digit.
bool nurZiffern(const std::string& text);
// First / last byte is a blank or a tab; false for an empty text.
bool startsWithBlank(std::string_view text);
bool endsWithBlank(std::string_view text);
// The leading decimal number (white space skipped, stops at the first other
// character); 0 when there is none. Out-of-range values saturate.
long stringToLong(const std::string& text);
std::string intToString(int wert);
std::string int64ToString(long long wert);

int countSlashes(const std::string& pfad);
// Number of '/' minus 1: the depth of a path below its root.
int getPfadTiefe(const std::string& pfad);
// For a path beginning with '/': its first n+1 components; the whole path
// when it has fewer.
std::string pfadPraefix(const std::string& pfad, int n);
// The first element of an absolute path (the form name).
std::string getFirstPathElement(const std::string& pfad);
// Position of the first element equal to wert; -1 when none.
int indexOf(const std::vector<long>& werte, long wert);

// Each of & " ' < > replaced by its entity, all other bytes copied.
std::string escapeXml(const std::string& text);
// True when the text begins with "<?xml", has "?>" after the first five
// characters and "encoding" before that "?>".
bool hatXmlDeklarationMitEncoding(const std::string& text);

}  // namespace tamrinrules_37_0
