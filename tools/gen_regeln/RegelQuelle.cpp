/*
 * Reads rule sources and turns each rule into the text of a C++ member function. A file is read
 * twice by lines, first for its lists and then for its rules; the header and the joined condition
 * of a rule each go through a Lexer, and the Parser builds a tree of Knoten while checking names
 * and value types. The Emitter walks that tree, first to declare templates and lists, then to
 * write the condition. Input that breaks the grammar raises QuellFehler with file and line. A last
 * function derives from the tree a cheap test that can rule a rule out beforehand.
 */
#include "RegelQuelle.h"

#include <cctype>
#include <limits>
#include <sstream>

namespace gen {

namespace {

// --- tokens -------------------------------------------------------------------

struct Token {
    // Ende is never stored among the tokens; it is what the lexer answers once they are used up.
    // Text holds the characters between the quotes, without the quotes.
    enum class Art { Ende, Wort, Zahl, Text, Pfad, Zeichen };
    Art art;
    std::string text;
};

// The cast matters: isalnum is undefined for a negative char, which bytes of UTF-8 text can be.
bool istWortzeichen(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Lexer {
public:
    // The whole text is cut up at once, so a lexical error is raised here, before any parsing. The
    // token list does not change afterwards, and references from sieh stay valid while tokens are
    // taken.
    Lexer(const std::string& text, const std::string& wo) : wo_(wo) { zerlege(text); }

    // Looks ahead without taking anything; beyond the last token it gives the end token, so
    // callers need no bounds check.
    const Token& sieh(std::size_t vor = 0) const { return pos_ + vor < tokens_.size() ? tokens_[pos_ + vor] : ende_; }
    // Returns a copy and stays put at the end, so taking too many tokens yields the end token
    // again and again.
    Token nimm() {
        Token t = sieh();
        if (pos_ < tokens_.size()) ++pos_;
        return t;
    }
    bool ist(const std::string& zeichen) const {
        // Only words and signs count as keywords. A quoted "oder" is a Text token and never
        // matches, so texts may contain the language's own words.
        const Token& t = sieh();
        return (t.art == Token::Art::Zeichen || t.art == Token::Art::Wort) && t.text == zeichen;
    }
    bool nimmFalls(const std::string& zeichen) {
        if (!ist(zeichen)) return false;
        ++pos_;
        return true;
    }
    void erwarte(const std::string& zeichen) {
        if (!nimmFalls(zeichen)) fehler("'" + zeichen + "' expected");
    }
    bool amEnde() const { return sieh().art == Token::Art::Ende; }
    [[noreturn]] void fehler(const std::string& was) const {
        // Names the token that comes next. Where a caller has already taken the offending token,
        // the one named is its successor, which is why those messages say "expected before".
        const Token& t = sieh();
        std::string bei = t.art == Token::Art::Ende ? "end of text" : "'" + t.text + "'";
        throw QuellFehler(wo_ + was + " at " + bei);
    }
    const std::string& wo() const { return wo_; }

private:
    void zerlege(const std::string& s) {
        std::size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '"') {
                // Texts know no escape: the next double quote ends the text, whatever stands
                // before it.
                std::size_t e = s.find('"', i + 1);
                if (e == std::string::npos) throw QuellFehler(wo_ + "unterminated text");
                tokens_.push_back({Token::Art::Text, s.substr(i + 1, e - i - 1)});
                i = e + 1;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t e = i;
                while (e < s.size() && istWortzeichen(s[e])) ++e;
                // A run that starts with a digit is a number only if it is digits throughout;
                // "12a" becomes a word.
                bool zahl = true;
                for (std::size_t k = i; k < e; ++k) zahl = zahl && std::isdigit(static_cast<unsigned char>(s[k]));
                // The point belongs to the number only if a digit follows it. So "1.5" is one
                // token, while "1..3" gives "1", ".." and "3", which the intervals rely on.
                if (zahl && e + 1 < s.size() && s[e] == '.' && std::isdigit(static_cast<unsigned char>(s[e + 1]))) {
                    ++e;
                    while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
                }
                tokens_.push_back({zahl ? Token::Art::Zahl : Token::Art::Wort, s.substr(i, e - i)});
                i = e;
            } else if (istWortzeichen(c)) {
                std::size_t e = i;
                while (e < s.size() && istWortzeichen(s[e])) ++e;
                tokens_.push_back({Token::Art::Wort, s.substr(i, e - i)});
                i = e;
            } else if (c == '/' && i + 1 < s.size() && (std::isalpha(static_cast<unsigned char>(s[i + 1])))) {
                std::size_t e = i;
                // Bytes from 0x80 on are let through so that a path may contain non-ASCII letters
                // in UTF-8; the check on its first letter does not allow for them.
                while (e < s.size() &&
                       (istWortzeichen(s[e]) || s[e] == '/' || static_cast<unsigned char>(s[e]) >= 0x80))
                    ++e;
                tokens_.push_back({Token::Art::Pfad, s.substr(i, e - i)});
                i = e;
            } else {
                static const char* const zweier[] = {"..", "!=", "<=", ">="};
                std::string z(1, c);
                // At the last character compare sees one character only and matches none of the
                // pairs, so no bounds check is needed. A character that starts no pair becomes a
                // sign of its own, and the parser decides whether it has a use.
                for (const char* p : zweier)
                    if (s.compare(i, 2, p) == 0) z = p;
                tokens_.push_back({Token::Art::Zeichen, z});
                i += z.size();
            }
        }
    }

    std::string wo_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    Token ende_{Token::Art::Ende, ""};
};

// --- conditions and values ------------------------------------------------------

using KnotenPtr = std::unique_ptr<Knoten>;

// The type of a value as known while parsing. It is handed up through reference parameters and not
// stored in the tree, so a type error has to be caught by the parser.
enum class Typ { Zahl, Text, Datum };

// These names are also the names of the methods the emitted code calls on the context, so an entry
// added here needs a method of that name with the same parameters.
const std::set<std::string> PRAESENZ = {
    "alleVorhanden",           "alleNichtVorhanden",   "mindestensEinerVorhanden", "mindestensEinerNichtVorhanden",
    "nichtGemeinsamVorhanden", "mehrAlsEinerVorhanden"};
const std::set<std::string> INSTANZ = {"instanzVorhanden", "instanzNichtVorhanden", "nichtFortlaufendNummeriert"};

struct Vergleichscode {
    const char* zeichen;
    int code;
};
// The code is written into the generated call as it stands. The check for text comparisons refers
// to 1 and 3 by number, so renumbering has to follow there.
const Vergleichscode VERGLEICHE[] = {{">", 0},  {"!=", 1},  {"<", 2},  {"=", 3},   {">=", 4},
                                     {"<=", 5}, {"~10", 8}, {"~5", 9}, {"~2", 10}, {"~1", 11}};

class Parser {
public:
    Parser(Lexer& lex, const Namensraum& namen, const Listen& listen) : lex_(lex), namen_(namen), listen_(listen) {}

    KnotenPtr bedingung() {
        // "und" binds tighter than "oder": "a oder b und c" becomes Oder(a, Und(b, c)). A
        // condition without "oder" comes back as it is, with no node around it.
        KnotenPtr links = undTerm();
        if (!lex_.ist("oder")) return links;
        KnotenPtr oder(new Knoten(Knoten::Art::Oder));
        // Terms of one chain become children of a single node in written order, so "a oder b oder
        // c" has three children and no nesting. The order is kept because the emitted code
        // evaluates the terms from left to right.
        oder->kinder.push_back(std::move(links));
        while (lex_.nimmFalls("oder")) oder->kinder.push_back(undTerm());
        return oder;
    }

    enum class Eintrag { Vorlage, Text, Beide };

    // Entries separated by commas: templates or texts as `art` allows, and
    // names of lists, each standing for its entries in its place.
    void eintraege(Liste& ziel, Eintrag art) {
        do {
            const Token& t = lex_.sieh();
            // A word directly before "[" is a field name and starts a template; any other word
            // must be a list. Field names made of digits are numbers to the lexer and skip this
            // branch.
            if (t.art == Token::Art::Wort && !(lex_.sieh(1).art == Token::Art::Zeichen && lex_.sieh(1).text == "[")) {
                const std::string name = lex_.nimm().text;
                auto it = listen_.find(name);
                // Only lists entered so far are found, so a list can name neither itself nor, in
                // the same pass, one that is defined further down.
                if (it == listen_.end()) throw QuellFehler(lex_.wo() + "unknown list '" + name + "'");
                const Liste& l = it->second;
                if (art == Eintrag::Vorlage && !l.texte.empty())
                    throw QuellFehler(lex_.wo() + "the list " + name + " holds texts, not templates");
                if (art == Eintrag::Text && !l.vorlagen.empty())
                    throw QuellFehler(lex_.wo() + "the list " + name + " holds templates, not texts");
                // The entries are copied into place, so nested lists end up flat and the result
                // keeps no tie to the list it came from.
                ziel.vorlagen.insert(ziel.vorlagen.end(), l.vorlagen.begin(), l.vorlagen.end());
                ziel.texte.insert(ziel.texte.end(), l.texte.begin(), l.texte.end());
            } else if (t.art == Token::Art::Text && art != Eintrag::Vorlage) {
                ziel.texte.push_back(lex_.nimm().text);
            } else if (art != Eintrag::Text) {
                ziel.vorlagen.push_back(vorlage());
            } else {
                lex_.fehler("a member in double quotes expected before");
            }
        } while (lex_.nimmFalls(","));
        // Needed where both kinds are allowed, as in a definition: each entry is fine by itself
        // there, and only the sum shows the mixture. It also guarantees that a stored list is of
        // one kind, which the two checks above build on.
        if (!ziel.vorlagen.empty() && !ziel.texte.empty())
            throw QuellFehler(lex_.wo() + "a list holds templates or texts, not both");
    }

private:
    KnotenPtr undTerm() {
        KnotenPtr links = einzelTerm();
        if (!lex_.ist("und")) return links;
        KnotenPtr und(new Knoten(Knoten::Art::Und));
        und->kinder.push_back(std::move(links));
        while (lex_.nimmFalls("und")) und->kinder.push_back(einzelTerm());
        return und;
    }

    KnotenPtr einzelTerm() {
        // "nicht" takes just the next single term, so "nicht a und b" means Und(Nicht(a), b).
        // Parentheses extend it to a whole condition.
        if (lex_.nimmFalls("nicht")) {
            KnotenPtr n(new Knoten(Knoten::Art::Nicht));
            n->kinder.push_back(einzelTerm());
            return n;
        }
        if (lex_.nimmFalls("(")) {
            KnotenPtr innen = bedingung();
            lex_.erwarte(")");
            return innen;
        }
        // Round brackets group conditions and square ones enclose a comparison, so the first sign
        // settles which it is and no backtracking is needed.
        if (lex_.nimmFalls("[")) return vergleich();
        const Token t = lex_.nimm();
        if (t.art != Token::Art::Wort) lex_.fehler("a condition term expected before");
        KnotenPtr k(new Knoten());
        // Kept as written, since the emitter pastes it into the call as the method's name.
        k->name = t.text;
        lex_.erwarte("(");
        if (PRAESENZ.count(t.text)) {
            k->art = Knoten::Art::Praesenz;
            k->vorlagen = vorlagenListe();
        } else if (INSTANZ.count(t.text)) {
            k->art = Knoten::Art::Instanz;
            k->text = vordruckName();
            lex_.erwarte(",");
            k->args.push_back(instanzArgument());
            lex_.erwarte(",");
            k->args.push_back(instanzArgument());
        } else if (t.text == "wertInMenge" || t.text == "wertNichtInMenge") {
            k->art = Knoten::Art::Menge;
            // The tested value must be one occurrence, while the set after the semicolon is made
            // of texts or of lists of texts.
            k->vorlagen.push_back(einzelVorlage());
            lex_.erwarte(";");
            Liste menge;
            eintraege(menge, Eintrag::Text);
            k->texte = menge.texte;
        } else if (t.text == "pruefeApplikationsbedingung") {
            k->art = Knoten::Art::Bedingung;
            const Token n = lex_.nimm();
            if (n.art != Token::Art::Text) lex_.fehler("a condition name in double quotes expected before");
            k->text = n.text;
            lex_.erwarte(",");
            k->vorlagen.push_back(einzelVorlage());
        } else {
            throw QuellFehler(lex_.wo() + "unknown operator '" + t.text + "'");
        }
        lex_.erwarte(")");
        return k;
    }

    KnotenPtr vergleich() {
        Typ links;
        KnotenPtr a = wert(links);
        const Token op = lex_.nimm();
        std::string zeichen = op.text;
        // The lexer gives "~10" as the sign and the number 10; joined again they match the table's
        // spelling.
        if (zeichen == "~") zeichen += lex_.nimm().text;
        int code = -1;
        for (const Vergleichscode& v : VERGLEICHE)
            if (zeichen == v.zeichen) code = v.code;
        if (code < 0) throw QuellFehler(lex_.wo() + "unknown comparison '" + zeichen + "'");
        KnotenPtr k(new Knoten());
        k->code = code;
        if (links == Typ::Text) {
            // 1 is "!=" and 3 is "=" in the table above. The right side must be a quoted text, not
            // a computed value, and is stored in the node itself, so a Textvergleich has one
            // child.
            if (code != 1 && code != 3) throw QuellFehler(lex_.wo() + "texts compare only with = and !=");
            const Token s = lex_.nimm();
            if (s.art != Token::Art::Text) lex_.fehler("a text in double quotes expected before");
            k->art = Knoten::Art::Textvergleich;
            k->text = s.text;
            k->kinder.push_back(std::move(a));
        } else {
            // This leaves dates, which cannot be compared directly; Jahr turns one into a number
            // first.
            if (links != Typ::Zahl) throw QuellFehler(lex_.wo() + "only numbers and texts can be compared");
            Typ rechts;
            KnotenPtr b = wert(rechts);
            if (rechts != Typ::Zahl) throw QuellFehler(lex_.wo() + "a number compares only with a number");
            k->art = Knoten::Art::Vergleich;
            k->kinder.push_back(std::move(a));
            k->kinder.push_back(std::move(b));
        }
        lex_.erwarte("]");
        return k;
    }

    // value := term { (+|-) term }; term := factor { (*|/) factor }, each
    // applied left to right.
    KnotenPtr wert(Typ& typ) { return kette(typ, "+", "-", &Parser::produkt); }
    KnotenPtr produkt(Typ& typ) { return kette(typ, "*", "/", &Parser::faktor); }

    // Builds the tree leaning left: "10 - 4 - 3" becomes (10 - 4) - 3 and gives 3, not 9. The type
    // of the first operand stays valid for the whole chain, since arithmetik accepts nothing but
    // numbers. A lone operand of any type passes through unchanged.
    KnotenPtr kette(Typ& typ, const char* op1, const char* op2, KnotenPtr (Parser::*glied)(Typ&)) {
        KnotenPtr links = (this->*glied)(typ);
        while (lex_.ist(op1) || lex_.ist(op2)) {
            std::string op = lex_.nimm().text;
            Typ rechts;
            KnotenPtr b = (this->*glied)(rechts);
            links = arithmetik(op, std::move(links), typ, std::move(b), rechts);
        }
        return links;
    }

    KnotenPtr arithmetik(const std::string& op, KnotenPtr a, Typ ta, KnotenPtr b, Typ tb) {
        // Checked at each step, so a text or date anywhere in a chain is refused while the source
        // is read and not by the compiler of the generated code.
        if (ta != Typ::Zahl || tb != Typ::Zahl) throw QuellFehler(lex_.wo() + "arithmetic needs numbers");
        KnotenPtr k(new Knoten(Knoten::Art::Arithmetik));
        k->name = op;
        k->kinder.push_back(std::move(a));
        k->kinder.push_back(std::move(b));
        return k;
    }

    KnotenPtr faktor(Typ& typ) {
        if (lex_.nimmFalls("(")) {
            KnotenPtr innen = wert(typ);
            lex_.erwarte(")");
            return innen;
        }
        // A minus sign counts as a sign of the value only directly before a number. In "5 - 3" the
        // chain has already taken the minus as an operator, so both readings can stand side by
        // side.
        if (lex_.ist("-") && lex_.sieh(1).art == Token::Art::Zahl) {
            lex_.nimm();
            return literal("-" + lex_.nimm().text, typ);
        }
        const Token t = lex_.nimm();
        if (t.art == Token::Art::Zahl) return literal(t.text, typ);
        if (t.art != Token::Art::Wort) lex_.fehler("a value expected before");
        KnotenPtr k(new Knoten());
        k->name = t.text;
        // Number is the rule for named values; only Text and Datum overwrite it below. The type
        // has to be set on each path, because callers pass in an uninitialised variable.
        typ = Typ::Zahl;
        // The one named value written without parentheses, so it returns before the opening one is
        // demanded.
        if (t.text == "VZ") {
            k->art = Knoten::Art::VZ;
            return k;
        }
        lex_.erwarte("(");
        if (t.text == "Zahl" || t.text == "Text" || t.text == "Datum") {
            k->art = t.text == "Zahl" ? Knoten::Art::Zahl : t.text == "Text" ? Knoten::Art::Text : Knoten::Art::Datum;
            typ = t.text == "Zahl" ? Typ::Zahl : t.text == "Text" ? Typ::Text : Typ::Datum;
            k->vorlagen.push_back(einzelVorlage());
        } else if (t.text == "Jahr") {
            k->art = Knoten::Art::Jahr;
            Typ innen;
            k->kinder.push_back(wert(innen));
            // The inner value may be any expression syntactically, so its type is tested after it
            // has been read.
            if (innen != Typ::Datum) throw QuellFehler(lex_.wo() + "Jahr needs a date");
        } else if (t.text == "summe") {
            k->art = Knoten::Art::Summe;
            k->vorlagen = vorlagenListe();
        } else if (t.text == "minWertMenge") {
            k->art = Knoten::Art::MinMenge;
            do {
                Typ innen;
                k->kinder.push_back(wert(innen));
                if (innen != Typ::Zahl) throw QuellFehler(lex_.wo() + "minWertMenge needs numbers");
            } while (lex_.nimmFalls(","));
        } else if (t.text == "abrunden" || t.text == "aufrunden") {
            k->art = Knoten::Art::Runden;
            Typ innen;
            k->kinder.push_back(wert(innen));
            if (innen != Typ::Zahl) throw QuellFehler(lex_.wo() + t.text + " needs a number");
            lex_.erwarte(",");
            // The places are a whole number known when the source is read, may be negative, and
            // are written into the call as a constant.
            k->zahl = ganzeZahl();
        } else if (t.text == "teilstringAlsZahl") {
            k->art = Knoten::Art::Teilstring;
            k->vorlagen.push_back(einzelVorlage());
            lex_.erwarte(",");
            // Going through a number normalises the spelling before it is stored: "007" is kept as
            // "7", which C++ would otherwise read as octal.
            k->args.push_back(std::to_string(ganzeZahl()));
            lex_.erwarte(",");
            k->args.push_back(std::to_string(ganzeZahl()));
        } else if (t.text == "anzahlInstanzen") {
            k->art = Knoten::Art::AnzahlInstanzen;
            k->text = vordruckName();
            lex_.erwarte(",");
            k->args.push_back(instanzArgument());
        } else if (t.text == "anzahlUsb") {
            k->art = Knoten::Art::AnzahlUsb;
        } else {
            throw QuellFehler(lex_.wo() + "unknown value '" + t.text + "'");
        }
        lex_.erwarte(")");
        return k;
    }

    KnotenPtr literal(const std::string& text, Typ& typ) {
        typ = Typ::Zahl;
        KnotenPtr k(new Knoten(Knoten::Art::Literal));
        // Kept as text and handed on as text, so a decimal such as 0.1 never passes through a
        // binary floating-point number.
        k->text = text;
        return k;
    }

    long ganzeZahl() {
        bool negativ = lex_.nimmFalls("-");
        const Token t = lex_.nimm();
        // The lexer counts "2.5" as a number too, so the point has to be excluded here.
        if (t.art != Token::Art::Zahl || t.text.find('.') != std::string::npos)
            lex_.fehler("a whole number expected before");
        long v = std::stol(t.text);
        return negativ ? -v : v;
    }

    std::string instanzArgument() {
        // The letters stand for values of the current state and are resolved only by the emitter,
        // in instanzWert; numbers are stored in decimal.
        if (lex_.nimmFalls("i")) return "i";
        if (lex_.nimmFalls("u")) return "u";
        return std::to_string(ganzeZahl());
    }

    std::string vordruckName() {
        const Token t = lex_.nimm();
        if (t.art != Token::Art::Text) lex_.fehler("a form name in double quotes expected before");
        // Checked against the known forms at once, so that a misspelt name stops the generator
        // instead of producing a rule that asks for a form nobody has.
        if (!namen_.vordrucke.count(t.text)) throw QuellFehler(lex_.wo() + "unknown form \"" + t.text + "\"");
        return t.text;
    }

    std::vector<Vorlage> vorlagenListe() {
        Liste liste;
        eintraege(liste, Eintrag::Vorlage);
        return liste.vorlagen;
    }

    Vorlage einzelVorlage() {
        Vorlage v = vorlage();
        // An interval such as 1..3 covers several occurrences and is refused. An index taken from
        // the state counts as one, because both its ends are -1.
        if (v.wiederholbar())
            throw QuellFehler(lex_.wo() + "the template " + v.schluessel() + " names more than one occurrence here");
        return v;
    }

    // K[a,b], K[s;a,b], /Form/Section[a], each optionally "als Kategorie".
    Vorlage vorlage() {
        const Token t = lex_.nimm();
        Vorlage v;
        v.name = t.text;
        if (t.art == Token::Art::Pfad) {
            // Section paths and field names are looked up in different sets, and the flag later
            // tells the generated template which of the two its name is.
            v.istFeldname = false;
            if (!namen_.container.count(t.text)) throw QuellFehler(lex_.wo() + "unknown section " + t.text);
        } else if (t.art == Token::Art::Zahl || t.art == Token::Art::Wort) {
            if (!namen_.felder.count(t.text)) throw QuellFehler(lex_.wo() + "unknown field " + t.text);
        } else {
            lex_.fehler("a field or section expected before");
        }
        lex_.erwarte("[");
        std::vector<Intervall> eintraege;
        bool mitUsb = false;
        for (;;) {
            // The entry is told whether a USB was seen and how many entries precede it, since the
            // meaning of u, i and j depends on both.
            eintraege.push_back(intervall(mitUsb, static_cast<int>(eintraege.size())));
            if (lex_.nimmFalls(";")) {
                // A semicolon is accepted once and only after the first entry; "K[1,2;3]" fails
                // here because two entries have been read.
                if (mitUsb || eintraege.size() != 1) lex_.fehler("a USB entry stands first, once");
                mitUsb = true;
                continue;
            }
            if (lex_.nimmFalls(",")) continue;
            lex_.erwarte("]");
            break;
        }
        if (mitUsb) {
            // The first entry was read like an index and is moved now. "K[3;1,2]" is read as 3, 1,
            // 2 and ends with USB 3 and the indices 1 and 2.
            v.usb = eintraege.front();
            eintraege.erase(eintraege.begin());
        }
        v.indizes = eintraege;
        // The number of indices is fixed for fields only; a section template may have one or more.
        if (v.istFeldname && v.indizes.size() != 2)
            throw QuellFehler(lex_.wo() + "a field template has two index entries");
        if (lex_.nimmFalls("als")) {
            const Token k = lex_.nimm();
            if (k.art != Token::Art::Wort) lex_.fehler("a category name expected before");
            v.kategorie = k.text;
        }
        return v;
    }

    // One entry: a number, from..to, or the state's value (u for the USB, i
    // for index 1, j for index 2). While the entries are read it is not yet
    // known whether the first one is the USB; ';' after it says so.
    Intervall intervall(bool mitUsb, int stelle) {
        Intervall iv;
        const Token& t = lex_.sieh();
        if (t.art == Token::Art::Wort && (t.text == "u" || t.text == "i" || t.text == "j")) {
            const std::string p = lex_.nimm().text;
            // The letter has been taken already, so the token looked at is the one behind it. A
            // semicolon there marks the first entry as the USB.
            const bool usbStelle = !mitUsb && stelle == 0 && lex_.ist(";");
            // In "K[u;i,j]" the USB has place 0, i place 1 and j place 2, so the place is the
            // index number. In "K[i,j]" there is no USB and i has place 0, so one is added.
            const int indexStelle = mitUsb ? stelle : stelle + 1;  // 1 index 1, 2 index 2
            if ((p == "u" && !usbStelle) || (p != "u" && usbStelle) || (p == "i" && indexStelle != 1) ||
                (p == "j" && indexStelle != 2))
                throw QuellFehler(lex_.wo() + "'" + p + "' stands in the wrong position of a template");
            // -1 at both ends stands for the state's value. A -1 written as a number gives the
            // same entry.
            iv.von = iv.bis = -1;
            return iv;
        }
        iv.von = iv.bis = ganzeZahl();
        if (lex_.nimmFalls("..")) iv.bis = ganzeZahl();
        // An interval must not run backwards, and -2 is the lowest value allowed. Equal ends are
        // fine and mean a single value.
        if (iv.von > iv.bis || iv.von < -2) throw QuellFehler(lex_.wo() + "bad interval in a template");
        return iv;
    }

    Lexer& lex_;
    const Namensraum& namen_;
    const Listen& listen_;
};

// --- the record -----------------------------------------------------------------

std::string trim(const std::string& s) {
    // The carriage return is trimmed as well, so files with CRLF line ends read the same as
    // others.
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(a, e - a + 1);
}

// If the text is shorter than the prefix, compare sees fewer characters and reports a difference,
// so no length check is needed.
bool beginntMit(const std::string& s, const std::string& vorn) { return s.compare(0, vorn.size(), vorn) == 0; }

// The generated bounds are int arrays, so a bound that does not fit is
// refused here rather than narrowed in the generated code.
long alsIndex(const Lexer& lex, long wert) {
    if (wert < std::numeric_limits<int>::min() || wert > std::numeric_limits<int>::max())
        lex.fehler("a bound within the int range expected before");
    return wert;
}

Grenze obereGrenze(Lexer& lex) {
    // Reads one of three forms: min(N0, 5) or min(Z, 5) for a maximum from the data with a cap,
    // M("Form") for a maximum over named forms, or a plain number. The emitter takes a bound with
    // an empty art as a constant.
    Grenze g;
    if (lex.nimmFalls("min")) {
        lex.erwarte("(");
        const Token n = lex.nimm();
        if (n.text != "N0" && n.text != "Z") lex.fehler("N0 or Z expected before");
        g.art = n.text;
        lex.erwarte(",");
        const Token c = lex.nimm();
        if (c.art != Token::Art::Zahl) lex.fehler("a cap expected before");
        g.wert = alsIndex(lex, std::stol(c.text));
        lex.erwarte(")");
    } else if (lex.nimmFalls("M")) {
        g.art = "M";
        lex.erwarte("(");
        do {
            const Token n = lex.nimm();
            if (n.art != Token::Art::Text) lex.fehler("a form name in double quotes expected before");
            g.namen.push_back(n.text);
        } while (lex.nimmFalls(","));
        lex.erwarte(")");
    } else {
        bool negativ = lex.nimmFalls("-");
        const Token c = lex.nimm();
        if (c.art != Token::Art::Zahl) lex.fehler("an upper bound expected before");
        g.wert = alsIndex(lex, negativ ? -std::stol(c.text) : std::stol(c.text));
    }
    return g;
}

long untereGrenze(Lexer& lex) {
    bool negativ = lex.nimmFalls("-");
    const Token c = lex.nimm();
    if (c.art != Token::Art::Zahl) lex.fehler("a lower bound expected before");
    return alsIndex(lex, negativ ? -std::stol(c.text) : std::stol(c.text));
}

Grenze fest(long wert) {
    Grenze g;
    g.wert = wert;
    return g;
}

void leseBereich(Lexer& lex, QuellRegel& r) {
    // The default is one single step, as lower and upper bounds are equal at all three positions;
    // "einmal" keeps it that way. The short forms below replace just one upper bound.
    r.unten = {-2, 1, 1};
    r.oben = {fest(-2), fest(1), fest(1)};
    if (lex.nimmFalls("einmal")) return;
    if (lex.ist("instanzen") || lex.ist("zeilen")) {
        const bool instanzen = lex.nimm().text == "instanzen";
        lex.erwarte("(");
        const Token c = lex.nimm();
        if (c.art != Token::Art::Zahl) lex.fehler("a cap expected before");
        lex.erwarte(")");
        Grenze g;
        g.art = instanzen ? "N0" : "Z";
        g.wert = alsIndex(lex, std::stol(c.text));
        // Position 1 is the instance and position 2 the line. "instanzen(5)" leaves the lower
        // bounds at -2, 1, 1 and makes the upper ones -2, the smaller of N0 and 5, and 1.
        r.oben[instanzen ? 1 : 2] = g;
        return;
    }
    lex.erwarte("(");
    // The defaults go first, since the loops append; without clearing, a written range would end
    // up with six positions.
    r.unten.clear();
    do r.unten.push_back(untereGrenze(lex));
    while (lex.nimmFalls(","));
    lex.erwarte(")");
    lex.erwarte("..");
    lex.erwarte("(");
    r.oben.clear();
    do r.oben.push_back(obereGrenze(lex));
    while (lex.nimmFalls(","));
    lex.erwarte(")");
    if (r.unten.size() != 3 || r.oben.size() != 3) throw QuellFehler(lex.wo() + "a range has three positions");
}

void pruefeNamen(const QuellRegel& r, const Namensraum& namen, const std::string& wo) {
    if (!namen.felder.count(r.feld)) throw QuellFehler(wo + "unknown reported field " + r.feld);
    // The section itself is not looked up, only the form it begins with.
    if (!namen.vordrucke.count(r.vordruck())) throw QuellFehler(wo + "unknown form in section " + r.abschnitt);
    for (const Grenze& g : r.oben)
        for (const std::string& n : g.namen)
            if (!namen.vordrucke.count(n)) throw QuellFehler(wo + "unknown form \"" + n + "\"");
}

void leseKopf(const std::string& kopf, QuellRegel& r, const std::string& wo) {
    // A header reads: id, colon, kind, number in quotes, "auf", field in quotes, then after
    // semicolons the range, "gebunden" or "frei", and optionally "usb". For example: R1: fehler
    // "17" auf "K"; zeilen(9); frei
    Lexer lex(kopf, wo);
    const Token id = lex.nimm();
    if (id.art != Token::Art::Wort) lex.fehler("a rule id expected before");
    r.id = id.text;
    lex.erwarte(":");
    const Token art = lex.nimm();
    // The kind decides later what must accompany the rule: "vorab" needs an error id and no
    // message, the other two need a message.
    if (art.text != "fehler" && art.text != "hinweis" && art.text != "vorab")
        throw QuellFehler(wo + "unknown rule kind '" + art.text + "'");
    r.art = art.text;
    const Token nummer = lex.nimm();
    if (nummer.art != Token::Art::Text || nummer.text.empty())
        lex.fehler("the rule number in double quotes expected before");
    r.nummer = nummer.text;
    lex.erwarte("auf");
    const Token feld = lex.nimm();
    if (feld.art != Token::Art::Text) lex.fehler("the reported field in double quotes expected before");
    r.feld = feld.text;
    lex.erwarte(";");
    leseBereich(lex, r);
    lex.erwarte(";");
    if (lex.nimmFalls("gebunden")) {
        // A bound rule is narrowed to the instances its function is called with; a free one
        // ignores them and walks its full range.
        r.gebunden = true;
    } else if (!lex.nimmFalls("frei")) {
        lex.fehler("'gebunden' or 'frei' expected");
    }
    if (lex.nimmFalls(";")) {
        lex.erwarte("usb");
        r.usbFlag = 1;
    }
    // Without this check, leftover words after a complete header would be dropped silently.
    if (!lex.amEnde()) lex.fehler("end of the header expected");
}

// "liste NAME = entries": the entries may use the lists defined before it.
void leseDefinition(const std::string& text, const std::string& datei, int zeile, const Namensraum& namen,
                    Listen& listen) {
    // Kept without the trailing colon, because it is stored with the list and quoted inside the
    // message about a second definition.
    const std::string wo = datei + ":" + std::to_string(zeile);
    Lexer lex(text, wo + ": ");
    lex.erwarte("liste");
    // The lexer also gives words that start with a digit or an underscore; those are refused as
    // list names.
    if (lex.sieh().art != Token::Art::Wort || !std::isalpha(static_cast<unsigned char>(lex.sieh().text[0])))
        lex.fehler("a list name expected");
    const std::string name = lex.nimm().text;
    auto frueher = listen.find(name);
    if (frueher != listen.end())
        throw QuellFehler(wo + ": list " + name + " is defined twice (first at " + frueher->second.wo + ")");
    lex.erwarte("=");
    Liste l;
    l.wo = wo;
    Parser(lex, namen, listen).eintraege(l, Parser::Eintrag::Beide);
    if (!lex.amEnde()) lex.fehler("end of the list expected");
    // Entered only after the whole definition has been read, so a failed one leaves nothing
    // behind.
    listen.emplace(name, std::move(l));
}

// The list definitions among the lines of a file: a line "liste ..." at the
// first column and the indented lines after it. With `nurListen` every other
// line but a comment is refused.
void leseListenBloecke(const std::string& datei, const std::string& inhalt, const Namensraum& namen, Listen& listen,
                       bool nurListen) {
    std::istringstream in(inhalt);
    std::string zeile;
    std::string text;
    int nr = 0;
    int beginn = 0;
    auto schliesse = [&]() {
        // Zero means that no list is open, which makes the call harmless between other lines. The
        // first line's number is used, so an error in a continuation line is reported at the start
        // of its list.
        if (beginn > 0) leseDefinition(text, datei, beginn, namen, listen);
        beginn = 0;
    };
    while (std::getline(in, zeile)) {
        ++nr;
        const std::string t = trim(zeile);
        // Blank and comment lines are skipped before the indentation is looked at, so they do not
        // end a list.
        if (t.empty() || t[0] == '#') continue;
        const bool eingerueckt = zeile[0] == ' ' || zeile[0] == '\t';
        // An indented line continues a list only while one is open. The lines of a rule are
        // indented too, and they fall through to the last branch because the rule's header has
        // closed any list.
        if (eingerueckt && beginn > 0) {
            text += " " + t;
        } else if (!eingerueckt && beginntMit(t, "liste ")) {
            schliesse();
            beginn = nr;
            text = t;
        } else {
            schliesse();
            if (nurListen)
                throw QuellFehler(datei + ":" + std::to_string(nr) + ": a file of lists holds only lists ('liste')");
        }
    }
    // The end of the file closes the last list, which no further line would do.
    schliesse();
}

}  // namespace

void leseListen(const std::string& datei, const std::string& inhalt, const Namensraum& namen, Listen& listen) {
    leseListenBloecke(datei, inhalt, namen, listen, true);
}

bool Vorlage::wiederholbar() const {
    // True if any position covers more than one value. State values, stored as -1 to -1, do not
    // count.
    if (usb.von != usb.bis) return true;
    for (const Intervall& i : indizes)
        if (i.von != i.bis) return true;
    return false;
}

std::string Vorlage::schluessel() const {
    std::ostringstream s;
    // Two templates with the same key share one variable in the generated code, so the key must
    // cover all that vorlagenName writes. Name K with USB -1 and indices 1 and 2 gives
    // "K[-1..-1;1..1,2..2,]"; a section adds P, a category its name.
    s << name << "[" << usb.von << ".." << usb.bis << ";";
    for (const Intervall& i : indizes) s << i.von << ".." << i.bis << ",";
    s << "]" << (istFeldname ? "" : "P") << kategorie;
    return s.str();
}

std::string QuellRegel::vordruck() const {
    // Searching from 1 skips the leading slash: "/Form/Section" gives "Form", and "/Form" without
    // a second slash does too. The section must not be empty, which the reader makes sure of.
    std::size_t e = abschnitt.find('/', 1);
    return abschnitt.substr(1, e == std::string::npos ? std::string::npos : e - 1);
}

std::vector<QuellRegel> leseRegelQuelle(const std::string& datei, const std::string& inhalt, const Namensraum& namen,
                                        const Listen& gemeinsam) {
    // The file's lists first: a record may use a list defined after it.
    Listen listen = gemeinsam;
    // Works on a copy of the shared lists, so a file's own lists stay within that file. A name
    // already taken by a shared list is still refused as defined twice.
    leseListenBloecke(datei, inhalt, namen, listen, false);
    std::vector<QuellRegel> regeln;
    std::istringstream in(inhalt);
    std::string zeile;
    int nr = 0;
    std::string abschnitt;
    // Points into the vector, which may move its elements when it grows. That is fine only because
    // the open rule is closed before the next one is appended and the pointer is then set anew.
    QuellRegel* offen = nullptr;
    std::string bedingung;
    int bedingungZeile = 0;
    bool inBedingung = false;
    bool inListe = false;

    auto wo = [&](int n) { return datei + ":" + std::to_string(n) + ": "; };
    auto schliesse = [&]() {
        if (offen == nullptr) return;
        // A rule can be completed only once its last line is known, as the condition may run over
        // several lines. It is therefore parsed here, from the joined text.
        const std::string w = wo(offen->zeile);
        if (bedingung.empty()) throw QuellFehler(w + "rule " + offen->id + " has no condition ('wenn')");
        // Errors in the condition carry the line of its "wenn", even if the faulty part stands in
        // a continuation line.
        Lexer lex(bedingung, wo(bedingungZeile));
        offen->bedingung = Parser(lex, namen, listen).bedingung();
        if (!lex.amEnde()) lex.fehler("end of the condition expected");
        if (offen->art == "vorab") {
            // 0 means that no "fehlerid" line was read, since such a line must give a positive
            // number.
            if (offen->fehlerId == 0) throw QuellFehler(w + "a preliminary rule needs 'fehlerid'");
            if (!offen->meldung.empty())
                throw QuellFehler(w + "a preliminary rule reports a formal error, not a message");
        } else if (offen->meldung.empty()) {
            throw QuellFehler(w + "rule " + offen->id + " has no message ('meldung')");
        }
        offen = nullptr;
        // An empty text stands for "no condition yet", so it has to be reset or the next rule's
        // "wenn" would be refused as a second one.
        bedingung.clear();
        inBedingung = false;
    };

    while (std::getline(in, zeile)) {
        ++nr;
        const std::string t = trim(zeile);
        if (t.empty() || t[0] == '#') continue;
        const bool eingerueckt = zeile[0] == ' ' || zeile[0] == '\t';
        if (!eingerueckt) {
            // Any line at the first column ends the open rule, be it a list, a section or the next
            // header.
            schliesse();
            inListe = beginntMit(t, "liste ");
            if (inListe) continue;
            if (beginntMit(t, "abschnitt ")) {
                // The 10 is the length of the prefix with its blank. The section holds for all
                // rules that follow, until the next such line.
                abschnitt = trim(t.substr(10));
                // Guarantees a leading slash and at least one character after it, on which
                // vordruck relies.
                if (abschnitt.size() < 2 || abschnitt[0] != '/' || abschnitt.back() == '/')
                    throw QuellFehler(wo(nr) + "a section is a path such as /Form/Section");
                continue;
            }
            if (abschnitt.empty()) throw QuellFehler(wo(nr) + "a rule needs a section ('abschnitt') before it");
            regeln.emplace_back();
            offen = &regeln.back();
            offen->datei = datei;
            offen->zeile = nr;
            offen->abschnitt = abschnitt;
            leseKopf(t, *offen, wo(nr));
            // Runs after the header has filled in the field and the bounds, so that unknown names
            // are reported at the rule's own line.
            pruefeNamen(*offen, namen, wo(nr));
            continue;
        }
        // Continuation lines of a list were dealt with in the first pass.
        if (inListe) continue;
        if (offen == nullptr) throw QuellFehler(wo(nr) + "an indented line belongs to a rule");
        if (beginntMit(t, "wenn ")) {
            if (!bedingung.empty()) throw QuellFehler(wo(nr) + "a second condition");
            bedingung = t.substr(5);
            bedingungZeile = nr;
            inBedingung = true;
        } else if (beginntMit(t, "meldung ")) {
            // Each keyword line ends the condition; a later line without a keyword is then an
            // error and not quietly appended to it.
            inBedingung = false;
            const std::string m = trim(t.substr(8));
            if (m.size() < 2 || m.front() != '"' || m.back() != '"')
                throw QuellFehler(wo(nr) + "a message stands in double quotes");
            if (!offen->meldung.empty()) throw QuellFehler(wo(nr) + "a second message");
            // Only the outer quotes go. Quotes inside the message are kept and escaped when the
            // literal is written.
            offen->meldung = m.substr(1, m.size() - 2);
            if (offen->meldung.empty()) throw QuellFehler(wo(nr) + "an empty message");
        } else if (t == "operanden von rechts") {
            inBedingung = false;
            offen->vonRechts = true;
        } else if (beginntMit(t, "fehlerid ")) {
            inBedingung = false;
            offen->fehlerId = std::atoi(t.substr(9).c_str());
            if (offen->fehlerId <= 0) throw QuellFehler(wo(nr) + "a positive error id expected");
        } else if (inBedingung) {
            // Joined with a blank, so that the last word of one line and the first of the next
            // stay separate tokens.
            bedingung += " " + t;
        } else {
            throw QuellFehler(wo(nr) + "'wenn', 'meldung', 'operanden von rechts' or 'fehlerid' expected");
        }
    }
    // The last rule has no following line to close it.
    schliesse();
    return regeln;
}

// --- emitter --------------------------------------------------------------------

namespace {

std::string textLiteral(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Quote and backslash would end or alter the literal; all other bytes are copied
        // unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

class Emitter {
public:
    // Holds a reference to the rule and uses the addresses of its nodes as keys, so the rule must
    // outlive the emitter and its tree must stay put.
    explicit Emitter(const QuellRegel& r) : r_(r) {}

    std::string funktion(const std::string& klasse) {
        std::ostringstream k;  // the rule's body before the walk
        std::ostringstream s;
        // Has to come before the condition is written: term and wert look up template and list
        // names with at, which throws if they are not declared yet.
        sammleVorlagen(*r_.bedingung);

        const std::string feld = textLiteral(r_.feld);
        const std::string nummer = textLiteral(r_.nummer);
        s << "// " << r_.datei << ":" << r_.zeile << "\n";
        s << "void " << klasse << "::" << r_.id
          << "(MainValidatorController& kontext, const std::vector<long>& instanzen) {\n";
        s << "    const int hinweis = " << (r_.art == "hinweis" ? 1 : 0) << ";\n";
        s << "    static const std::string regel(" << textLiteral(r_.pfad()) << ");\n";
        s << "    kontext.setAktuelleRegelStatisch(regel, hinweis, " << r_.usbFlag << ");\n";
        s << bereich();
        // The emitted function returns before it builds templates or starts the walk if restrictTo
        // answers false. A free rule mentions the parameter only to avoid an unused-parameter
        // warning.
        if (r_.gebunden)
            s << "    if (!bereich.restrictTo(instanzen)) return;\n";
        else
            s << "    (void)instanzen;\n";
        s << vorlagenText_;
        s << "    IndexRangeIterator it = bereich.iterator();\n";
        // One state for the whole walk: each step overwrites it in place.
        s << "    IterationState state;\n";
        s << "    try {\n";
        s << "        while (it.hasNext()) {\n";
        s << "            it.next(state);\n";
        // The condition is emitted inside the loop and evaluated for each state, so a rule can
        // report several times in one call.
        s << "            if (" << bedingung(*r_.bedingung, "            ") << ") {\n";
        // Errors and hints share the same call here; what tells them apart is the constant passed
        // to setAktuelleRegelStatisch at the start.
        if (r_.art == "vorab")
            s << "                kontext.addFormalenFehler(" << feld << ", state, " << nummer << ", " << r_.fehlerId
              << ", 0);\n";
        else
            s << "                kontext.addErgebnis(" << feld << ", state, " << nummer << ", "
              << textLiteral(r_.meldung) << ");\n";
        s << "            }\n";
        s << "        }\n";
        // The try block surrounds the whole loop, so a runtime error ends the walk and the
        // remaining states are not evaluated. It is reported once, with the range's first state
        // and not the one that failed.
        s << "    } catch (const std::runtime_error& e) {\n";
        s << "        kontext.addAuswertungsfehler(" << feld << ", bereich.getFirstIterationState(), " << nummer
          << ", e);\n";
        s << "    }\n";
        s << "}\n";
        return s.str();
    }

private:
    std::string bereich() {
        std::ostringstream s;
        // Each maximum is fetched only if some bound uses it, and once even if several do.
        bool n0 = false, z = false;
        for (const Grenze& g : r_.oben) {
            n0 = n0 || g.art == "N0";
            z = z || g.art == "Z";
        }
        if (n0) s << "    const int n0 = kontext.getMaxIndex(0);\n";
        if (z) s << "    const int z = kontext.getMaxZeile();\n";
        // One bound that depends on the data is enough to make the whole upper array non-static.
        bool konstant = true;
        for (const Grenze& g : r_.oben) {
            konstant = konstant && g.art.empty();
            if (g.art != "M") continue;
            s << "    static const std::vector<std::string> mNamen = VectorBuilder<std::string>(" << g.namen.size()
              << ")";
            for (const std::string& n : g.namen) s << ".add(" << textLiteral(n) << ")";
            s << ".build();\n";
            s << "    const int m = kontext.getRuntimeDataStore()->getMaxIndex(mNamen);\n";
        }
        // Bounds on the stack, never on the heap: the constant ones are built
        // once, the upper bounds that depend on the data afresh on each call
        // (a static patched per call would be shared by concurrent runs).
        // They are int already, as the range keeps them: every bound was
        // checked against the int range when the source was read, and the
        // data's maxima are int.
        s << "    static const int unten[] = {";
        for (std::size_t i = 0; i < r_.unten.size(); ++i) s << (i ? ", " : "") << r_.unten[i];
        s << "};\n";
        s << (konstant ? "    static const int oben[] = {" : "    const int oben[] = {");
        for (std::size_t i = 0; i < r_.oben.size(); ++i) {
            const Grenze& g = r_.oben[i];
            if (i) s << ", ";
            if (g.art.empty())
                s << g.wert;
            else if (g.art == "M")
                s << "m";
            else {
                const std::string v = g.art == "N0" ? "n0" : "z";
                // Writes the smaller of maximum and cap. For min(N0, 5) this is (n0 < 5 ? n0 : 5),
                // so 3 instances give 3 and 9 give 5.
                s << "(" << v << " < " << g.wert << " ? " << v << " : " << g.wert << ")";
            }
        }
        s << "};\n";
        s << "    IndexRange bereich(unten, oben, " << r_.unten.size() << ");\n";
        return s.str();
    }

    // Templates and lists, in the order the condition names them. They depend
    // on nothing but the rule, so each is built once, on the rule's first
    // call, and is read only after that (from any thread).
    void sammleVorlagen(const Knoten& k) {
        switch (k.art) {
            case Knoten::Art::Praesenz:
            case Knoten::Art::Summe: {
                std::vector<std::string> namen;
                // Asking for the name declares the template if it is new, so the templates of a
                // list are declared even if no other term uses them.
                for (const Vorlage& v : k.vorlagen) namen.push_back(vorlagenName(v));
                const std::string l = "l" + std::to_string(++listen_);
                std::ostringstream s;
                s << "    static const std::vector<RtIdentifierTemplate> " << l
                  << " = VectorBuilder<RtIdentifierTemplate>(" << namen.size() << ")";
                for (const std::string& n : namen) s << ".add(" << n << ")";
                s << ".build();\n";
                // Lists are gathered apart from the templates, because a list's initialiser refers
                // to templates that must stand before it.
                listenText_ += s.str();
                // Keyed by node and not by content: two terms with the same templates get a list
                // each, while the templates in them are shared.
                listeVon_[&k] = l;
                break;
            }
            case Knoten::Art::Menge:
            case Knoten::Art::Zahl:
            case Knoten::Art::Text:
            case Knoten::Art::Datum:
            case Knoten::Art::Teilstring:
                vorlagenName(k.vorlagen[0]);
                break;
            default:
                // Other terms need no declaration of their own. An application condition is among
                // them, as its call uses the field's name and not a template.
                break;
        }
        for (const auto& kind : k.kinder) sammleVorlagen(*kind);
        // True only for the root and reached after its children, so the lists follow once, behind
        // all templates.
        if (&k == r_.bedingung.get()) vorlagenText_ += listenText_;
    }

    std::string vorlagenName(const Vorlage& v) {
        auto it = vorlagen_.find(v.schluessel());
        if (it != vorlagen_.end()) return it->second;
        // The number is taken before the entry is added, so the first template is t1 and numbers
        // have no gaps.
        const std::string n = "t" + std::to_string(vorlagen_.size() + 1);
        vorlagen_[v.schluessel()] = n;
        std::ostringstream s;
        s << "    static const RtIdentifierTemplate " << n << " = RtIdentifierTemplateBuilder().setName("
          << textLiteral(v.name) << ").setIstFeldname(" << (v.istFeldname ? "true" : "false") << ")";
        if (!v.kategorie.empty()) s << ".setEnumerationCategory(" << textLiteral(v.kategorie) << ")";
        if (v.usb.von == v.usb.bis)
            s << ".setUsb(" << v.usb.von << ")";
        else
            s << ".setUsbInterval(" << v.usb.von << ", " << v.usb.bis << ")";
        for (const Intervall& i : v.indizes) {
            if (i.von == i.bis)
                s << ".addIndex(" << i.von << ")";
            else
                s << ".addIndexInterval(" << i.von << ", " << i.bis << ")";
        }
        s << ".build();\n";
        vorlagenText_ += s.str();
        return n;
    }

    std::string bedingung(const Knoten& k, const std::string& einzug) {
        switch (k.art) {
            case Knoten::Art::Und:
            case Knoten::Art::Oder: {
                std::string out = "(";
                for (std::size_t i = 0; i < k.kinder.size(); ++i) {
                    // The generated code uses && and ||, so terms to the right are skipped once
                    // the result is settled, along with the data access in their lambdas.
                    if (i > 0) out += k.art == Knoten::Art::Und ? "\n" + einzug + "    && " : "\n" + einzug + "    || ";
                    out += bedingung(*k.kinder[i], einzug + "    ");
                }
                return out + ")";
            }
            case Knoten::Art::Nicht:
                // No extra parentheses are needed: Und and Oder bring their own, and a term is a
                // call expression.
                return "!" + bedingung(*k.kinder[0], einzug);
            default:
                return term(k, einzug);
        }
    }

    // One term: an immediately called lambda, so that its operands are
    // computed only when the term is reached and in formula order.
    std::string term(const Knoten& k, const std::string& einzug) {
        std::ostringstream s;
        const std::string e = einzug + "        ";
        // Temporaries live inside the term's lambda, so each term may start again at w1.
        werte_ = 0;
        s << "[&]() -> bool {\n";
        std::string aufruf;
        switch (k.art) {
            case Knoten::Art::Praesenz:
                aufruf = "kontext." + k.name + "(r, state, " + listeVon_.at(&k) + ")";
                break;
            case Knoten::Art::Instanz:
                s << e << "static const std::string form(" << textLiteral(k.text) << ");\n";
                s << e << "static const RtIdentifierTemplate leer;\n";
                aufruf = "kontext." + k.name + "(r, form, " + instanzWert(k.args[0]) + ", " + instanzWert(k.args[1]) +
                         ", state, leer)";
                break;
            case Knoten::Art::Menge: {
                s << e << "static const std::multiset<OXAString> menge = SetBuilder<OXAString>()";
                // Every member is wrapped in std::string, so the literal reaches the set's builder
                // as a string object and not as a char pointer.
                for (const std::string& m : k.texte) s << ".add(std::string(" << textLiteral(m) << "))";
                s << ".build();\n";
                aufruf = "kontext." + k.name + "(r, state, " + vorlagen_.at(k.vorlagen[0].schluessel()) + ", menge)";
                break;
            }
            case Knoten::Art::Bedingung:
                s << e << "const RtInternalIdentifier feld = createInternalIdentifier("
                  << textLiteral(k.vorlagen[0].name) << ", state);\n";
                aufruf = "kontext.pruefeApplikationsbedingung(r, std::string(" + textLiteral(k.text) + "), feld)";
                break;
            case Knoten::Art::Vergleich: {
                // Must precede the operands, since it records which temporaries already hold the
                // year.
                leseVZVorab(k, s, e);
                std::string a, b;
                paar(k, a, b, s, e);
                aufruf =
                    "kontext.vergleiche(r, Vergleichsoperator(" + std::to_string(k.code) + "), " + a + ", " + b + ")";
                break;
            }
            case Knoten::Art::Textvergleich: {
                const std::string a = wert(*k.kinder[0], s, e);
                aufruf = "kontext.vergleicheString(r, Vergleichsoperator(" + std::to_string(k.code) + "), " + a +
                         ", std::string(" + textLiteral(k.text) + "))";
                break;
            }
            default:
                throw QuellFehler("internal: not a condition term");
        }
        // Written after the operands, directly before the call that receives it. The term holds if
        // the call answers anything but 2.
        s << e << "int r = 2;\n";
        s << e << "return " << aufruf << " != 2;\n";
        s << einzug << "    }()";
        return s.str();
    }

    static std::string instanzWert(const std::string& a) {
        // Matches the order of the range's positions: 0 is the sub-area and 1 the instance. A
        // number gets the suffix L so that it has the same type as the cast values.
        if (a == "i") return "static_cast<long>(state.getIndizes()[1])";
        if (a == "u") return "static_cast<long>(state.getIndizes()[0])";
        return a + "L";
    }

    // The assessment year is read from the metadata before the data operands
    // of its comparison are computed.
    void leseVZVorab(const Knoten& k, std::ostringstream& s, const std::string& e) {
        for (const auto& kind : k.kinder) {
            // The name must be stored after wert has run, because wert takes a recorded node as
            // already read. C++17 ensures this by evaluating the right side of the assignment
            // first.
            if (kind->art == Knoten::Art::VZ)
                vzVorab_[kind.get()] = wert(*kind, s, e);
            else
                leseVZVorab(*kind, s, e);
        }
    }

    // Writes the statements that compute a value into named temporaries and
    // returns the name of the one holding it.
    std::string wert(const Knoten& k, std::ostringstream& s, const std::string& e) {
        // Operands first, so that temporaries are numbered in the order they are computed.
        // A record that asks for it computes them from the right; they keep
        // their written positions (set members enter in written order).
        std::vector<std::string> operanden(k.kinder.size());
        for (std::size_t i = 0; i < k.kinder.size(); ++i) {
            // With three operands and the order from the right, the places are visited as 2, 1, 0,
            // yet each name is filed at its written place. "a - b" thus stays a - b, only b is
            // computed first.
            const std::size_t g = r_.vonRechts ? k.kinder.size() - 1 - i : i;
            operanden[g] = wert(*k.kinder[g], s, e);
        }
        // Taken after the operands, so a value has a higher number than the values it is made of.
        const std::string n = "w" + std::to_string(++werte_);
        switch (k.art) {
            case Knoten::Art::Zahl:
            case Knoten::Art::Text:
            case Knoten::Art::Datum: {
                const char* typ = k.art == Knoten::Art::Zahl   ? "OXARationalNumber"
                                  : k.art == Knoten::Art::Text ? "OXAString"
                                                               : "OXADate";
                const char* getter = k.art == Knoten::Art::Zahl   ? "getZahlWert"
                                     : k.art == Knoten::Art::Text ? "getStringWert"
                                                                  : "getDatumWert";
                s << e << typ << " " << n << ";\n";
                s << e << "kontext." << getter << "(" << n << ", state, " << vorlagen_.at(k.vorlagen[0].schluessel())
                  << ");\n";
                return n;
            }
            case Knoten::Art::Jahr:
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext.getJahr(" << n << ", " << operanden[0] << ");\n";
                return n;
            case Knoten::Art::Summe:
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext.summe(" << n << ", state, " << listeVon_.at(&k) << ");\n";
                return n;
            case Knoten::Art::MinMenge: {
                // The prefix keeps the set's name apart from the result's: for w3 the set is mw3.
                const std::string m = "m" + n;
                s << e << "std::multiset<OXARationalNumber> " << m << ";\n";
                for (const std::string& g : operanden) s << e << m << ".insert(" << g << ");\n";
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext.minWertMenge(" << n << ", " << m << ");\n";
                return n;
            }
            case Knoten::Art::Runden:
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext." << k.name << "(" << n << ", " << operanden[0] << ", " << k.zahl << ");\n";
                return n;
            case Knoten::Art::Teilstring:
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext.teilstringAlsZahl(" << n << ", state, " << vorlagen_.at(k.vorlagen[0].schluessel())
                  << ", " << k.args[0] << ", " << k.args[1] << ");\n";
                return n;
            case Knoten::Art::AnzahlInstanzen:
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext.anzahlInstanzen(" << n << ", std::string(" << textLiteral(k.text) << "), "
                  << instanzWert(k.args[0]) << ");\n";
                return n;
            case Knoten::Art::AnzahlUsb:
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "kontext.anzahlUsb(" << n << ");\n";
                return n;
            case Knoten::Art::VZ:
                // The year has been read before. In [Jahr(Datum(K[1,1])) = VZ] the year is w1, the
                // date w2 and its year w3; the second visit uses up w4 but returns w1, so the
                // comparison gets w3 and w1.
                if (vzVorab_.count(&k)) return vzVorab_.at(&k);
                s << e << "OXARationalNumber " << n << ";\n";
                s << e << "leseVZ(" << n << ");\n";
                return n;
            case Knoten::Art::Literal:
                // Static, so the text is converted once and not for every state.
                s << e << "static const OXARationalNumber " << n << "(std::string(" << textLiteral(k.text) << "));\n";
                return n;
            case Knoten::Art::Arithmetik:
                // The node's name is the operator itself and goes into the C++ expression
                // unchanged; one of + - * / is all the parser lets through.
                s << e << "const OXARationalNumber " << n << "(" << operanden[0] << " " << k.name << " " << operanden[1]
                  << ");\n";
                return n;
            default:
                throw QuellFehler("internal: not a value");
        }
    }

    // The two operands of a comparison or an arithmetic operation, in the
    // order the record asks for.
    void paar(const Knoten& k, std::string& a, std::string& b, std::ostringstream& s, const std::string& e) {
        // A comparison node never passes through wert itself, so the order from the right has to
        // be applied here as well.
        if (r_.vonRechts) {
            b = wert(*k.kinder[1], s, e);
            a = wert(*k.kinder[0], s, e);
        } else {
            a = wert(*k.kinder[0], s, e);
            b = wert(*k.kinder[1], s, e);
        }
    }

    const QuellRegel& r_;
    // Template key to variable name; its size also supplies the next number.
    std::map<std::string, std::string> vorlagen_;
    std::map<const Knoten*, std::string> listeVon_;
    // Year nodes whose value is already in a temporary. Since nodes are the keys, entries of one
    // comparison cannot affect another.
    std::map<const Knoten*, std::string> vzVorab_;
    std::string vorlagenText_;
    std::string listenText_;
    int listen_ = 0;
    // Counts within the current term, whereas listen_ counts through the whole rule.
    int werte_ = 0;
};

}  // namespace

std::string erzeugeRegelFunktion(const QuellRegel& regel, const std::string& klasse) {
    // A fresh emitter for each rule, so no names or counters carry over from one function to the
    // next.
    return Emitter(regel).funktion(klasse);
}

bool ersteVorbedingung(const QuellRegel& regel, Vorbedingung& out) {
    // Follows the first child down through nested Und nodes to the term evaluated first. If that
    // term fails, the whole condition fails. An Oder or Nicht on the way stops the search and
    // gives no precondition, because a failed term below it decides nothing.
    const Knoten* k = regel.bedingung.get();
    while (k != nullptr && k->art == Knoten::Art::Und && !k->kinder.empty()) k = k->kinder[0].get();
    if (k == nullptr || k->art != Knoten::Art::Praesenz || k->vorlagen.empty()) return false;
    // The other presence operators can hold because something is absent, so a missing field would
    // not rule them out.
    if (k->name != "alleVorhanden" && k->name != "mindestensEinerVorhanden") return false;
    // A state's level that can hold a semantic position sends the probe down
    // the resolving path, which the dispatcher's test does not follow.
    for (long u : regel.unten)
        if (u < -2) return false;
    for (const Grenze& g : regel.oben)
        if (g.art.empty() && g.wert < -2) return false;
    Vorbedingung v;
    v.alle = k->name == "alleVorhanden";
    for (const Vorlage& t : k->vorlagen) {
        // One unsuitable template spoils the whole precondition, as dropping it would change what
        // the term demands. Only plain fields with a single occurrence and at least one index
        // qualify.
        if (!t.istFeldname || !t.kategorie.empty() || t.wiederholbar() || t.indizes.empty()) return false;
        // A semantic index or marker anywhere is resolved, not probed.
        if (t.usb.von < -2) return false;
        for (const Intervall& i : t.indizes)
            if (i.von < -2) return false;
        const long erster = t.indizes[0].von;
        // Accepts the state's value, -1, or a real instance from 1 on; 0 and -2 are refused.
        if (erster != -1 && erster < 1) return false;
        VorbedingungsFeld f;
        f.name = t.name;
        f.anzahlIndizes = t.indizes.size();
        // A fixed instance is used as it is: K[2,1] gives 2. For an instance taken from the state,
        // as in K[i,1], a bound rule gives 0 and a free one -1.
        f.instanz = erster >= 1 ? erster : (regel.gebunden ? 0 : -1);
        v.felder.push_back(f);
    }
    // Assigned only after all templates have passed, so the caller's object is untouched when the
    // answer is false.
    out = v;
    return true;
}

}  // namespace gen
