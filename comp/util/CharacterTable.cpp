#include "util/CharacterTable.h"

#include <array>

namespace kavo::util {

namespace {

struct Category {
    CharClass charClass;
    CharKind kind;
};

// Class and kind by Unicode general category.
constexpr Category Cc{CharClass::Control, CharKind::Control};
constexpr Category Nd{CharClass::Number, CharKind::DecimalDigit};
constexpr Category No{CharClass::Number, CharKind::Other};
constexpr Category Lu{CharClass::Letter, CharKind::UppercaseLetter};
constexpr Category Ll{CharClass::Letter, CharKind::LowercaseLetter};
constexpr Category Po{CharClass::Punctuation, CharKind::Other};
constexpr Category Pi{CharClass::Punctuation, CharKind::OpeningQuote};
constexpr Category Pf{CharClass::Punctuation, CharKind::ClosingQuote};
constexpr Category Ps{CharClass::Punctuation, CharKind::OpeningBracket};
constexpr Category Pe{CharClass::Punctuation, CharKind::ClosingBracket};
constexpr Category Pd{CharClass::Punctuation, CharKind::Dash};
constexpr Category Pc{CharClass::Punctuation, CharKind::Connector};
constexpr Category So{CharClass::Symbol, CharKind::Other};
constexpr Category Sk{CharClass::Symbol, CharKind::ModifierSymbol};
constexpr Category Sm{CharClass::Symbol, CharKind::MathSymbol};
constexpr Category Sc{CharClass::Symbol, CharKind::CurrencySymbol};
constexpr Category Zs{CharClass::Separator, CharKind::Space};

struct Entry {
    std::uint16_t codePoint;
    Category category;
    std::uint16_t isoByte;
    std::uint16_t permitted;
    std::uint32_t casePartner;
};

// The characters in ascending order. Departures from the Unicode data are
// deliberate: "§" and "¶" count as symbols, "ª" and "º" as lower-case
// letters; "İ" and "ı" have no partner (their partners would be the ASCII "i"
// and "I", which must keep their own pairing); a partner outside the table is
// none ("µ", "Ậ"), and "ß" has none although "ẞ" lower-cases to it.
// Permitted: every character with an ISO-8859-15 byte except TAB, LF, CR,
// "©", "¶" and "·".
constexpr Entry ENTRIES[] = {
    //   code    cat  ISO  perm partner
    {0x0009, Cc, 0x09, 0, 0x0000},  // TAB
    {0x000A, Cc, 0x0A, 0, 0x0000},  // LF
    {0x000D, Cc, 0x0D, 0, 0x0000},  // CR
    {0x0020, Zs, 0x20, 1, 0x0000},  // space
    {0x0021, Po, 0x21, 1, 0x0000},  // !  exclamation mark
    {0x0022, Po, 0x22, 1, 0x0000},  // "  quotation mark
    {0x0023, Po, 0x23, 1, 0x0000},  // #  number sign
    {0x0024, Sc, 0x24, 1, 0x0000},  // $  dollar sign
    {0x0025, Po, 0x25, 1, 0x0000},  // %  percent sign
    {0x0026, Po, 0x26, 1, 0x0000},  // &  ampersand
    {0x0027, Po, 0x27, 1, 0x0000},  // '  apostrophe
    {0x0028, Ps, 0x28, 1, 0x0000},  // (  left parenthesis
    {0x0029, Pe, 0x29, 1, 0x0000},  // )  right parenthesis
    {0x002A, Po, 0x2A, 1, 0x0000},  // *  asterisk
    {0x002B, Sm, 0x2B, 1, 0x0000},  // +  plus sign
    {0x002C, Po, 0x2C, 1, 0x0000},  // ,  comma
    {0x002D, Pd, 0x2D, 1, 0x0000},  // -  hyphen-minus
    {0x002E, Po, 0x2E, 1, 0x0000},  // .  full stop
    {0x002F, Po, 0x2F, 1, 0x0000},  // /  solidus
    {0x0030, Nd, 0x30, 1, 0x0000},  // 0  digit zero
    {0x0031, Nd, 0x31, 1, 0x0000},  // 1  digit one
    {0x0032, Nd, 0x32, 1, 0x0000},  // 2  digit two
    {0x0033, Nd, 0x33, 1, 0x0000},  // 3  digit three
    {0x0034, Nd, 0x34, 1, 0x0000},  // 4  digit four
    {0x0035, Nd, 0x35, 1, 0x0000},  // 5  digit five
    {0x0036, Nd, 0x36, 1, 0x0000},  // 6  digit six
    {0x0037, Nd, 0x37, 1, 0x0000},  // 7  digit seven
    {0x0038, Nd, 0x38, 1, 0x0000},  // 8  digit eight
    {0x0039, Nd, 0x39, 1, 0x0000},  // 9  digit nine
    {0x003A, Po, 0x3A, 1, 0x0000},  // :  colon
    {0x003B, Po, 0x3B, 1, 0x0000},  // ;  semicolon
    {0x003C, Sm, 0x3C, 1, 0x0000},  // <  less-than sign
    {0x003D, Sm, 0x3D, 1, 0x0000},  // =  equals sign
    {0x003E, Sm, 0x3E, 1, 0x0000},  // >  greater-than sign
    {0x003F, Po, 0x3F, 1, 0x0000},  // ?  question mark
    {0x0040, Po, 0x40, 1, 0x0000},  // @  commercial at
    {0x0041, Lu, 0x41, 1, 0x0061},  // A  latin capital letter a
    {0x0042, Lu, 0x42, 1, 0x0062},  // B  latin capital letter b
    {0x0043, Lu, 0x43, 1, 0x0063},  // C  latin capital letter c
    {0x0044, Lu, 0x44, 1, 0x0064},  // D  latin capital letter d
    {0x0045, Lu, 0x45, 1, 0x0065},  // E  latin capital letter e
    {0x0046, Lu, 0x46, 1, 0x0066},  // F  latin capital letter f
    {0x0047, Lu, 0x47, 1, 0x0067},  // G  latin capital letter g
    {0x0048, Lu, 0x48, 1, 0x0068},  // H  latin capital letter h
    {0x0049, Lu, 0x49, 1, 0x0069},  // I  latin capital letter i
    {0x004A, Lu, 0x4A, 1, 0x006A},  // J  latin capital letter j
    {0x004B, Lu, 0x4B, 1, 0x006B},  // K  latin capital letter k
    {0x004C, Lu, 0x4C, 1, 0x006C},  // L  latin capital letter l
    {0x004D, Lu, 0x4D, 1, 0x006D},  // M  latin capital letter m
    {0x004E, Lu, 0x4E, 1, 0x006E},  // N  latin capital letter n
    {0x004F, Lu, 0x4F, 1, 0x006F},  // O  latin capital letter o
    {0x0050, Lu, 0x50, 1, 0x0070},  // P  latin capital letter p
    {0x0051, Lu, 0x51, 1, 0x0071},  // Q  latin capital letter q
    {0x0052, Lu, 0x52, 1, 0x0072},  // R  latin capital letter r
    {0x0053, Lu, 0x53, 1, 0x0073},  // S  latin capital letter s
    {0x0054, Lu, 0x54, 1, 0x0074},  // T  latin capital letter t
    {0x0055, Lu, 0x55, 1, 0x0075},  // U  latin capital letter u
    {0x0056, Lu, 0x56, 1, 0x0076},  // V  latin capital letter v
    {0x0057, Lu, 0x57, 1, 0x0077},  // W  latin capital letter w
    {0x0058, Lu, 0x58, 1, 0x0078},  // X  latin capital letter x
    {0x0059, Lu, 0x59, 1, 0x0079},  // Y  latin capital letter y
    {0x005A, Lu, 0x5A, 1, 0x007A},  // Z  latin capital letter z
    {0x005B, Ps, 0x5B, 1, 0x0000},  // [  left square bracket
    {0x005C, Po, 0x5C, 1, 0x0000},  // \  reverse solidus
    {0x005D, Pe, 0x5D, 1, 0x0000},  // ]  right square bracket
    {0x005E, Sk, 0x5E, 1, 0x0000},  // ^  circumflex accent
    {0x005F, Pc, 0x5F, 1, 0x0000},  // _  low line
    {0x0060, Sk, 0x60, 1, 0x0000},  // `  grave accent
    {0x0061, Ll, 0x61, 1, 0x0041},  // a  latin small letter a
    {0x0062, Ll, 0x62, 1, 0x0042},  // b  latin small letter b
    {0x0063, Ll, 0x63, 1, 0x0043},  // c  latin small letter c
    {0x0064, Ll, 0x64, 1, 0x0044},  // d  latin small letter d
    {0x0065, Ll, 0x65, 1, 0x0045},  // e  latin small letter e
    {0x0066, Ll, 0x66, 1, 0x0046},  // f  latin small letter f
    {0x0067, Ll, 0x67, 1, 0x0047},  // g  latin small letter g
    {0x0068, Ll, 0x68, 1, 0x0048},  // h  latin small letter h
    {0x0069, Ll, 0x69, 1, 0x0049},  // i  latin small letter i
    {0x006A, Ll, 0x6A, 1, 0x004A},  // j  latin small letter j
    {0x006B, Ll, 0x6B, 1, 0x004B},  // k  latin small letter k
    {0x006C, Ll, 0x6C, 1, 0x004C},  // l  latin small letter l
    {0x006D, Ll, 0x6D, 1, 0x004D},  // m  latin small letter m
    {0x006E, Ll, 0x6E, 1, 0x004E},  // n  latin small letter n
    {0x006F, Ll, 0x6F, 1, 0x004F},  // o  latin small letter o
    {0x0070, Ll, 0x70, 1, 0x0050},  // p  latin small letter p
    {0x0071, Ll, 0x71, 1, 0x0051},  // q  latin small letter q
    {0x0072, Ll, 0x72, 1, 0x0052},  // r  latin small letter r
    {0x0073, Ll, 0x73, 1, 0x0053},  // s  latin small letter s
    {0x0074, Ll, 0x74, 1, 0x0054},  // t  latin small letter t
    {0x0075, Ll, 0x75, 1, 0x0055},  // u  latin small letter u
    {0x0076, Ll, 0x76, 1, 0x0056},  // v  latin small letter v
    {0x0077, Ll, 0x77, 1, 0x0057},  // w  latin small letter w
    {0x0078, Ll, 0x78, 1, 0x0058},  // x  latin small letter x
    {0x0079, Ll, 0x79, 1, 0x0059},  // y  latin small letter y
    {0x007A, Ll, 0x7A, 1, 0x005A},  // z  latin small letter z
    {0x007B, Ps, 0x7B, 1, 0x0000},  // {  left curly bracket
    {0x007C, Sm, 0x7C, 1, 0x0000},  // |  vertical line
    {0x007D, Pe, 0x7D, 1, 0x0000},  // }  right curly bracket
    {0x007E, Sm, 0x7E, 1, 0x0000},  // ~  tilde
    {0x00A1, Po, 0xA1, 1, 0x0000},  // ¡  inverted exclamation mark
    {0x00A2, Sc, 0xA2, 1, 0x0000},  // ¢  cent sign
    {0x00A3, Sc, 0xA3, 1, 0x0000},  // £  pound sign
    {0x00A4, Sc, 0x00, 0, 0x0000},  // ¤  currency sign
    {0x00A5, Sc, 0xA5, 1, 0x0000},  // ¥  yen sign
    {0x00A6, So, 0x00, 0, 0x0000},  // ¦  broken bar
    {0x00A7, So, 0xA7, 1, 0x0000},  // §  section sign
    {0x00A8, Sk, 0x00, 0, 0x0000},  // ¨  diaeresis
    {0x00A9, So, 0xA9, 0, 0x0000},  // ©  copyright sign
    {0x00AA, Ll, 0xAA, 1, 0x0000},  // ª  feminine ordinal indicator
    {0x00AB, Pi, 0xAB, 1, 0x0000},  // «  left-pointing double angle quotation mark
    {0x00AC, Sm, 0xAC, 1, 0x0000},  // ¬  not sign
    {0x00AE, So, 0xAE, 1, 0x0000},  // ®  registered sign
    {0x00AF, Sk, 0xAF, 1, 0x0000},  // ¯  macron
    {0x00B0, So, 0xB0, 1, 0x0000},  // °  degree sign
    {0x00B1, Sm, 0xB1, 1, 0x0000},  // ±  plus-minus sign
    {0x00B2, No, 0xB2, 1, 0x0000},  // ²  superscript two
    {0x00B3, No, 0xB3, 1, 0x0000},  // ³  superscript three
    {0x00B4, Sk, 0x00, 0, 0x0000},  // ´  acute accent
    {0x00B5, Ll, 0xB5, 1, 0x0000},  // µ  micro sign
    {0x00B6, So, 0xB6, 0, 0x0000},  // ¶  pilcrow sign
    {0x00B7, Po, 0xB7, 0, 0x0000},  // ·  middle dot
    {0x00B8, Sk, 0x00, 0, 0x0000},  // ¸  cedilla
    {0x00B9, No, 0xB9, 1, 0x0000},  // ¹  superscript one
    {0x00BA, Ll, 0xBA, 1, 0x0000},  // º  masculine ordinal indicator
    {0x00BB, Pf, 0xBB, 1, 0x0000},  // »  right-pointing double angle quotation mark
    {0x00BC, No, 0x00, 0, 0x0000},  // ¼  vulgar fraction one quarter
    {0x00BD, No, 0x00, 0, 0x0000},  // ½  vulgar fraction one half
    {0x00BE, No, 0x00, 0, 0x0000},  // ¾  vulgar fraction three quarters
    {0x00BF, Po, 0xBF, 1, 0x0000},  // ¿  inverted question mark
    {0x00C0, Lu, 0xC0, 1, 0x00E0},  // À  latin capital letter a with grave
    {0x00C1, Lu, 0xC1, 1, 0x00E1},  // Á  latin capital letter a with acute
    {0x00C2, Lu, 0xC2, 1, 0x00E2},  // Â  latin capital letter a with circumflex
    {0x00C3, Lu, 0xC3, 1, 0x00E3},  // Ã  latin capital letter a with tilde
    {0x00C4, Lu, 0xC4, 1, 0x00E4},  // Ä  latin capital letter a with diaeresis
    {0x00C5, Lu, 0xC5, 1, 0x00E5},  // Å  latin capital letter a with ring above
    {0x00C6, Lu, 0xC6, 1, 0x00E6},  // Æ  latin capital letter ae
    {0x00C7, Lu, 0xC7, 1, 0x00E7},  // Ç  latin capital letter c with cedilla
    {0x00C8, Lu, 0xC8, 1, 0x00E8},  // È  latin capital letter e with grave
    {0x00C9, Lu, 0xC9, 1, 0x00E9},  // É  latin capital letter e with acute
    {0x00CA, Lu, 0xCA, 1, 0x00EA},  // Ê  latin capital letter e with circumflex
    {0x00CB, Lu, 0xCB, 1, 0x00EB},  // Ë  latin capital letter e with diaeresis
    {0x00CC, Lu, 0xCC, 1, 0x00EC},  // Ì  latin capital letter i with grave
    {0x00CD, Lu, 0xCD, 1, 0x00ED},  // Í  latin capital letter i with acute
    {0x00CE, Lu, 0xCE, 1, 0x00EE},  // Î  latin capital letter i with circumflex
    {0x00CF, Lu, 0xCF, 1, 0x00EF},  // Ï  latin capital letter i with diaeresis
    {0x00D0, Lu, 0xD0, 1, 0x00F0},  // Ð  latin capital letter eth
    {0x00D1, Lu, 0xD1, 1, 0x00F1},  // Ñ  latin capital letter n with tilde
    {0x00D2, Lu, 0xD2, 1, 0x00F2},  // Ò  latin capital letter o with grave
    {0x00D3, Lu, 0xD3, 1, 0x00F3},  // Ó  latin capital letter o with acute
    {0x00D4, Lu, 0xD4, 1, 0x00F4},  // Ô  latin capital letter o with circumflex
    {0x00D5, Lu, 0xD5, 1, 0x00F5},  // Õ  latin capital letter o with tilde
    {0x00D6, Lu, 0xD6, 1, 0x00F6},  // Ö  latin capital letter o with diaeresis
    {0x00D7, Sm, 0xD7, 1, 0x0000},  // ×  multiplication sign
    {0x00D8, Lu, 0xD8, 1, 0x00F8},  // Ø  latin capital letter o with stroke
    {0x00D9, Lu, 0xD9, 1, 0x00F9},  // Ù  latin capital letter u with grave
    {0x00DA, Lu, 0xDA, 1, 0x00FA},  // Ú  latin capital letter u with acute
    {0x00DB, Lu, 0xDB, 1, 0x00FB},  // Û  latin capital letter u with circumflex
    {0x00DC, Lu, 0xDC, 1, 0x00FC},  // Ü  latin capital letter u with diaeresis
    {0x00DD, Lu, 0xDD, 1, 0x00FD},  // Ý  latin capital letter y with acute
    {0x00DE, Lu, 0xDE, 1, 0x00FE},  // Þ  latin capital letter thorn
    {0x00DF, Ll, 0xDF, 1, 0x0000},  // ß  latin small letter sharp s
    {0x00E0, Ll, 0xE0, 1, 0x00C0},  // à  latin small letter a with grave
    {0x00E1, Ll, 0xE1, 1, 0x00C1},  // á  latin small letter a with acute
    {0x00E2, Ll, 0xE2, 1, 0x00C2},  // â  latin small letter a with circumflex
    {0x00E3, Ll, 0xE3, 1, 0x00C3},  // ã  latin small letter a with tilde
    {0x00E4, Ll, 0xE4, 1, 0x00C4},  // ä  latin small letter a with diaeresis
    {0x00E5, Ll, 0xE5, 1, 0x00C5},  // å  latin small letter a with ring above
    {0x00E6, Ll, 0xE6, 1, 0x00C6},  // æ  latin small letter ae
    {0x00E7, Ll, 0xE7, 1, 0x00C7},  // ç  latin small letter c with cedilla
    {0x00E8, Ll, 0xE8, 1, 0x00C8},  // è  latin small letter e with grave
    {0x00E9, Ll, 0xE9, 1, 0x00C9},  // é  latin small letter e with acute
    {0x00EA, Ll, 0xEA, 1, 0x00CA},  // ê  latin small letter e with circumflex
    {0x00EB, Ll, 0xEB, 1, 0x00CB},  // ë  latin small letter e with diaeresis
    {0x00EC, Ll, 0xEC, 1, 0x00CC},  // ì  latin small letter i with grave
    {0x00ED, Ll, 0xED, 1, 0x00CD},  // í  latin small letter i with acute
    {0x00EE, Ll, 0xEE, 1, 0x00CE},  // î  latin small letter i with circumflex
    {0x00EF, Ll, 0xEF, 1, 0x00CF},  // ï  latin small letter i with diaeresis
    {0x00F0, Ll, 0xF0, 1, 0x00D0},  // ð  latin small letter eth
    {0x00F1, Ll, 0xF1, 1, 0x00D1},  // ñ  latin small letter n with tilde
    {0x00F2, Ll, 0xF2, 1, 0x00D2},  // ò  latin small letter o with grave
    {0x00F3, Ll, 0xF3, 1, 0x00D3},  // ó  latin small letter o with acute
    {0x00F4, Ll, 0xF4, 1, 0x00D4},  // ô  latin small letter o with circumflex
    {0x00F5, Ll, 0xF5, 1, 0x00D5},  // õ  latin small letter o with tilde
    {0x00F6, Ll, 0xF6, 1, 0x00D6},  // ö  latin small letter o with diaeresis
    {0x00F7, Sm, 0xF7, 1, 0x0000},  // ÷  division sign
    {0x00F8, Ll, 0xF8, 1, 0x00D8},  // ø  latin small letter o with stroke
    {0x00F9, Ll, 0xF9, 1, 0x00D9},  // ù  latin small letter u with grave
    {0x00FA, Ll, 0xFA, 1, 0x00DA},  // ú  latin small letter u with acute
    {0x00FB, Ll, 0xFB, 1, 0x00DB},  // û  latin small letter u with circumflex
    {0x00FC, Ll, 0xFC, 1, 0x00DC},  // ü  latin small letter u with diaeresis
    {0x00FD, Ll, 0xFD, 1, 0x00DD},  // ý  latin small letter y with acute
    {0x00FE, Ll, 0xFE, 1, 0x00DE},  // þ  latin small letter thorn
    {0x00FF, Ll, 0xFF, 1, 0x0178},  // ÿ  latin small letter y with diaeresis
    {0x0100, Lu, 0x00, 0, 0x0101},  // Ā  latin capital letter a with macron
    {0x0101, Ll, 0x00, 0, 0x0100},  // ā  latin small letter a with macron
    {0x0102, Lu, 0x00, 0, 0x0103},  // Ă  latin capital letter a with breve
    {0x0103, Ll, 0x00, 0, 0x0102},  // ă  latin small letter a with breve
    {0x0104, Lu, 0x00, 0, 0x0105},  // Ą  latin capital letter a with ogonek
    {0x0105, Ll, 0x00, 0, 0x0104},  // ą  latin small letter a with ogonek
    {0x0106, Lu, 0x00, 0, 0x0107},  // Ć  latin capital letter c with acute
    {0x0107, Ll, 0x00, 0, 0x0106},  // ć  latin small letter c with acute
    {0x010A, Lu, 0x00, 0, 0x010B},  // Ċ  latin capital letter c with dot above
    {0x010B, Ll, 0x00, 0, 0x010A},  // ċ  latin small letter c with dot above
    {0x010C, Lu, 0x00, 0, 0x010D},  // Č  latin capital letter c with caron
    {0x010D, Ll, 0x00, 0, 0x010C},  // č  latin small letter c with caron
    {0x010E, Lu, 0x00, 0, 0x010F},  // Ď  latin capital letter d with caron
    {0x010F, Ll, 0x00, 0, 0x010E},  // ď  latin small letter d with caron
    {0x0110, Lu, 0x00, 0, 0x0111},  // Đ  latin capital letter d with stroke
    {0x0111, Ll, 0x00, 0, 0x0110},  // đ  latin small letter d with stroke
    {0x0112, Lu, 0x00, 0, 0x0113},  // Ē  latin capital letter e with macron
    {0x0113, Ll, 0x00, 0, 0x0112},  // ē  latin small letter e with macron
    {0x0114, Lu, 0x00, 0, 0x0115},  // Ĕ  latin capital letter e with breve
    {0x0115, Ll, 0x00, 0, 0x0114},  // ĕ  latin small letter e with breve
    {0x0116, Lu, 0x00, 0, 0x0117},  // Ė  latin capital letter e with dot above
    {0x0117, Ll, 0x00, 0, 0x0116},  // ė  latin small letter e with dot above
    {0x0118, Lu, 0x00, 0, 0x0119},  // Ę  latin capital letter e with ogonek
    {0x0119, Ll, 0x00, 0, 0x0118},  // ę  latin small letter e with ogonek
    {0x011A, Lu, 0x00, 0, 0x011B},  // Ě  latin capital letter e with caron
    {0x011B, Ll, 0x00, 0, 0x011A},  // ě  latin small letter e with caron
    {0x011E, Lu, 0x00, 0, 0x011F},  // Ğ  latin capital letter g with breve
    {0x011F, Ll, 0x00, 0, 0x011E},  // ğ  latin small letter g with breve
    {0x0120, Lu, 0x00, 0, 0x0121},  // Ġ  latin capital letter g with dot above
    {0x0121, Ll, 0x00, 0, 0x0120},  // ġ  latin small letter g with dot above
    {0x0122, Lu, 0x00, 0, 0x0123},  // Ģ  latin capital letter g with cedilla
    {0x0123, Ll, 0x00, 0, 0x0122},  // ģ  latin small letter g with cedilla
    {0x0126, Lu, 0x00, 0, 0x0127},  // Ħ  latin capital letter h with stroke
    {0x0127, Ll, 0x00, 0, 0x0126},  // ħ  latin small letter h with stroke
    {0x0128, Lu, 0x00, 0, 0x0129},  // Ĩ  latin capital letter i with tilde
    {0x0129, Ll, 0x00, 0, 0x0128},  // ĩ  latin small letter i with tilde
    {0x012A, Lu, 0x00, 0, 0x012B},  // Ī  latin capital letter i with macron
    {0x012B, Ll, 0x00, 0, 0x012A},  // ī  latin small letter i with macron
    {0x012C, Lu, 0x00, 0, 0x012D},  // Ĭ  latin capital letter i with breve
    {0x012D, Ll, 0x00, 0, 0x012C},  // ĭ  latin small letter i with breve
    {0x012E, Lu, 0x00, 0, 0x012F},  // Į  latin capital letter i with ogonek
    {0x012F, Ll, 0x00, 0, 0x012E},  // į  latin small letter i with ogonek
    {0x0130, Lu, 0x00, 0, 0x0000},  // İ  latin capital letter i with dot above
    {0x0131, Ll, 0x00, 0, 0x0000},  // ı  latin small letter dotless i
    {0x0134, Lu, 0x00, 0, 0x0135},  // Ĵ  latin capital letter j with circumflex
    {0x0135, Ll, 0x00, 0, 0x0134},  // ĵ  latin small letter j with circumflex
    {0x0136, Lu, 0x00, 0, 0x0137},  // Ķ  latin capital letter k with cedilla
    {0x0137, Ll, 0x00, 0, 0x0136},  // ķ  latin small letter k with cedilla
    {0x0138, Ll, 0x00, 0, 0x0000},  // ĸ  latin small letter kra
    {0x0139, Lu, 0x00, 0, 0x013A},  // Ĺ  latin capital letter l with acute
    {0x013A, Ll, 0x00, 0, 0x0139},  // ĺ  latin small letter l with acute
    {0x013B, Lu, 0x00, 0, 0x013C},  // Ļ  latin capital letter l with cedilla
    {0x013C, Ll, 0x00, 0, 0x013B},  // ļ  latin small letter l with cedilla
    {0x013D, Lu, 0x00, 0, 0x013E},  // Ľ  latin capital letter l with caron
    {0x013E, Ll, 0x00, 0, 0x013D},  // ľ  latin small letter l with caron
    {0x013F, Lu, 0x00, 0, 0x0140},  // Ŀ  latin capital letter l with middle dot
    {0x0140, Ll, 0x00, 0, 0x013F},  // ŀ  latin small letter l with middle dot
    {0x0141, Lu, 0x00, 0, 0x0142},  // Ł  latin capital letter l with stroke
    {0x0142, Ll, 0x00, 0, 0x0141},  // ł  latin small letter l with stroke
    {0x0143, Lu, 0x00, 0, 0x0144},  // Ń  latin capital letter n with acute
    {0x0144, Ll, 0x00, 0, 0x0143},  // ń  latin small letter n with acute
    {0x0145, Lu, 0x00, 0, 0x0146},  // Ņ  latin capital letter n with cedilla
    {0x0146, Ll, 0x00, 0, 0x0145},  // ņ  latin small letter n with cedilla
    {0x0147, Lu, 0x00, 0, 0x0148},  // Ň  latin capital letter n with caron
    {0x0148, Ll, 0x00, 0, 0x0147},  // ň  latin small letter n with caron
    {0x0149, Ll, 0x00, 0, 0x0000},  // ŉ  latin small letter n preceded by apostrophe
    {0x014A, Lu, 0x00, 0, 0x014B},  // Ŋ  latin capital letter eng
    {0x014B, Ll, 0x00, 0, 0x014A},  // ŋ  latin small letter eng
    {0x014C, Lu, 0x00, 0, 0x014D},  // Ō  latin capital letter o with macron
    {0x014D, Ll, 0x00, 0, 0x014C},  // ō  latin small letter o with macron
    {0x014E, Lu, 0x00, 0, 0x014F},  // Ŏ  latin capital letter o with breve
    {0x014F, Ll, 0x00, 0, 0x014E},  // ŏ  latin small letter o with breve
    {0x0150, Lu, 0x00, 0, 0x0151},  // Ő  latin capital letter o with double acute
    {0x0151, Ll, 0x00, 0, 0x0150},  // ő  latin small letter o with double acute
    {0x0152, Lu, 0xBC, 1, 0x0153},  // Œ  latin capital ligature oe
    {0x0153, Ll, 0xBD, 1, 0x0152},  // œ  latin small ligature oe
    {0x0154, Lu, 0x00, 0, 0x0155},  // Ŕ  latin capital letter r with acute
    {0x0155, Ll, 0x00, 0, 0x0154},  // ŕ  latin small letter r with acute
    {0x0156, Lu, 0x00, 0, 0x0157},  // Ŗ  latin capital letter r with cedilla
    {0x0157, Ll, 0x00, 0, 0x0156},  // ŗ  latin small letter r with cedilla
    {0x0158, Lu, 0x00, 0, 0x0159},  // Ř  latin capital letter r with caron
    {0x0159, Ll, 0x00, 0, 0x0158},  // ř  latin small letter r with caron
    {0x015A, Lu, 0x00, 0, 0x015B},  // Ś  latin capital letter s with acute
    {0x015B, Ll, 0x00, 0, 0x015A},  // ś  latin small letter s with acute
    {0x015E, Lu, 0x00, 0, 0x015F},  // Ş  latin capital letter s with cedilla
    {0x015F, Ll, 0x00, 0, 0x015E},  // ş  latin small letter s with cedilla
    {0x0160, Lu, 0xA6, 1, 0x0161},  // Š  latin capital letter s with caron
    {0x0161, Ll, 0xA8, 1, 0x0160},  // š  latin small letter s with caron
    {0x0162, Lu, 0x00, 0, 0x0163},  // Ţ  latin capital letter t with cedilla
    {0x0163, Ll, 0x00, 0, 0x0162},  // ţ  latin small letter t with cedilla
    {0x0164, Lu, 0x00, 0, 0x0165},  // Ť  latin capital letter t with caron
    {0x0165, Ll, 0x00, 0, 0x0164},  // ť  latin small letter t with caron
    {0x0166, Lu, 0x00, 0, 0x0167},  // Ŧ  latin capital letter t with stroke
    {0x0167, Ll, 0x00, 0, 0x0166},  // ŧ  latin small letter t with stroke
    {0x0168, Lu, 0x00, 0, 0x0169},  // Ũ  latin capital letter u with tilde
    {0x0169, Ll, 0x00, 0, 0x0168},  // ũ  latin small letter u with tilde
    {0x016A, Lu, 0x00, 0, 0x016B},  // Ū  latin capital letter u with macron
    {0x016B, Ll, 0x00, 0, 0x016A},  // ū  latin small letter u with macron
    {0x016E, Lu, 0x00, 0, 0x016F},  // Ů  latin capital letter u with ring above
    {0x016F, Ll, 0x00, 0, 0x016E},  // ů  latin small letter u with ring above
    {0x0170, Lu, 0x00, 0, 0x0171},  // Ű  latin capital letter u with double acute
    {0x0171, Ll, 0x00, 0, 0x0170},  // ű  latin small letter u with double acute
    {0x0172, Lu, 0x00, 0, 0x0173},  // Ų  latin capital letter u with ogonek
    {0x0173, Ll, 0x00, 0, 0x0172},  // ų  latin small letter u with ogonek
    {0x0174, Lu, 0x00, 0, 0x0175},  // Ŵ  latin capital letter w with circumflex
    {0x0175, Ll, 0x00, 0, 0x0174},  // ŵ  latin small letter w with circumflex
    {0x0176, Lu, 0x00, 0, 0x0177},  // Ŷ  latin capital letter y with circumflex
    {0x0177, Ll, 0x00, 0, 0x0176},  // ŷ  latin small letter y with circumflex
    {0x0178, Lu, 0xBE, 1, 0x00FF},  // Ÿ  latin capital letter y with diaeresis
    {0x0179, Lu, 0x00, 0, 0x017A},  // Ź  latin capital letter z with acute
    {0x017A, Ll, 0x00, 0, 0x0179},  // ź  latin small letter z with acute
    {0x017B, Lu, 0x00, 0, 0x017C},  // Ż  latin capital letter z with dot above
    {0x017C, Ll, 0x00, 0, 0x017B},  // ż  latin small letter z with dot above
    {0x017D, Lu, 0xB4, 1, 0x017E},  // Ž  latin capital letter z with caron
    {0x017E, Ll, 0xB8, 1, 0x017D},  // ž  latin small letter z with caron
    {0x018F, Lu, 0x00, 0, 0x0259},  // Ə  latin capital letter schwa
    {0x01A0, Lu, 0x00, 0, 0x01A1},  // Ơ  latin capital letter o with horn
    {0x01A1, Ll, 0x00, 0, 0x01A0},  // ơ  latin small letter o with horn
    {0x01AF, Lu, 0x00, 0, 0x01B0},  // Ư  latin capital letter u with horn
    {0x01B0, Ll, 0x00, 0, 0x01AF},  // ư  latin small letter u with horn
    {0x01B7, Lu, 0x00, 0, 0x0292},  // Ʒ  latin capital letter ezh
    {0x01CD, Lu, 0x00, 0, 0x01CE},  // Ǎ  latin capital letter a with caron
    {0x01CE, Ll, 0x00, 0, 0x01CD},  // ǎ  latin small letter a with caron
    {0x01CF, Lu, 0x00, 0, 0x01D0},  // Ǐ  latin capital letter i with caron
    {0x01D0, Ll, 0x00, 0, 0x01CF},  // ǐ  latin small letter i with caron
    {0x01D1, Lu, 0x00, 0, 0x01D2},  // Ǒ  latin capital letter o with caron
    {0x01D2, Ll, 0x00, 0, 0x01D1},  // ǒ  latin small letter o with caron
    {0x01D3, Lu, 0x00, 0, 0x01D4},  // Ǔ  latin capital letter u with caron
    {0x01D4, Ll, 0x00, 0, 0x01D3},  // ǔ  latin small letter u with caron
    {0x01DE, Lu, 0x00, 0, 0x01DF},  // Ǟ  latin capital letter a with diaeresis and macron
    {0x01DF, Ll, 0x00, 0, 0x01DE},  // ǟ  latin small letter a with diaeresis and macron
    {0x01E4, Lu, 0x00, 0, 0x01E5},  // Ǥ  latin capital letter g with stroke
    {0x01E5, Ll, 0x00, 0, 0x01E4},  // ǥ  latin small letter g with stroke
    {0x01E6, Lu, 0x00, 0, 0x01E7},  // Ǧ  latin capital letter g with caron
    {0x01E7, Ll, 0x00, 0, 0x01E6},  // ǧ  latin small letter g with caron
    {0x01E8, Lu, 0x00, 0, 0x01E9},  // Ǩ  latin capital letter k with caron
    {0x01E9, Ll, 0x00, 0, 0x01E8},  // ǩ  latin small letter k with caron
    {0x01EA, Lu, 0x00, 0, 0x01EB},  // Ǫ  latin capital letter o with ogonek
    {0x01EB, Ll, 0x00, 0, 0x01EA},  // ǫ  latin small letter o with ogonek
    {0x01EC, Lu, 0x00, 0, 0x01ED},  // Ǭ  latin capital letter o with ogonek and macron
    {0x01ED, Ll, 0x00, 0, 0x01EC},  // ǭ  latin small letter o with ogonek and macron
    {0x01EE, Lu, 0x00, 0, 0x01EF},  // Ǯ  latin capital letter ezh with caron
    {0x01EF, Ll, 0x00, 0, 0x01EE},  // ǯ  latin small letter ezh with caron
    {0x01F0, Ll, 0x00, 0, 0x0000},  // ǰ  latin small letter j with caron
    {0x01F4, Lu, 0x00, 0, 0x01F5},  // Ǵ  latin capital letter g with acute
    {0x01F5, Ll, 0x00, 0, 0x01F4},  // ǵ  latin small letter g with acute
    {0x01FA, Lu, 0x00, 0, 0x01FB},  // Ǻ  latin capital letter a with ring above and acute
    {0x01FB, Ll, 0x00, 0, 0x01FA},  // ǻ  latin small letter a with ring above and acute
    {0x01FC, Lu, 0x00, 0, 0x01FD},  // Ǽ  latin capital letter ae with acute
    {0x01FD, Ll, 0x00, 0, 0x01FC},  // ǽ  latin small letter ae with acute
    {0x01FE, Lu, 0x00, 0, 0x01FF},  // Ǿ  latin capital letter o with stroke and acute
    {0x01FF, Ll, 0x00, 0, 0x01FE},  // ǿ  latin small letter o with stroke and acute
    {0x0218, Lu, 0x00, 0, 0x0219},  // Ș  latin capital letter s with comma below
    {0x0219, Ll, 0x00, 0, 0x0218},  // ș  latin small letter s with comma below
    {0x021A, Lu, 0x00, 0, 0x021B},  // Ț  latin capital letter t with comma below
    {0x021B, Ll, 0x00, 0, 0x021A},  // ț  latin small letter t with comma below
    {0x021E, Lu, 0x00, 0, 0x021F},  // Ȟ  latin capital letter h with caron
    {0x021F, Ll, 0x00, 0, 0x021E},  // ȟ  latin small letter h with caron
    {0x022A, Lu, 0x00, 0, 0x022B},  // Ȫ  latin capital letter o with diaeresis and macron
    {0x022B, Ll, 0x00, 0, 0x022A},  // ȫ  latin small letter o with diaeresis and macron
    {0x022E, Lu, 0x00, 0, 0x022F},  // Ȯ  latin capital letter o with dot above
    {0x022F, Ll, 0x00, 0, 0x022E},  // ȯ  latin small letter o with dot above
    {0x0230, Lu, 0x00, 0, 0x0231},  // Ȱ  latin capital letter o with dot above and macron
    {0x0231, Ll, 0x00, 0, 0x0230},  // ȱ  latin small letter o with dot above and macron
    {0x0232, Lu, 0x00, 0, 0x0233},  // Ȳ  latin capital letter y with macron
    {0x0233, Ll, 0x00, 0, 0x0232},  // ȳ  latin small letter y with macron
    {0x0259, Ll, 0x00, 0, 0x018F},  // ə  latin small letter schwa
    {0x0292, Ll, 0x00, 0, 0x01B7},  // ʒ  latin small letter ezh
    {0x1E02, Lu, 0x00, 0, 0x1E03},  // Ḃ  latin capital letter b with dot above
    {0x1E03, Ll, 0x00, 0, 0x1E02},  // ḃ  latin small letter b with dot above
    {0x1E0A, Lu, 0x00, 0, 0x1E0B},  // Ḋ  latin capital letter d with dot above
    {0x1E0B, Ll, 0x00, 0, 0x1E0A},  // ḋ  latin small letter d with dot above
    {0x1E10, Lu, 0x00, 0, 0x1E11},  // Ḑ  latin capital letter d with cedilla
    {0x1E11, Ll, 0x00, 0, 0x1E10},  // ḑ  latin small letter d with cedilla
    {0x1E1E, Lu, 0x00, 0, 0x1E1F},  // Ḟ  latin capital letter f with dot above
    {0x1E1F, Ll, 0x00, 0, 0x1E1E},  // ḟ  latin small letter f with dot above
    {0x1E20, Lu, 0x00, 0, 0x1E21},  // Ḡ  latin capital letter g with macron
    {0x1E21, Ll, 0x00, 0, 0x1E20},  // ḡ  latin small letter g with macron
    {0x1E24, Lu, 0x00, 0, 0x1E25},  // Ḥ  latin capital letter h with dot below
    {0x1E25, Ll, 0x00, 0, 0x1E24},  // ḥ  latin small letter h with dot below
    {0x1E26, Lu, 0x00, 0, 0x1E27},  // Ḧ  latin capital letter h with diaeresis
    {0x1E27, Ll, 0x00, 0, 0x1E26},  // ḧ  latin small letter h with diaeresis
    {0x1E30, Lu, 0x00, 0, 0x1E31},  // Ḱ  latin capital letter k with acute
    {0x1E31, Ll, 0x00, 0, 0x1E30},  // ḱ  latin small letter k with acute
    {0x1E40, Lu, 0x00, 0, 0x1E41},  // Ṁ  latin capital letter m with dot above
    {0x1E41, Ll, 0x00, 0, 0x1E40},  // ṁ  latin small letter m with dot above
    {0x1E44, Lu, 0x00, 0, 0x1E45},  // Ṅ  latin capital letter n with dot above
    {0x1E45, Ll, 0x00, 0, 0x1E44},  // ṅ  latin small letter n with dot above
    {0x1E56, Lu, 0x00, 0, 0x1E57},  // Ṗ  latin capital letter p with dot above
    {0x1E57, Ll, 0x00, 0, 0x1E56},  // ṗ  latin small letter p with dot above
    {0x1E60, Lu, 0x00, 0, 0x1E61},  // Ṡ  latin capital letter s with dot above
    {0x1E61, Ll, 0x00, 0, 0x1E60},  // ṡ  latin small letter s with dot above
    {0x1E62, Lu, 0x00, 0, 0x1E63},  // Ṣ  latin capital letter s with dot below
    {0x1E63, Ll, 0x00, 0, 0x1E62},  // ṣ  latin small letter s with dot below
    {0x1E6A, Lu, 0x00, 0, 0x1E6B},  // Ṫ  latin capital letter t with dot above
    {0x1E6B, Ll, 0x00, 0, 0x1E6A},  // ṫ  latin small letter t with dot above
    {0x1E80, Lu, 0x00, 0, 0x1E81},  // Ẁ  latin capital letter w with grave
    {0x1E81, Ll, 0x00, 0, 0x1E80},  // ẁ  latin small letter w with grave
    {0x1E82, Lu, 0x00, 0, 0x1E83},  // Ẃ  latin capital letter w with acute
    {0x1E83, Ll, 0x00, 0, 0x1E82},  // ẃ  latin small letter w with acute
    {0x1E84, Lu, 0x00, 0, 0x1E85},  // Ẅ  latin capital letter w with diaeresis
    {0x1E85, Ll, 0x00, 0, 0x1E84},  // ẅ  latin small letter w with diaeresis
    {0x1E8C, Lu, 0x00, 0, 0x1E8D},  // Ẍ  latin capital letter x with diaeresis
    {0x1E8D, Ll, 0x00, 0, 0x1E8C},  // ẍ  latin small letter x with diaeresis
    {0x1E8E, Lu, 0x00, 0, 0x1E8F},  // Ẏ  latin capital letter y with dot above
    {0x1E8F, Ll, 0x00, 0, 0x1E8E},  // ẏ  latin small letter y with dot above
    {0x1E90, Lu, 0x00, 0, 0x1E91},  // Ẑ  latin capital letter z with circumflex
    {0x1E91, Ll, 0x00, 0, 0x1E90},  // ẑ  latin small letter z with circumflex
    {0x1E92, Lu, 0x00, 0, 0x1E93},  // Ẓ  latin capital letter z with dot below
    {0x1E93, Ll, 0x00, 0, 0x1E92},  // ẓ  latin small letter z with dot below
    {0x1E9E, Lu, 0x00, 0, 0x00DF},  // ẞ  latin capital letter sharp s
    {0x1EA0, Lu, 0x00, 0, 0x1EA1},  // Ạ  latin capital letter a with dot below
    {0x1EA1, Ll, 0x00, 0, 0x1EA0},  // ạ  latin small letter a with dot below
    {0x1EA2, Lu, 0x00, 0, 0x1EA3},  // Ả  latin capital letter a with hook above
    {0x1EA3, Ll, 0x00, 0, 0x1EA2},  // ả  latin small letter a with hook above
    {0x1EA4, Lu, 0x00, 0, 0x1EA5},  // Ấ  latin capital letter a with circumflex and acute
    {0x1EA5, Ll, 0x00, 0, 0x1EA4},  // ấ  latin small letter a with circumflex and acute
    {0x1EA6, Lu, 0x00, 0, 0x1EA7},  // Ầ  latin capital letter a with circumflex and grave
    {0x1EA7, Ll, 0x00, 0, 0x1EA6},  // ầ  latin small letter a with circumflex and grave
    {0x1EAA, Lu, 0x00, 0, 0x1EAB},  // Ẫ  latin capital letter a with circumflex and tilde
    {0x1EAB, Ll, 0x00, 0, 0x1EAA},  // ẫ  latin small letter a with circumflex and tilde
    {0x1EAC, Lu, 0x00, 0, 0x0000},  // Ậ  latin capital letter a with circumflex and dot below
    {0x1EAE, Lu, 0x00, 0, 0x1EAF},  // Ắ  latin capital letter a with breve and acute
    {0x1EAF, Ll, 0x00, 0, 0x1EAE},  // ắ  latin small letter a with breve and acute
    {0x1EB0, Lu, 0x00, 0, 0x1EB1},  // Ằ  latin capital letter a with breve and grave
    {0x1EB1, Ll, 0x00, 0, 0x1EB0},  // ằ  latin small letter a with breve and grave
    {0x1EB2, Lu, 0x00, 0, 0x1EB3},  // Ẳ  latin capital letter a with breve and hook above
    {0x1EB3, Ll, 0x00, 0, 0x1EB2},  // ẳ  latin small letter a with breve and hook above
    {0x1EB4, Lu, 0x00, 0, 0x1EB5},  // Ẵ  latin capital letter a with breve and tilde
    {0x1EB5, Ll, 0x00, 0, 0x1EB4},  // ẵ  latin small letter a with breve and tilde
    {0x1EB6, Lu, 0x00, 0, 0x1EB7},  // Ặ  latin capital letter a with breve and dot below
    {0x1EB7, Ll, 0x00, 0, 0x1EB6},  // ặ  latin small letter a with breve and dot below
    {0x1EB8, Lu, 0x00, 0, 0x1EB9},  // Ẹ  latin capital letter e with dot below
    {0x1EB9, Ll, 0x00, 0, 0x1EB8},  // ẹ  latin small letter e with dot below
    {0x1EBA, Lu, 0x00, 0, 0x1EBB},  // Ẻ  latin capital letter e with hook above
    {0x1EBB, Ll, 0x00, 0, 0x1EBA},  // ẻ  latin small letter e with hook above
    {0x1EBC, Lu, 0x00, 0, 0x1EBD},  // Ẽ  latin capital letter e with tilde
    {0x1EBD, Ll, 0x00, 0, 0x1EBC},  // ẽ  latin small letter e with tilde
    {0x1EBE, Lu, 0x00, 0, 0x1EBF},  // Ế  latin capital letter e with circumflex and acute
    {0x1EBF, Ll, 0x00, 0, 0x1EBE},  // ế  latin small letter e with circumflex and acute
    {0x1EC0, Lu, 0x00, 0, 0x1EC1},  // Ề  latin capital letter e with circumflex and grave
    {0x1EC1, Ll, 0x00, 0, 0x1EC0},  // ề  latin small letter e with circumflex and grave
    {0x1EC4, Lu, 0x00, 0, 0x1EC5},  // Ễ  latin capital letter e with circumflex and tilde
    {0x1EC5, Ll, 0x00, 0, 0x1EC4},  // ễ  latin small letter e with circumflex and tilde
    {0x1EC6, Lu, 0x00, 0, 0x1EC7},  // Ệ  latin capital letter e with circumflex and dot below
    {0x1EC7, Ll, 0x00, 0, 0x1EC6},  // ệ  latin small letter e with circumflex and dot below
    {0x1EC8, Lu, 0x00, 0, 0x1EC9},  // Ỉ  latin capital letter i with hook above
    {0x1EC9, Ll, 0x00, 0, 0x1EC8},  // ỉ  latin small letter i with hook above
    {0x1ECA, Lu, 0x00, 0, 0x1ECB},  // Ị  latin capital letter i with dot below
    {0x1ECB, Ll, 0x00, 0, 0x1ECA},  // ị  latin small letter i with dot below
    {0x1ECC, Lu, 0x00, 0, 0x1ECD},  // Ọ  latin capital letter o with dot below
    {0x1ECD, Ll, 0x00, 0, 0x1ECC},  // ọ  latin small letter o with dot below
    {0x1ECE, Lu, 0x00, 0, 0x1ECF},  // Ỏ  latin capital letter o with hook above
    {0x1ECF, Ll, 0x00, 0, 0x1ECE},  // ỏ  latin small letter o with hook above
    {0x1ED0, Lu, 0x00, 0, 0x1ED1},  // Ố  latin capital letter o with circumflex and acute
    {0x1ED1, Ll, 0x00, 0, 0x1ED0},  // ố  latin small letter o with circumflex and acute
    {0x1ED2, Lu, 0x00, 0, 0x1ED3},  // Ồ  latin capital letter o with circumflex and grave
    {0x1ED3, Ll, 0x00, 0, 0x1ED2},  // ồ  latin small letter o with circumflex and grave
    {0x1ED6, Lu, 0x00, 0, 0x1ED7},  // Ỗ  latin capital letter o with circumflex and tilde
    {0x1ED7, Ll, 0x00, 0, 0x1ED6},  // ỗ  latin small letter o with circumflex and tilde
    {0x1ED8, Lu, 0x00, 0, 0x1ED9},  // Ộ  latin capital letter o with circumflex and dot below
    {0x1ED9, Ll, 0x00, 0, 0x1ED8},  // ộ  latin small letter o with circumflex and dot below
    {0x1EDA, Lu, 0x00, 0, 0x1EDB},  // Ớ  latin capital letter o with horn and acute
    {0x1EDB, Ll, 0x00, 0, 0x1EDA},  // ớ  latin small letter o with horn and acute
    {0x1EDC, Lu, 0x00, 0, 0x1EDD},  // Ờ  latin capital letter o with horn and grave
    {0x1EDD, Ll, 0x00, 0, 0x1EDC},  // ờ  latin small letter o with horn and grave
    {0x1EE4, Lu, 0x00, 0, 0x1EE5},  // Ụ  latin capital letter u with dot below
    {0x1EE5, Ll, 0x00, 0, 0x1EE4},  // ụ  latin small letter u with dot below
    {0x1EE6, Lu, 0x00, 0, 0x1EE7},  // Ủ  latin capital letter u with hook above
    {0x1EE7, Ll, 0x00, 0, 0x1EE6},  // ủ  latin small letter u with hook above
    {0x1EE8, Lu, 0x00, 0, 0x1EE9},  // Ứ  latin capital letter u with horn and acute
    {0x1EE9, Ll, 0x00, 0, 0x1EE8},  // ứ  latin small letter u with horn and acute
    {0x1EEA, Lu, 0x00, 0, 0x1EEB},  // Ừ  latin capital letter u with horn and grave
    {0x1EEB, Ll, 0x00, 0, 0x1EEA},  // ừ  latin small letter u with horn and grave
    {0x1EEC, Lu, 0x00, 0, 0x1EED},  // Ử  latin capital letter u with horn and hook above
    {0x1EED, Ll, 0x00, 0, 0x1EEC},  // ử  latin small letter u with horn and hook above
    {0x1EEE, Lu, 0x00, 0, 0x1EEF},  // Ữ  latin capital letter u with horn and tilde
    {0x1EEF, Ll, 0x00, 0, 0x1EEE},  // ữ  latin small letter u with horn and tilde
    {0x1EF0, Lu, 0x00, 0, 0x1EF1},  // Ự  latin capital letter u with horn and dot below
    {0x1EF1, Ll, 0x00, 0, 0x1EF0},  // ự  latin small letter u with horn and dot below
    {0x1EF2, Lu, 0x00, 0, 0x1EF3},  // Ỳ  latin capital letter y with grave
    {0x1EF3, Ll, 0x00, 0, 0x1EF2},  // ỳ  latin small letter y with grave
    {0x1EF4, Lu, 0x00, 0, 0x1EF5},  // Ỵ  latin capital letter y with dot below
    {0x1EF5, Ll, 0x00, 0, 0x1EF4},  // ỵ  latin small letter y with dot below
    {0x1EF6, Lu, 0x00, 0, 0x1EF7},  // Ỷ  latin capital letter y with hook above
    {0x1EF7, Ll, 0x00, 0, 0x1EF6},  // ỷ  latin small letter y with hook above
    {0x1EF8, Lu, 0x00, 0, 0x1EF9},  // Ỹ  latin capital letter y with tilde
    {0x1EF9, Ll, 0x00, 0, 0x1EF8},  // ỹ  latin small letter y with tilde
    {0x20AC, Sc, 0xA4, 1, 0x0000},  // €  euro sign
};

constexpr std::size_t DIRECT_RECORDS = 512;
constexpr std::size_t RECORD_COUNT = 650;
constexpr std::size_t END_MARK = RECORD_COUNT - 1;

constexpr CharacterInfo EMPTY_RECORD{0xFFFF, CharClass::None, CharKind::None, 0, 0, 0};

constexpr bool entriesAscending() {
    for (std::size_t i = 1; i < std::size(ENTRIES); ++i) {
        if (ENTRIES[i - 1].codePoint >= ENTRIES[i].codePoint) {
            return false;
        }
    }
    return true;
}
static_assert(entriesAscending(), "the character entries must be in ascending order");

// Records below 512 are indexed by code point; the others follow in ascending
// order, closed by an empty end mark.
constexpr std::array<CharacterInfo, RECORD_COUNT> buildRecords() {
    std::array<CharacterInfo, RECORD_COUNT> records{};
    for (CharacterInfo& record : records) {
        record = EMPTY_RECORD;
    }
    std::size_t next = DIRECT_RECORDS;
    for (const Entry& e : ENTRIES) {
        const CharacterInfo info{e.codePoint, e.category.charClass, e.category.kind,
                                 e.isoByte,   e.permitted,          e.casePartner};
        if (e.codePoint < DIRECT_RECORDS) {
            records[e.codePoint] = info;
        } else {
            records[next++] = info;
        }
    }
    return records;
}

constexpr std::array<CharacterInfo, RECORD_COUNT> RECORDS = buildRecords();

constexpr std::size_t tailCount() {
    std::size_t n = 0;
    for (const Entry& e : ENTRIES) {
        n += e.codePoint >= DIRECT_RECORDS ? 1 : 0;
    }
    return n;
}
static_assert(DIRECT_RECORDS + tailCount() == END_MARK,
              "the records above U+01FF must fill the table up to its end mark");

}  // namespace

const CharacterInfo& lookupCharacter(CodePoint codePoint) {
    if (codePoint < DIRECT_RECORDS) {
        return RECORDS[codePoint];
    }
    std::size_t i = DIRECT_RECORDS;
    while (i < END_MARK && RECORDS[i].codePoint != codePoint) {
        ++i;
    }
    return RECORDS[i];
}

}  // namespace kavo::util
