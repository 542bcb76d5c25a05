#include "midi/musicxml_list.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "midi/track_list.hpp"

namespace vemra::midi {

namespace {

// The number of the measure that holds `tick`, as written.
std::string bar_of(const musicxml::score_description& score, std::uint64_t tick) {
    const auto after =
        std::upper_bound(score.measures.begin(), score.measures.end(), tick,
                         [](std::uint64_t t, const musicxml::measure& m) { return t < m.tick; });
    if (after == score.measures.begin()) return "1";
    const std::string& number = std::prev(after)->number;
    return number.empty() ? "?" : clean_name(number);
}

std::string joined(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::string list_parts(const musicxml::score_description& score) {
    std::string text = "part\tid\tstaves\tnotes\tlowest\thighest\tname\tinstrument\n";
    for (std::size_t p = 0; p < score.parts.size(); ++p) {
        const musicxml::part_info& part = score.parts[p];
        int lowest = 128, highest = -1;
        std::size_t notes = 0;
        for (const musicxml::note& n : score.notes) {
            if (n.part != p || n.tied_continuation) continue;
            ++notes;
            lowest = std::min(lowest, n.pitch);
            highest = std::max(highest, n.pitch);
        }
        const auto pitch = [](int n) {
            return n < 0 || n > 127 ? std::string("-")
                                    : std::to_string(n) + " " + note_name(static_cast<unsigned>(n));
        };
        text += std::to_string(p + 1) + "\t" + clean_name(part.id) + "\t" +
                std::to_string(part.staves) + "\t" + std::to_string(notes) + "\t" +
                (notes ? pitch(lowest) : "-") + "\t" + (notes ? pitch(highest) : "-") + "\t" +
                clean_name(part.name) + "\t" +
                (part.unpitched ? std::string("percussion") : clean_name(part.instrument)) + "\n";
    }
    std::vector<std::string> meters, keys, tempos;
    for (const musicxml::time_signature& t : score.times)
        meters.push_back((t.senza_misura ? std::string("senza misura") : clean_name(t.text)) +
                         " (bar " + bar_of(score, t.tick) + ")");
    for (const musicxml::key_signature& k : score.keys) {
        if (k.part != 0) continue;
        const std::string name = key_name(k.fifths, k.mode == "minor");
        keys.push_back((name.empty() ? std::to_string(k.fifths) : name) + " (bar " +
                       bar_of(score, k.tick) + ")");
    }
    for (const musicxml::tempo& t : score.tempos)
        tempos.push_back("q=" + std::to_string(std::lround(t.quarters_per_minute)) + " (bar " +
                         bar_of(score, t.tick) + ")");
    if (tempos.size() > 6) tempos = {std::to_string(tempos.size()) + " tempos"};
    std::size_t bars = 0;
    for (const musicxml::measure& m : score.measures) bars += !m.implicit;
    text += "\nformat\tmusicxml\n";
    text += "division\t" + std::to_string(score.division) + "\n";
    text += "parts\t" + std::to_string(score.parts.size()) + "\n";
    text += "meters\t" + joined(meters) + "\n";
    text += "keys\t" + joined(keys) + "\n";
    text += "tempos\t" + joined(tempos) + "\n";
    text += "bars\t" + std::to_string(bars) + "\n";
    text += "lyrics\t" +
            (score.lyrics.empty() ? std::string("no")
                                  : "yes (" + std::to_string(score.lyrics.size()) + " syllables)") +
            "\n";
    return text;
}

}  // namespace vemra::midi
