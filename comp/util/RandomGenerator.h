// Random numbers and random codes from a 32-bit Mersenne twister.
//
// Codes are drawn from the 34 characters "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ"
// (no "0", no "O"), and may be kept free of given texts:
//   RandomGenerator().randomString(3, {"A"}) has three characters, none an "A"
//
// A generator belongs to one thread; the plug-in makes a fresh one for each
// use. randomInt throws std::range_error "Zufallszahl im ungueltigen Intervall
// angefordert: min ist nicht kleiner max" when min is not below max;
// randomString throws std::runtime_error when the forbidden texts leave no
// code of the requested length to be found.
#pragma once

#include <boost/random/mersenne_twister.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace kavo::util {

// Mixes the current local time stamp, the process id and the processor clock
// through MD5 into a seed.
std::uint32_t createRandomSeed();

class RandomGenerator {
public:
    // Seeded with createRandomSeed().
    RandomGenerator();
    explicit RandomGenerator(std::uint32_t seed);

    // Uniform in [min, max).
    int randomInt(int min, int max);
    // Uniform in [0, 2147483647].
    int randomInt();

    // length characters of the code alphabet; "" for length 0.
    std::string randomString(std::size_t length);
    // The same, with no occurrence of any forbidden text. Whenever the code is
    // complete, the forbidden texts are cut out in the set's order and drawing
    // goes on until the code is complete again and clean.
    std::string randomString(std::size_t length, const std::set<std::string>& forbidden);

private:
    boost::random::mt19937 twister_;
};

}  // namespace kavo::util
