// gen_tables: turns the table files of a rule set (tab-separated text, see
// comp/kavo_20_2018/tables/README.md) into one C++ source that defines the
// constant records of tamrinrules/core/GenerierteEintraege.h.
//
//   gen_tables <table directory> <output .cpp> <namespace> <header to include>
//
// The data are checked while they are read: a field number that is not the
// record's position, a type code that disagrees with the format record, an
// unknown format, container or field name, a malformed number or a missing
// column ends the run with a message on stderr and exit code 1, so that a
// broken table breaks the build instead of producing wrong records. The output
// is written to a temporary file and renamed, so an interrupted run never
// leaves a half-written source behind.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One table file: its column names and its rows, each cell as read.
class Table {
public:
    Table(const std::string& dir, const std::string& name) : name_(name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        if (!in) throw TableError("cannot open " + dir + "/" + name);
        std::string line;
        std::size_t lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') throw TableError(where(lineNo) + "line ends in CR");
            std::vector<std::string> cells = split(line);
            if (lineNo == 1) {
                header_ = cells;
                for (std::size_t i = 0; i < header_.size(); ++i) column_[header_[i]] = i;
                continue;
            }
            if (line.empty()) throw TableError(where(lineNo) + "empty line");
            if (cells.size() != header_.size())
                throw TableError(where(lineNo) + "expected " + std::to_string(header_.size()) + " cells, found " +
                                 std::to_string(cells.size()));
            rows_.push_back(cells);
            lines_.push_back(lineNo);
        }
        if (header_.empty()) throw TableError(name + ": no header line");
    }

    std::size_t size() const { return rows_.size(); }

    const std::string& cell(std::size_t row, const std::string& column) const {
        auto it = column_.find(column);
        if (it == column_.end()) throw TableError(name_ + ": missing column " + column);
        return rows_.at(row)[it->second];
    }

    long number(std::size_t row, const std::string& column) const {
        const std::string& text = cell(row, column);
        std::size_t pos = 0;
        long value = 0;
        try {
            value = std::stol(text, &pos, 10);
        } catch (const std::exception&) {
            pos = std::string::npos;
        }
        if (text.empty() || pos != text.size())
            throw TableError(where(lines_[row]) + "column " + column + ": '" + text + "' is no integer");
        if (value < -2147483648L || value > 2147483647L)
            throw TableError(where(lines_[row]) + "column " + column + ": " + text + " is out of 32-bit range");
        return value;
    }

    bool flag(std::size_t row, const std::string& column) const {
        const std::string& text = cell(row, column);
        if (text != "0" && text != "1")
            throw TableError(where(lines_[row]) + "column " + column + ": '" + text + "' is no flag (0 or 1)");
        return text == "1";
    }

    std::string where(std::size_t lineNo) const { return name_ + ":" + std::to_string(lineNo) + ": "; }
    std::string whereRow(std::size_t row) const { return where(lines_.at(row)); }

private:
    static std::vector<std::string> split(const std::string& line) {
        std::vector<std::string> cells;
        std::string::size_type start = 0;
        for (;;) {
            std::string::size_type tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        return cells;
    }

    std::string name_;
    std::vector<std::string> header_;
    std::map<std::string, std::size_t> column_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::size_t> lines_;
};

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// A C++ string literal holding the UTF-8 bytes of the text unchanged.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

const char* boolText(bool b) { return b ? "true" : "false"; }

// A name usable as part of a C++ identifier (field names and format ids are
// letters, digits and '_' in these tables; anything else is refused).
std::string ident(const std::string& text, const Table& table, std::size_t row) {
    if (text.empty()) throw TableError(table.whereRow(row) + "empty name");
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            throw TableError(table.whereRow(row) + "'" + text + "' cannot name a record");
    return text;
}

std::string textList(const std::vector<std::string>& items) {
    std::string out = "{";
    for (const std::string& item : items) out += literal(item) + ", ";
    return out + "nullptr}";
}

struct Format {
    int code;
    std::string symbol;
};

class Generator {
public:
    explicit Generator(const std::string& dir) : dir_(dir) {}

    std::string run(const std::string& nameSpace, const std::string& header) {
        out_ << "// Generated by tools/gen_tables from the table files of the rule set; do not edit.\n";
        out_ << "#include " << literal(header) << "\n\n";
        out_ << "#include <cstddef>\n\n";
        out_ << "namespace " << nameSpace << " {\n\n";
        out_ << "using namespace tamrinrules_37_0;\n\n";
        out_ << "namespace {\n\n";
        formats();
        descriptorLists();
        sbkz();
        out_ << "const unsigned long eintragNull[] = {0UL};\n\n";
        out_ << "} // namespace\n\n";
        descriptor();
        containers();
        fields();
        out_ << "const MetaRegelEintrag regelTabelle[] = {\n    {},\n};\n\n";
        out_ << "const MetaRegelEintrag* const regelTabellen[] = {regelTabelle, nullptr};\n\n";
        characters();
        out_ << "} // namespace " << nameSpace << "\n";
        return out_.str();
    }

private:
    void addFormat(const std::string& id, int code, const std::string& symbol, const Table& t, std::size_t row) {
        if (!formats_.emplace(id, Format{code, symbol}).second)
            throw TableError(t.whereRow(row) + "format id " + id + " defined twice");
    }

    void formats() {
        Table zahl(dir_, "formate_zahl.tsv");
        for (std::size_t r = 0; r < zahl.size(); ++r) {
            std::string id = ident(zahl.cell(r, "id"), zahl, r);
            std::string sym = "formatZahl_" + id;
            out_ << "const MetaFormatZahlEintrag " << sym << " = {" << boolText(zahl.flag(r, "vorzeichen")) << ", "
                 << boolText(zahl.flag(r, "nullErlaubt")) << ", " << boolText(zahl.flag(r, "fuehrendeNullen")) << ", "
                 << zahl.number(r, "vorkommastellen") << ", " << zahl.number(r, "nachkommastellen") << ", "
                 << zahl.number(r, "maxNachkommastellen") << ", " << zahl.number(r, "minLaenge") << ", "
                 << zahl.number(r, "minLaengeDarstellung") << ", " << zahl.number(r, "maxLaenge") << ", "
                 << zahl.number(r, "maxLaengeDarstellung") << ", " << zahl.number(r, "geldbetrag") << ", "
                 << literal(zahl.cell(r, "minWert")) << ", " << literal(zahl.cell(r, "maxWert")) << "};\n";
            addFormat(id, 0, sym, zahl, r);
        }
        out_ << "\n";

        Table text(dir_, "formate_string.tsv");
        for (std::size_t r = 0; r < text.size(); ++r) {
            std::string id = ident(text.cell(r, "id"), text, r);
            std::string sym = "formatString_" + id;
            if (!text.cell(r, "muster").empty() && text.cell(r, "fehlertext").empty())
                throw TableError(text.whereRow(r) + "a text format with a pattern needs an error text");
            out_ << "const MetaFormatStringEintrag " << sym << " = {" << text.number(r, "minLaenge") << ", "
                 << text.number(r, "maxLaenge") << ", " << text.number(r, "minLaengeGemeldet") << ", "
                 << text.number(r, "maxLaengeGemeldet") << ", " << literal(text.cell(r, "muster")) << ", "
                 << literal(text.cell(r, "fehlertext")) << ", " << boolText(text.flag(r, "zeilenumbruch")) << ", "
                 << boolText(text.flag(r, "keineWertpruefung")) << "};\n";
            addFormat(id, 1, sym, text, r);
        }
        out_ << "\n";

        Table datum(dir_, "formate_datum.tsv");
        for (std::size_t r = 0; r < datum.size(); ++r) {
            std::string id = ident(datum.cell(r, "id"), datum, r);
            std::string sym = "formatDatum_" + id;
            long art = datum.number(r, "teilbekanntArt");
            if (art < 0 || art > 3) throw TableError(datum.whereRow(r) + "kind of partial knowledge outside 0 to 3");
            out_ << "const MetaFormatDatumEintrag " << sym << " = {" << literal(datum.cell(r, "muster")) << ", "
                 << boolText(datum.flag(r, "ab1900")) << ", " << art << "};\n";
            addFormat(id, 2, sym, datum, r);
        }
        out_ << "\n";

        Table ja(dir_, "formate_ja.tsv");
        for (std::size_t r = 0; r < ja.size(); ++r) {
            std::string id = ident(ja.cell(r, "id"), ja, r);
            long typ = ja.number(r, "typ");
            if (typ == 4) {
                if (!ja.cell(r, "wertFalsch").empty()) throw TableError(ja.whereRow(r) + "a yes format has no no-text");
                std::string sym = "formatJa_" + id;
                out_ << "const MetaFormatJaEintrag " << sym << " = {" << literal(ja.cell(r, "wertWahr")) << "};\n";
                addFormat(id, 4, sym, ja, r);
            } else if (typ == 5) {
                std::string sym = "formatJaNein_" + id;
                out_ << "const MetaFormatJaNeinEintrag " << sym << " = {" << literal(ja.cell(r, "wertWahr")) << ", "
                     << literal(ja.cell(r, "wertFalsch")) << "};\n";
                addFormat(id, 5, sym, ja, r);
            } else {
                throw TableError(ja.whereRow(r) + "type code of a yes format must be 4 or 5");
            }
        }
        out_ << "\n";

        Table vord(dir_, "formate_vordefiniert.tsv");
        for (std::size_t r = 0; r < vord.size(); ++r) {
            std::string id = ident(vord.cell(r, "id"), vord, r);
            std::string sym = "formatVordefiniert_" + id;
            out_ << "const MetaFormatVordefiniertEintrag " << sym << " = {" << vord.number(r, "minLaenge") << ", "
                 << vord.number(r, "maxLaenge") << ", " << literal(vord.cell(r, "typName")) << "};\n";
            addFormat(id, 6, sym, vord, r);
        }
        out_ << "\n";

        enumerations();
    }

    struct EnumValue {
        std::string wert;
        std::string oberflaechenwert;
        std::vector<std::string> kategoriewerte;
    };

    void enumerations() {
        Table werte(dir_, "enumeration_werte.tsv");
        std::map<std::string, std::vector<EnumValue>> values;
        for (std::size_t r = 0; r < werte.size(); ++r)
            values[werte.cell(r, "format")].push_back(
                EnumValue{werte.cell(r, "wert"), werte.cell(r, "oberflaechenwert"), splitList(werte.cell(r, "kategoriewerte"))});

        Table en(dir_, "formate_enumeration.tsv");
        std::set<std::string> seen;
        for (std::size_t r = 0; r < en.size(); ++r) {
            std::string id = ident(en.cell(r, "id"), en, r);
            seen.insert(id);
            const std::vector<EnumValue>& list = values[id];
            if (list.empty()) throw TableError(en.whereRow(r) + "enumeration " + id + " has no values");
            std::vector<std::string> wertListe;
            std::set<std::string> distinct;
            for (const EnumValue& v : list) {
                if (!distinct.insert(v.wert).second)
                    throw TableError(en.whereRow(r) + "enumeration " + id + " lists " + v.wert + " twice");
                wertListe.push_back(v.wert);
            }
            out_ << "const char* const werte_" << id << "[] = " << textList(wertListe) << ";\n";
            long typ = en.number(r, "typ");
            if (typ == 8) {
                std::string sym = "formatOffeneEnumeration_" + id;
                out_ << "const MetaFormatOffeneEnumerationEintrag " << sym << " = {" << en.number(r, "maxLaenge")
                     << ", werte_" << id << "};\n\n";
                addFormat(id, 8, sym, en, r);
                continue;
            }
            if (typ != 7) throw TableError(en.whereRow(r) + "type code of an enumeration must be 7 or 8");

            std::size_t anzeige = 0;
            for (const EnumValue& v : list) anzeige += v.oberflaechenwert.empty() ? 0 : 1;
            if (anzeige != 0 && anzeige != list.size())
                throw TableError(en.whereRow(r) + "enumeration " + id + " gives display values for some values only");
            std::string anzeigeSym = "nullptr";
            if (anzeige != 0) {
                std::vector<std::string> ob;
                for (const EnumValue& v : list) ob.push_back(v.oberflaechenwert);
                out_ << "const char* const oberflaechenwerte_" << id << "[] = " << textList(ob) << ";\n";
                anzeigeSym = "oberflaechenwerte_" + id;
            }
            std::vector<std::string> kategorien = splitList(en.cell(r, "kategorien"));
            std::string namenSym = "nullptr", werteSym = "nullptr";
            if (!kategorien.empty()) {
                std::vector<std::string> kw;
                for (const EnumValue& v : list) {
                    if (v.kategoriewerte.size() != kategorien.size())
                        throw TableError(en.whereRow(r) + "value " + v.wert + " of " + id + " needs " +
                                         std::to_string(kategorien.size()) + " category values");
                    kw.insert(kw.end(), v.kategoriewerte.begin(), v.kategoriewerte.end());
                }
                out_ << "const char* const kategorieNamen_" << id << "[] = " << textList(kategorien) << ";\n";
                out_ << "const char* const kategorieWerte_" << id << "[] = " << textList(kw) << ";\n";
                namenSym = "kategorieNamen_" + id;
                werteSym = "kategorieWerte_" + id;
            } else {
                for (const EnumValue& v : list)
                    if (!v.kategoriewerte.empty())
                        throw TableError(en.whereRow(r) + "value " + v.wert + " of " + id + " has category values but " +
                                         id + " names no category");
            }
            std::string sym = "formatEnumeration_" + id;
            out_ << "const MetaFormatEnumerationEintrag " << sym << " = {" << literal(en.cell(r, "fehlertext")) << ", werte_"
                 << id << ", " << anzeigeSym << ", " << namenSym << ", " << werteSym << ", " << literal(en.cell(r, "svalue"))
                 << "};\n\n";
            addFormat(id, 7, sym, en, r);
        }
        for (const auto& entry : values)
            if (!seen.count(entry.first))
                throw TableError("enumeration_werte.tsv: values for unknown enumeration " + entry.first);
    }

    void descriptorLists() {
        Table d(dir_, "datenart.tsv");
        for (std::size_t r = 0; r < d.size(); ++r) {
            if (!descriptor_.emplace(d.cell(r, "schluessel"), d.cell(r, "wert")).second)
                throw TableError(d.whereRow(r) + "key given twice");
        }
        out_ << "const char* const applikationsBedingungen[] = " << textList(splitList(value("applikationsBedingungen")))
             << ";\n";
        if (!value("sortInfo").empty()) throw TableError("datenart.tsv: sort information is not supported by the tables");
        out_ << "const MetaSortInfoEintrag sortInfo[] = {\n    {},\n};\n\n";
    }

    const std::string& value(const std::string& key) const {
        auto it = descriptor_.find(key);
        if (it == descriptor_.end()) throw TableError("datenart.tsv: missing key " + key);
        return it->second;
    }

    long descriptorNumber(const std::string& key) const {
        const std::string& text = value(key);
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0') throw TableError("datenart.tsv: " + key + " is no integer");
        return v;
    }

    std::string descriptorFlag(const std::string& key) const {
        const std::string& text = value(key);
        if (text != "0" && text != "1") throw TableError("datenart.tsv: " + key + " is no flag");
        return boolText(text == "1");
    }

    void descriptor() {
        const std::string& trenner = value("dezimaltrenner");
        if (trenner.size() != 1) throw TableError("datenart.tsv: the decimal separator is one character");
        out_ << "const MetaDatenartEintrag datenartEintrag = {\n"
             << "    " << literal(value("trVersion")) << ",\n"
             << "    '" << (trenner == "'" || trenner == "\\" ? "\\" : "") << trenner << "',\n"
             << "    " << descriptorFlag("zielDatenartZuordnung") << ",\n"
             << "    " << descriptorFlag("quelldatenart") << ",\n"
             << "    applikationsBedingungen,\n"
             << "    sortInfo,\n"
             << "    " << literal(value("datenart")) << ",\n"
             << "    " << literal(value("langName")) << ",\n"
             << "    " << descriptorNumber("vz") << ",\n"
             << "    " << descriptorNumber("vzFuerDatumsErgaenzung") << ",\n"
             << "    " << literal(value("appVersion")) << ",\n"
             << "    " << literal(value("anwendung")) << ",\n"
             << "    " << literal(value("version")) << ",\n"
             << "    " << literal(value("branchUrsprung")) << ",\n"
             << "    " << descriptorFlag("vzBasiert") << ",\n"
             << "    " << descriptorNumber("maxAnzahlUsb") << ",\n"
             << "    " << literal(value("trServletname")) << ",\n"
             << "    " << literal(value("trHostname")) << ",\n"
             << "    " << descriptorFlag("feldnamenEindeutig") << ",\n"
             << "    " << descriptorFlag("teilgenerierung") << ",\n"
             << "    " << descriptorFlag("mitOberflaeche") << ",\n"
             << "    " << descriptorFlag("jahressteuer") << ",\n"
             << "    " << descriptorFlag("encodingUtf8") << ",\n"
             << "    " << descriptorFlag("xmlRootGroupLevelAsRoot") << ",\n"
             << "    " << literal(value("xmlRootElementName")) << ",\n"
             << "    " << literal(value("xmlSchemaSpecificationVersion")) << ",\n"
             << "    " << literal(value("dvlNamespace")) << ",\n"
             << "    " << literal(value("anhaengeVersion")) << ",\n"
             << "    " << literal(value("anhaengeNamespace")) << ",\n"
             << "};\n\n";
    }

    void sbkz() {
        Table s(dir_, "sbkz.tsv");
        std::map<std::string, std::vector<std::string>> records;
        std::vector<std::string> order;
        for (std::size_t r = 0; r < s.size(); ++r) {
            std::string name = ident(s.cell(r, "name"), s, r);
            std::ostringstream rec;
            rec << "{{" << s.number(r, "index1") << ", " << s.number(r, "index2") << ", " << s.number(r, "index3") << ", "
                << s.number(r, "index4") << ", " << s.number(r, "index5") << "}, " << literal(s.cell(r, "text1")) << ", "
                << literal(s.cell(r, "text2")) << "}";
            if (!records.count(name)) order.push_back(name);
            records[name].push_back(rec.str());
        }
        for (const std::string& name : order) {
            out_ << "const MetaZusatzEintrag sbkz_" << name << "[] = {";
            const std::vector<std::string>& list = records[name];
            for (std::size_t i = 0; i < list.size(); ++i) out_ << (i ? ", " : "") << list[i];
            out_ << "};\n";
            sbkzCount_[name] = list.size();
        }
        out_ << "\n";
    }

    void containers() {
        Table c(dir_, "container.tsv");
        out_ << "const MetaContainerEintrag containerTabelle[] = {\n";
        for (std::size_t r = 0; r < c.size(); ++r) {
            const std::string& pfad = c.cell(r, "pfad");
            if (pfad.size() < 2 || pfad[0] != '/' || pfad.back() == '/')
                throw TableError(c.whereRow(r) + "'" + pfad + "' is no absolute container path");
            std::string parent = pfad.substr(0, pfad.rfind('/'));
            if (!parent.empty() && !containers_.count(parent))
                throw TableError(c.whereRow(r) + "the parent of " + pfad + " must stand before it");
            if (!containers_.insert(pfad).second) throw TableError(c.whereRow(r) + pfad + " listed twice");
            out_ << "    {" << literal(pfad) << ", " << c.number(r, "maxIndex") << ", " << literal(c.cell(r, "liste")) << ", "
                 << c.number(r, "maxUsb") << ", " << literal(c.cell(r, "text")) << "},\n";
        }
        out_ << "    {nullptr, -1, nullptr, -1, nullptr},\n};\n\n";
        out_ << "const std::size_t anzahlContainer = " << c.size() << ";\n\n";
    }

    std::string intList(const Table& t, std::size_t row, const std::string& column, std::string& countOut) {
        std::vector<std::string> items = splitList(t.cell(row, column));
        countOut = std::to_string(items.size());
        if (items.empty()) return "nullptr";
        if (items.size() == 1 && items[0] == "0") return "eintragNull";
        throw TableError(t.whereRow(row) + "column " + column + ": only the single entry 0 is supported");
    }

    void fields() {
        Table f(dir_, "felder.tsv");
        std::set<std::string> names;
        out_ << "const MetaFeldEintrag feldTabelle[] = {\n";
        for (std::size_t r = 0; r < f.size(); ++r) {
            if (f.number(r, "nr") != static_cast<long>(r))
                throw TableError(f.whereRow(r) + "field number must be the record's position " + std::to_string(r));
            std::string name = ident(f.cell(r, "name"), f, r);
            if (!names.insert(name).second) throw TableError(f.whereRow(r) + "field name " + name + " given twice");
            const std::string& container = f.cell(r, "container");
            if (!containers_.count(container)) throw TableError(f.whereRow(r) + "unknown container " + container);
            auto fmt = formats_.find(f.cell(r, "format"));
            if (fmt == formats_.end()) throw TableError(f.whereRow(r) + "unknown format " + f.cell(r, "format"));
            long typ = f.number(r, "typ");
            if (typ != fmt->second.code)
                throw TableError(f.whereRow(r) + "type code " + std::to_string(typ) + " disagrees with format " +
                                 f.cell(r, "format"));
            if (!f.cell(r, "sbKzRepetition").empty())
                throw TableError(f.whereRow(r) + "SbKz repetition lists are not supported by the tables");
            std::string vpCount, pCount;
            std::string vp = intList(f, r, "vordruckPflichtfeld", vpCount);
            std::string p = intList(f, r, "pflichtfeld", pCount);
            auto sb = sbkzCount_.find(name);
            std::string sbCount = sb == sbkzCount_.end() ? "0" : std::to_string(sb->second);
            std::string sbSym = sb == sbkzCount_.end() ? "nullptr" : "sbkz_" + name;
            const std::string& indexRequired = f.cell(r, "indexFieldRequired4SbKzQuery");
            out_ << "    {" << r << ", " << vpCount << ", " << vp << ", " << pCount << ", " << p << ", " << literal(name) << ", "
                 << literal(container + "/" + name) << ", " << f.number(r, "maxZeile") << ", "
                 << boolText(f.flag(r, "pflicht")) << ", " << typ << ", &" << fmt->second.symbol << ", "
                 << literal(f.cell(r, "formatKennzeichen")) << ", " << literal(f.cell(r, "sonderdruck")) << ", "
                 << literal(f.cell(r, "eingefuegtKennzeichen")) << ", " << boolText(f.flag(r, "ersteSeite")) << ", "
                 << literal(f.cell(r, "zeile")) << ", " << boolText(f.flag(r, "global")) << ", "
                 << boolText(f.flag(r, "transient")) << ", " << literal(f.cell(r, "druckText")) << ", "
                 << literal(f.cell(r, "oberflaechenText")) << ", " << boolText(f.flag(r, "explicitlyMandatory")) << ", "
                 << (indexRequired.empty() ? std::string("nullptr") : literal(indexRequired)) << ", "
                 << boolText(f.flag(r, "indexField")) << ", 0, nullptr, " << sbCount << ", " << sbSym << "},\n";
            if (sb != sbkzCount_.end()) sbkzCount_.erase(sb);
        }
        if (!sbkzCount_.empty()) throw TableError("sbkz.tsv: SbKz records for unknown field " + sbkzCount_.begin()->first);
        // The terminator: a null path ends the walk; its format type is never read.
        out_ << "    {0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, false, 9, nullptr, nullptr, nullptr, nullptr, false, "
                "nullptr, false, false, nullptr, nullptr, false, nullptr, false, 0, nullptr, 0, nullptr},\n};\n\n";
        out_ << "const std::size_t anzahlFelder = " << f.size() << ";\n\n";
        out_ << "const MetaFeldEintrag* const feldTabellen[] = {feldTabelle, nullptr};\n\n";
    }

    void characters() {
        Table z(dir_, "erlaubte_zeichen.tsv");
        std::vector<unsigned long> units;
        for (std::size_t r = 0; r < z.size(); ++r) {
            unsigned long von = hex(z, r, "von"), bis = hex(z, r, "bis");
            if (von > bis || bis > 0xFFFF) throw TableError(z.whereRow(r) + "no range of 16-bit code units");
            if (!units.empty() && von <= units.back()) throw TableError(z.whereRow(r) + "ranges must ascend and not overlap");
            for (unsigned long u = von; u <= bis; ++u) units.push_back(u);
        }
        out_ << "const unsigned short erlaubteZeichen[] = {";
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (i % 12 == 0) out_ << "\n   ";
            char buf[16];
            std::snprintf(buf, sizeof buf, " 0x%04lX,", units[i]);
            out_ << buf;
        }
        out_ << "\n};\n\n";
        out_ << "const std::size_t anzahlErlaubteZeichen = " << units.size() << ";\n\n";
    }

    static unsigned long hex(const Table& t, std::size_t row, const std::string& column) {
        const std::string& text = t.cell(row, column);
        char* end = nullptr;
        unsigned long v = std::strtoul(text.c_str(), &end, 16);
        if (text.empty() || *end != '\0') throw TableError(t.whereRow(row) + column + ": '" + text + "' is no hex number");
        return v;
    }

    std::string dir_;
    std::ostringstream out_;
    std::map<std::string, Format> formats_;
    std::map<std::string, std::string> descriptor_;
    std::map<std::string, std::size_t> sbkzCount_;
    std::set<std::string> containers_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: gen_tables <table directory> <output .cpp> <namespace> <header to include>\n";
        return 2;
    }
    try {
        std::string source = Generator(argv[1]).run(argv[3], argv[4]);
        std::string tmp = std::string(argv[2]) + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << source;
            out.close();
            if (!out) throw TableError("cannot write " + tmp);
        }
        if (std::rename(tmp.c_str(), argv[2]) != 0) throw TableError(std::string("cannot rename ") + tmp);
    } catch (const std::exception& e) {
        std::cerr << "gen_tables: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
