// Helpers of the schema tests: the files of resources/ as they lie in the
// tree, and zlib's inflation of an embedded stream.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include <zlib.h>

namespace kavo::gewst::test {

inline std::string leseDatei(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string leseResource(const std::string& name) {
    return leseDatei(std::string(KAVO_RESOURCES_DIR) + "/" + name);
}

// Inflates exactly `laenge` bytes; `verbraucht` tells how many of them the
// stream took. Empty text and -1 when zlib refuses the stream.
inline std::string entpacke(const unsigned char* daten, int laenge, int groesse, long& verbraucht) {
    std::string ausgabe(static_cast<std::size_t>(groesse) + 1, '\0');
    uLongf ausgabeLaenge = static_cast<uLongf>(ausgabe.size());
    uLong eingabeLaenge = static_cast<uLong>(laenge);
    if (uncompress2(reinterpret_cast<Bytef*>(&ausgabe[0]), &ausgabeLaenge, daten, &eingabeLaenge) != Z_OK) {
        verbraucht = -1;
        return std::string();
    }
    verbraucht = static_cast<long>(eingabeLaenge);
    ausgabe.resize(ausgabeLaenge);
    return ausgabe;
}

}  // namespace kavo::gewst::test
