#pragma once

// The mix by which a run's flat tables place their keys: the keys differ in a
// few small integers, which one multiplication an integer carries into the
// upper bits; `falte` folds those down into the bits that pick a place.
//
//   std::size_t h = mische(mische(0, feld), usb);
//   for (...) h = mische(h, index);
//   const std::size_t platz = falte(h) & maske;

#include <cstddef>
#include <cstdint>

namespace tamrinrules_37_0 {

inline constexpr std::uint64_t MISCHFAKTOR = 0x9e3779b97f4a7c15ULL;

inline std::size_t mische(std::size_t h, std::uint32_t wert) { return (h ^ wert) * MISCHFAKTOR; }

inline std::size_t falte(std::size_t h) { return h ^ (h >> 29); }

}  // namespace tamrinrules_37_0
