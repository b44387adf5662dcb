/*
 * Draws numbers and codes from a single Mersenne twister, seeded either by the caller or from
 * createRandomSeed. Each draw advances the twister, so with a fixed seed the results depend on the
 * order of the calls.
 */
#include "util/RandomGenerator.h"

#include "util/Conversion.h"
#include "util/KavoDate.h"
#include "util/Platform.h"
#include "util/StringUtil.h"
#include "util/digest/MD5.h"

#include <boost/random/uniform_int_distribution.hpp>

#include <limits>
#include <stdexcept>

namespace kavo::util {

namespace {

const char ALPHABET[] = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
// sizeof counts the terminating zero too; without the -1 a code could contain it.
constexpr int ALPHABET_SIZE = sizeof ALPHABET - 1;

// Completions of a code that may be spoilt by forbidden texts before giving
// up; with any sensible set a clean code is found in a handful.
constexpr std::size_t MAX_SPOILT_CODES = 10000;

// Shifting the bytes out, lowest first, makes the digest input independent of the machine's byte
// order: 0x01020304 is fed as 04 03 02 01.
template <typename T>
void digestLittleEndian(digest::MD5& md5, T value) {
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
    md5.digest(bytes, 0, sizeof bytes);
}

}  // namespace

std::uint32_t createRandomSeed() {
    digest::MD5 md5;
    digestLittleEndian(md5, static_cast<std::int64_t>(KavoDate().timeStamp()));
    digestLittleEndian(md5, static_cast<std::uint32_t>(platform::processId()));
    digestLittleEndian(md5, platform::processorClock());
    const digest::MD5::Digest mixed = md5.finish();
    // Each byte is widened before its shift, since a plain byte would be promoted to a signed int
    // and could overflow at 24 bits.
    return static_cast<std::uint32_t>(mixed[0]) | static_cast<std::uint32_t>(mixed[1]) << 8 |
           static_cast<std::uint32_t>(mixed[2]) << 16 | static_cast<std::uint32_t>(mixed[3]) << 24;
}

RandomGenerator::RandomGenerator() : twister_(createRandomSeed()) {}

RandomGenerator::RandomGenerator(std::uint32_t seed) : twister_(seed) {}

int RandomGenerator::randomInt(int min, int max) {
    if (min >= max) {
        throw std::range_error("Zufallszahl im ungueltigen Intervall angefordert: min ist nicht kleiner max");
    }
    // The distribution includes both ends, hence max - 1; the check above keeps that from
    // overflowing. randomInt(3, 4) can only give 3.
    return boost::random::uniform_int_distribution<int>(min, max - 1)(twister_);
}

int RandomGenerator::randomInt() {
    return boost::random::uniform_int_distribution<int>(0, std::numeric_limits<int>::max())(twister_);
}

std::string RandomGenerator::randomString(std::size_t length) { return randomString(length, {}); }

std::string RandomGenerator::randomString(std::size_t length, const std::set<std::string>& forbidden) {
    std::string code;
    // The loop draws before it compares lengths, so it would step past 0.
    if (length == 0) {
        return code;
    }
    boost::random::uniform_int_distribution<int> pick(0, ALPHABET_SIZE - 1);
    std::size_t spoilt = 0;
    for (;;) {
        code.push_back(ALPHABET[pick(twister_)]);
        if (code.size() < length) {
            continue;
        }
        for (const std::string& text : forbidden) {
            code = removeAll(code, text);
        }
        // The full length means that no text was cut out in this round, so the code is clean. With
        // "AB" forbidden, "ABC" shrinks to "C", two more characters are drawn and all texts are
        // tested again, which also catches a text formed where a cut joined its neighbours.
        if (code.size() == length) {
            return code;
        }
        if (++spoilt == MAX_SPOILT_CODES) {
            throw std::runtime_error("Kein Zufallstext der Laenge " + toString(length) +
                                     " ohne die verbotenen Texte gefunden");
        }
    }
}

}  // namespace kavo::util
