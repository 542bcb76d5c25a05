#include "plan/lyrics.hpp"

#include <algorithm>
#include <map>

namespace vemra::midi {

namespace {

bool control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string cleaned(std::string_view text, bool karaoke) {
    std::string out;
    for (const char c : text) {
        if (control(c) || (karaoke && (c == '/' || c == '\\'))) continue;
        out += c;
    }
    return out;
}

bool header_line(std::string_view text) {
    return text.starts_with('@');
}

}  // namespace

bool karaoke_name(std::string_view file_name) {
    if (file_name.size() < 4) return false;
    const std::string_view end = file_name.substr(file_name.size() - 4);
    std::string lower;
    for (const char c : end) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == ".kar";
}

std::vector<syllable> pick_lyrics(std::span<const text_event> events, bool karaoke_file) {
    std::vector<syllable> out;
    auto keep = [&out](const text_event& e, bool karaoke) {
        if (std::string text = cleaned(e.text, karaoke); !text.empty())
            out.push_back({e.tick, std::move(text)});
    };
    const bool any_lyric =
        std::any_of(events.begin(), events.end(), [](const text_event& e) { return e.lyric; });
    if (any_lyric) {
        for (const text_event& e : events)
            if (e.lyric) keep(e, false);
    } else {
        const bool karaoke =
            karaoke_file || std::any_of(events.begin(), events.end(), [](const text_event& e) {
                return e.text.starts_with("@K");
            });
        if (!karaoke) return out;
        std::map<std::size_t, std::size_t> words;  // by track
        for (const text_event& e : events)
            if (!header_line(e.text)) ++words[e.track];
        if (words.empty()) return out;
        // The first of the tracks with the most words.
        auto most = words.begin();
        for (auto it = words.begin(); it != words.end(); ++it)
            if (it->second > most->second) most = it;
        for (const text_event& e : events)
            if (e.track == most->first && !header_line(e.text)) keep(e, true);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const syllable& x, const syllable& y) { return x.tick < y.tick; });
    return out;
}

std::string join_syllables(std::span<const syllable> in_row) {
    std::string line;
    for (const syllable& s : in_row) line += s.text;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace vemra::midi
