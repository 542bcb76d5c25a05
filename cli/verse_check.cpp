/*
 * Looks a requested verse up among the song's numbers and, when it is absent, words a warning that
 * ends according to whether there are no verses, an unbroken run from 1, or a list with gaps.
 */
#include "cli/verse_check.hpp"

#include <algorithm>

namespace vemra::cli {

std::optional<std::string> missing_verse(unsigned verse, std::vector<unsigned> verses) {
    // This must come first: unique drops only adjacent repeats, and binary_search needs ascending
    // order.
    std::sort(verses.begin(), verses.end());
    verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    if (std::binary_search(verses.begin(), verses.end(), verse)) return std::nullopt;
    std::string which;
    if (verses.empty()) {
        which = "the song has no words";
    } else if (verses.front() == 1 && verses.back() == verses.size()) {
        // Distinct sorted numbers that start at 1 and end at their own count have no gaps, so 2,
        // 1, 2, 1 is told simply as 2 verses.
        which = "the song has " + std::to_string(verses.size()) +
                (verses.size() == 1 ? " verse" : " verses");
    } else {
        which = "the song's verses are";
        for (std::size_t i = 0; i < verses.size(); ++i)
            which += (i == 0                   ? " "
                      : i + 1 == verses.size() ? " and "
                                               : ", ") +
                     std::to_string(verses[i]);
    }
    return "there is no verse " + std::to_string(verse) + " to show: " + which;
}

}  // namespace vemra::cli
