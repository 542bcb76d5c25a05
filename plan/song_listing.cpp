#include "plan/song_listing.hpp"

#include <algorithm>
#include <cstdio>

#include "staff/pitch_names.hpp"
#include "text/listed_name.hpp"

namespace vemra::plan {

namespace {

// More tempos than this are listed as their number and their range.
constexpr std::size_t most_tempos = 6;

std::string field_text(const listing_field& f) {
    switch (f.is) {
        case listing_field::kind::name:
            return listed_name(f.text);
        case listing_field::kind::note:
            if (f.note < 0 || f.note > 127) return "-";
            return std::to_string(f.note) + " " + note_name(static_cast<unsigned>(f.note));
        case listing_field::kind::text:
            break;
    }
    return f.text.empty() ? "-" : f.text;
}

std::string count_of(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string tempo_text(double quarters_per_minute) {
    char text[48];
    std::snprintf(text, sizeof text, "q=%.1f", quarters_per_minute);
    std::string out = text;
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    return out;
}

std::string at_bar(const std::string& bar) {
    return " (bar " + listed_name(bar) + ")";
}

// A meter, key or tempo that repeats what holds already is no change, as
// a file may write it again at a later bar.
template <typename Item, typename Same>
std::vector<Item> changes(const std::vector<Item>& items, Same same) {
    std::vector<Item> out;
    for (const Item& item : items)
        if (out.empty() || !same(out.back(), item)) out.push_back(item);
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "-" : out;
}

std::string tempos_text(const std::vector<listed_tempo>& tempos) {
    if (tempos.size() > most_tempos) {
        const auto [slow, fast] = std::minmax_element(
            tempos.begin(), tempos.end(), [](const listed_tempo& a, const listed_tempo& b) {
                return a.quarters_per_minute < b.quarters_per_minute;
            });
        return count_of(tempos.size(), "tempo", "tempos") + ": " +
               tempo_text(slow->quarters_per_minute) + " to " +
               tempo_text(fast->quarters_per_minute);
    }
    std::vector<std::string> items;
    for (const listed_tempo& t : tempos)
        items.push_back(tempo_text(t.quarters_per_minute) + at_bar(t.bar));
    return joined(items);
}

}  // namespace

std::string write_listing(const song_listing& listing) {
    std::string out = listing.row_kind;
    for (const std::string& column : listing.columns) out += "\t" + column;
    out += "\n";
    for (std::size_t r = 0; r < listing.rows.size(); ++r) {
        out += std::to_string(r + 1);
        for (const listing_field& f : listing.rows[r]) out += "\t" + field_text(f);
        out += "\n";
    }

    out += "\nformat\t" + listing.format + "\n";
    out += "division\t" + std::to_string(listing.division) + "\n";
    out += listing.row_kind + "s\t" + std::to_string(listing.rows.size()) + "\n";
    if (listing.independent) {
        out += "meters\t-\nkeys\t-\ntempos\t-\nbars\t-\n";
        if (listing.timed) out += "time\t-\n";
    } else {
        std::vector<std::string> meters, keys;
        for (const listed_meter& m :
             changes(listing.meters,
                     [](const listed_meter&a, const listed_meter&b) { return a.text == b.text; }))
            meters.push_back(listed_name(m.text) + at_bar(m.bar));
        for (const listed_key& k :
             changes(listing.keys, [](const listed_key&a, const listed_key&b) {
                 return a.sharps == b.sharps && a.minor == b.minor;
             })) {
            const std::string name = key_name(k.sharps, k.minor);
            keys.push_back(std::to_string(k.sharps) + (name.empty() ? "" : " " + name) +
                           at_bar(k.bar));
        }
        out += "meters\t" + joined(meters) + "\n";
        out += "keys\t" + joined(keys) + "\n";
        out += "tempos\t" +
               tempos_text(changes(listing.tempos,
                                   [](const listed_tempo& a, const listed_tempo& b) {
                                       return tempo_text(a.quarters_per_minute) ==
                                              tempo_text(b.quarters_per_minute);
                                   })) +
               "\n";
        out += "bars\t" + std::to_string(listing.bars) + "\n";
        if (listing.timed) {
            char time[48];
            std::snprintf(time, sizeof time, "%llu:%02llu",
                          static_cast<unsigned long long>(listing.seconds / 60),
                          static_cast<unsigned long long>(listing.seconds % 60));
            out += std::string("time\t") + time + "\n";
        }
    }
    out += "lyrics\t" +
           (listing.syllables == 0
                ? std::string("no")
                : "yes (" + count_of(listing.syllables, "syllable", "syllables") + ")") +
           "\n";
    return out;
}

}  // namespace vemra::plan
