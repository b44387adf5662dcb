/*
 * Cuts a range out of a vector in two ways that differ at the edges: getSubVector fills up with
 * zeros to the requested length and throws on impossible bounds, while subVector cuts off at the
 * end of the source and never complains about bounds.
 */
#include "tamrinrules/core/VektorFunktionen.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace tamrinrules_37_0 {

template <typename T>
void getSubVector(const std::vector<T>& i_source, long i_from, long i_to, std::vector<T>& out) {
    const long groesse = static_cast<long>(i_source.size());
    if (i_from < 0 || groesse < i_from || i_to < i_from) {
        std::ostringstream text;
        text << "Value for params i_from (" << i_from << "), i_to (" << i_to
             << ") and the size of input vector i_source (" << groesse << ") are incompatible.";
        throw std::invalid_argument(text.str());
    }
    // `out` must be another vector than i_source, which would be emptied here before it is read.
    // After an exception `out` is unchanged.
    out.clear();
    // A start at the end of the source gives an empty result, without zeros.
    if (i_from == groesse || i_from == i_to) return;
    const long ende = std::min(groesse, i_to);
    out.assign(i_source.begin() + i_from, i_source.begin() + ende);
    // From 0 to 2, {4} becomes {4, 0} and {4, 5, 6} becomes {4, 5}.
    out.resize(static_cast<std::size_t>(i_to - i_from), T(0));
}

template <typename T>
std::vector<T> subVector(const std::vector<T>& quelle, std::size_t a, std::size_t b) {
    const std::size_t ende = std::min(quelle.size(), b);
    if (a >= ende) return std::vector<T>();
    return std::vector<T>(quelle.begin() + static_cast<long>(a), quelle.begin() + static_cast<long>(ende));
}

// The bodies are visible only here, so another element type needs its own line or fails to link.
template void getSubVector<int>(const std::vector<int>&, long, long, std::vector<int>&);
template void getSubVector<long>(const std::vector<long>&, long, long, std::vector<long>&);
template std::vector<int> subVector<int>(const std::vector<int>&, std::size_t, std::size_t);
template std::vector<long> subVector<long>(const std::vector<long>&, std::size_t, std::size_t);

}  // namespace tamrinrules_37_0
