#include "text/listed_name.hpp"

#include <cstddef>
#include <cstdint>

namespace vemra {

namespace {

constexpr std::size_t longest_name = 32;  // in characters

bool continues(std::string_view text, std::size_t at, unsigned char lo = 0x80,
               unsigned char hi = 0xBF) {
    if (at >= text.size()) return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= lo && byte <= hi;
}

// The length of the well-formed UTF-8 character at `at`, or 0 where the
// byte there starts none.
std::size_t character_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(text, at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms, and no surrogates.
        const unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
        return continues(text, at + 1, lo, hi) && continues(text, at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // Nothing past U+10FFFF.
        const unsigned char lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(text, at + 1, lo, hi) && continues(text, at + 2) && continues(text, at + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

bool is_control(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
    return lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

}  // namespace

std::string listed_name(std::string_view raw) {
    // The name's characters, each as its bytes or as '?'.
    std::string name;
    std::size_t characters = 0;
    std::size_t cut = std::string::npos;  // where the 30th character starts
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t size = character_at(raw, at);
        const std::string_view character = raw.substr(at, size == 0 ? 1 : size);
        at += character.size();
        if (name.empty() && character == " ") continue;
        if (characters == longest_name - 3) cut = name.size();
        ++characters;
        if (size == 0 || is_control(character))
            name += '?';
        else
            name += character;
    }
    // Blanks at the end go, and a long name is cut.
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ') {
        --end;
        --characters;
    }
    name.resize(end);
    if (name.empty()) return "-";
    if (characters > longest_name) name = name.substr(0, cut) + "...";
    return name;
}

}  // namespace vemra
