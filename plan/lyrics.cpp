#include "plan/lyrics.hpp"

#include <algorithm>

namespace vemra::plan {

std::string without_controls(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) out += c;
    }
    return out;
}

std::vector<syllable> one_verse(std::span<const syllable> syllables, std::size_t verse) {
    std::vector<syllable> out;
    for (const syllable& s : syllables)
        if (s.verse == verse) out.push_back({s.tick, s.text, 0});
    return out;
}

std::string join_syllables(std::span<const syllable> in_row) {
    std::size_t verses = 0;
    for (const syllable& s : in_row) verses = std::max(verses, s.verse + 1);
    std::string line;
    for (std::size_t verse = 0; verse < verses; ++verse) {
        std::string words;
        for (const syllable& s : in_row)
            if (s.verse == verse) words += s.text;
        while (!words.empty() && words.back() == ' ') words.pop_back();
        if (words.empty()) continue;
        if (!line.empty()) line += " / ";
        line += words;
    }
    return line;
}

}  // namespace vemra::plan
