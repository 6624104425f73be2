/*
 * Finds the known name closest to a mistyped one and returns it as a hint to append to a message,
 * or an empty string when none is near enough.
 */
#include "platform/suggest.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace vz {

namespace {

// tolower is undefined for negative values other than EOF, which a plain char can hold.
char lower(char c) {
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance, case-insensitive, in one row of memory.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    // Turning an empty prefix of a into the first j letters of b takes j insertions.
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t substitution = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            // Saves the previous row's value before it is overwritten; the next column needs it
            // for its substitution.
            diagonal = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitution});
        }
    }
    return row[b.size()];
}

}  // namespace

std::string didYouMean(std::string_view wrong, const std::vector<std::string>& candidates) {
    // Up to a third of the name's letters, at least two: slips, not other names.
    const size_t limit = std::max<size_t>(2, wrong.size() / 3);
    if (std::find(candidates.begin(), candidates.end(), wrong) != candidates.end()) return "";
    const std::string* best = nullptr;
    // One past the limit, so a distance equal to it still counts: 4 letters allow 2 edits, 12
    // allow 4. On a tie the earlier candidate stays.
    size_t bestDistance = limit + 1;
    for (const std::string& candidate : candidates) {
        size_t d = editDistance(wrong, candidate);
        if (d < bestDistance) best = &candidate, bestDistance = d;
    }
    return best ? " (did you mean \"" + *best + "\"?)" : "";
}

}  // namespace vz
