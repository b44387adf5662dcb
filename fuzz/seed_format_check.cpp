// Writes the seed corpus of the format target: one input per value that the
// rules' edge cases and the sample declaration give a field (the first byte
// chooses the field's format as the target counts them, the value follows).
//   seed_format_check <pruefwerte.tsv> <declaration.xml>... <output directory>
// Standard library and the generated field table only.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kavo_20_2018/GenerierteTabellen.h"

namespace {

using tamrinrules_37_0::MetaFeldEintrag;

// The format number of every field name: formats counted in the order of
// their first use in the field table, as format_check.cpp does.
std::map<std::string, int> formatNummern() {
    std::vector<std::pair<int, const void*>> formate;
    std::map<std::string, int> nummer;
    for (const MetaFeldEintrag* f = kavo_20_2018::feldTabelle; f->pfadName != nullptr; ++f) {
        const std::pair<int, const void*> format(f->formatTyp, f->formatEintrag);
        std::size_t i = 0;
        while (i < formate.size() && formate[i] != format) ++i;
        if (i == formate.size()) formate.push_back(format);
        nummer[f->uniqueName] = static_cast<int>(i);
    }
    return nummer;
}

std::string entschluesselt(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entities) {
        for (std::size_t p = text.find(e.first); p != std::string::npos; p = text.find(e.first, p + 1)) {
            text.replace(p, std::string(e.first).size(), e.second);
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: seed_format_check <pruefwerte.tsv> <declaration.xml>... <output directory>\n";
        return 2;
    }
    const std::map<std::string, int> nummer = formatNummern();
    std::vector<std::pair<std::string, std::string>> werte;

    std::ifstream tabelle(argv[1]);
    std::string zeile;
    std::getline(tabelle, zeile);  // the header: name, wert, regel
    while (std::getline(tabelle, zeile)) {
        std::istringstream zellen(zeile);
        std::string name;
        std::string wert;
        if (std::getline(zellen, name, '\t') && std::getline(zellen, wert, '\t')) werte.emplace_back(name, wert);
    }
    const std::regex feld("<Feld nr=\"([0-9]+)\"[^>]*wert=\"([^\"]*)\"");
    for (int a = 2; a + 1 < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), feld), ende; m != ende; ++m) {
            werte.emplace_back((*m)[1].str(), entschluesselt((*m)[2].str()));
        }
    }

    const std::string ziel = argv[argc - 1];
    int geschrieben = 0;
    for (const auto& w : werte) {
        const auto n = nummer.find(w.first);
        if (n == nummer.end()) continue;
        std::ofstream out(ziel + "/wert" + std::to_string(geschrieben++), std::ios::binary);
        out << static_cast<char>(n->second) << w.second;
    }
    std::cout << geschrieben << " seeds in " << ziel << '\n';
    return geschrieben > 0 ? 0 : 1;
}
