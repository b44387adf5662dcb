// The names a shared object exports: the defined global and weak symbols of
// its dynamic symbol table, read straight from the ELF file (64-bit, native
// byte order), so that the test needs no tool beside itself; and the
// libraries it needs (its DT_NEEDED entries). An empty set when the file is
// no such object.
#pragma once

#include <elf.h>

#include <cstring>
#include <set>
#include <string>

#include "gewst/tests/SchemaTestHilfen.h"

namespace kavo::gewst::test {

// Reads the whole file into memory and copies each structure out with memcpy, because the bytes of
// a string need not be aligned for the ELF types.
inline std::set<std::string> exportierteSymbole(const std::string& pfad) {
    const std::string datei = leseDatei(pfad);
    std::set<std::string> namen;
    Elf64_Ehdr kopf;
    if (datei.size() < sizeof(kopf)) return namen;
    std::memcpy(&kopf, datei.data(), sizeof(kopf));
    if (std::memcmp(kopf.e_ident, ELFMAG, SELFMAG) != 0 || kopf.e_ident[EI_CLASS] != ELFCLASS64) return namen;
    // Sections are reached below by index times sizeof(Elf64_Shdr), so the entry size must match
    // and the table must end within the file: 30 sections of 64 bytes at offset 14000 need 15920
    // bytes.
    if (kopf.e_shentsize != sizeof(Elf64_Shdr) || kopf.e_shoff + kopf.e_shnum * sizeof(Elf64_Shdr) > datei.size()) {
        return namen;
    }
    auto abschnitt = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, datei.data() + kopf.e_shoff + i * sizeof(Elf64_Shdr), sizeof(s));
        return s;
    };
    for (std::size_t i = 0; i < kopf.e_shnum; ++i) {
        const Elf64_Shdr symbole = abschnitt(i);
        // For a symbol table, sh_link is the index of the section with its names; it has to be in
        // range before abschnitt() uses it.
        if (symbole.sh_type != SHT_DYNSYM || symbole.sh_link >= kopf.e_shnum) continue;
        const Elf64_Shdr texte = abschnitt(symbole.sh_link);
        if (symbole.sh_offset + symbole.sh_size > datei.size() || texte.sh_offset + texte.sh_size > datei.size()) {
            return namen;
        }
        // A partial entry at the end is not read: with 24-byte symbols and a sh_size of 60, j
        // takes 0 and 24 but not 48.
        for (std::size_t j = 0; j + sizeof(Elf64_Sym) <= symbole.sh_size; j += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, datei.data() + symbole.sh_offset + j, sizeof(symbol));
            const unsigned bindung = ELF64_ST_BIND(symbol.st_info);
            // SHN_UNDEF marks a symbol the object imports, and a local binding one that others
            // cannot link to; neither is an export.
            if (symbol.st_shndx == SHN_UNDEF || (bindung != STB_GLOBAL && bindung != STB_WEAK)) continue;
            if (symbol.st_name >= texte.sh_size) continue;
            const char* name = datei.data() + texte.sh_offset + symbol.st_name;
            // strnlen ends a name at the string table's end if no null byte comes first.
            namen.insert(std::string(name, strnlen(name, texte.sh_size - symbol.st_name)));
        }
    }
    return namen;
}

// Goes through the same header checks as exportierteSymbole, then walks the dynamic section
// instead of the symbols.
inline std::set<std::string> benoetigteBibliotheken(const std::string& pfad) {
    const std::string datei = leseDatei(pfad);
    std::set<std::string> namen;
    Elf64_Ehdr kopf;
    if (datei.size() < sizeof(kopf)) return namen;
    std::memcpy(&kopf, datei.data(), sizeof(kopf));
    if (std::memcmp(kopf.e_ident, ELFMAG, SELFMAG) != 0 || kopf.e_ident[EI_CLASS] != ELFCLASS64 ||
        kopf.e_shentsize != sizeof(Elf64_Shdr) || kopf.e_shoff + kopf.e_shnum * sizeof(Elf64_Shdr) > datei.size()) {
        return namen;
    }
    for (std::size_t i = 0; i < kopf.e_shnum; ++i) {
        Elf64_Shdr dynamisch;
        std::memcpy(&dynamisch, datei.data() + kopf.e_shoff + i * sizeof(Elf64_Shdr), sizeof(dynamisch));
        if (dynamisch.sh_type != SHT_DYNAMIC || dynamisch.sh_link >= kopf.e_shnum) continue;
        Elf64_Shdr texte;
        std::memcpy(&texte, datei.data() + kopf.e_shoff + dynamisch.sh_link * sizeof(Elf64_Shdr), sizeof(texte));
        if (dynamisch.sh_offset + dynamisch.sh_size > datei.size() || texte.sh_offset + texte.sh_size > datei.size()) {
            return namen;
        }
        for (std::size_t j = 0; j + sizeof(Elf64_Dyn) <= dynamisch.sh_size; j += sizeof(Elf64_Dyn)) {
            Elf64_Dyn eintrag;
            std::memcpy(&eintrag, datei.data() + dynamisch.sh_offset + j, sizeof(eintrag));
            // d_un is a union, and only the tag tells what it holds; for DT_NEEDED it is the
            // name's offset in the linked string table.
            if (eintrag.d_tag != DT_NEEDED || eintrag.d_un.d_val >= texte.sh_size) continue;
            const char* name = datei.data() + texte.sh_offset + eintrag.d_un.d_val;
            namen.insert(std::string(name, strnlen(name, texte.sh_size - eintrag.d_un.d_val)));
        }
    }
    return namen;
}

}  // namespace kavo::gewst::test
