#include "text/listed_name.hpp"

#include <cstddef>

#include "text/shown_text.hpp"

namespace vemra {

namespace {

constexpr std::size_t longest_name = 32;  // in characters

bool starts_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

std::string listed_name(std::string_view raw) {
    // The name as shown, which is well-formed UTF-8, without blanks at
    // either end.
    std::string name = shown_text(raw);
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "-";
    name.erase(0, first);
    name.erase(name.find_last_not_of(' ') + 1);
    // A long name is cut where its 30th character starts.
    std::size_t characters = 0;
    std::size_t cut = name.size();
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (!starts_character(name[at])) continue;
        if (characters == longest_name - 3) cut = at;
        ++characters;
    }
    if (characters > longest_name) name = name.substr(0, cut) + "...";
    return name;
}

}  // namespace vemra
