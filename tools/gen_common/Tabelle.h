#pragma once

// The table files of a rule set as the build's generators read them
// (tab-separated text, see comp/kavo_20_2018/tables/README.md), and the few
// helpers that turn cells into C++ source text. A malformed file raises
// TableError with the file name and line, so that a broken table breaks the
// build. Only the standard library is used; everything is inline because each
// generator is a single source.

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace gen {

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

inline std::vector<std::string> splitList(const std::string& text) {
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
inline std::string literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

inline const char* boolText(bool b) { return b ? "true" : "false"; }

// A name usable as part of a C++ identifier (field names and format ids are
// letters, digits and '_' in these tables; anything else is refused).
inline std::string ident(const std::string& text, const Table& table, std::size_t row) {
    if (text.empty()) throw TableError(table.whereRow(row) + "empty name");
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            throw TableError(table.whereRow(row) + "'" + text + "' cannot name a record");
    return text;
}

inline std::string textList(const std::vector<std::string>& items) {
    std::string out = "{";
    for (const std::string& item : items) out += literal(item) + ", ";
    return out + "nullptr}";
}

// Writes the content to a temporary file beside the target and renames it, so
// that an interrupted run never leaves a half-written source behind.
inline void writeFileAtomically(const std::string& path, const std::string& content) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (!out) throw TableError("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw TableError("cannot rename " + tmp);
}

}  // namespace gen
