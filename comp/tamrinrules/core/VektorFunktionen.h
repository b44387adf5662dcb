#pragma once

// Cutting index vectors to a window of positions, as the partial validation
// does when it spreads a requested container over its fields:
//
//   getSubVector({4, 5, 6}, 1, 3, out)   // out = {5, 6}
//   getSubVector({4, 5, 6}, 1, 5, out)   // out = {5, 6, 0, 0}: padded to 5 - 1 entries
//   getSubVector({4, 5, 6}, 3, 4, out)   // out = {}: the window starts at the end
//   getSubVector({4, 5, 6}, 4, 5, out)   // std::invalid_argument
//   subVector({4, 5, 6}, 1, 9)           // {5, 6}; never throws
//
// Stateless. getSubVector throws std::invalid_argument "Value for params
// i_from (<from>), i_to (<to>) and the size of input vector i_source (<size>)
// are incompatible." when the window does not start inside the source (or at
// its end), when it ends before it starts, or when its start is negative.

#include <cstddef>
#include <vector>

namespace tamrinrules_37_0 {

// The entries i_from .. min(size, i_to) - 1 of i_source, padded with zeros to
// i_to - i_from entries; empty when i_from equals the size or i_to.
template <typename T>
void getSubVector(const std::vector<T>& i_source, long i_from, long i_to, std::vector<T>& out);

// The entries a .. min(size, b) - 1; empty when a is not below that bound.
template <typename T>
std::vector<T> subVector(const std::vector<T>& quelle, std::size_t a, std::size_t b);

extern template void getSubVector<int>(const std::vector<int>&, long, long, std::vector<int>&);
extern template void getSubVector<long>(const std::vector<long>&, long, long, std::vector<long>&);
extern template std::vector<int> subVector<int>(const std::vector<int>&, std::size_t, std::size_t);
extern template std::vector<long> subVector<long>(const std::vector<long>&, std::size_t, std::size_t);

}  // namespace tamrinrules_37_0
