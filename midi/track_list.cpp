#include "midi/track_list.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "midi/lyric_events.hpp"
#include "smf/general_midi.hpp"
#include "smf/track_decoder.hpp"

namespace vemra::midi {
namespace {

constexpr std::size_t longest_name = 32;

// A signature or tempo with the track it came from, for ordering those of
// several tracks: by tick, then track, then place in the track.
template <typename Value>
struct placed {
    std::uint64_t tick = 0;
    Value value{};
};

template <typename Value>
void sort_by_tick(std::vector<placed<Value>>& events) {
    std::stable_sort(
        events.begin(), events.end(),
        [](const placed<Value>& a, const placed<Value>& b) { return a.tick < b.tick; });
}

// The changes of one kind in time order: of several at one tick the last
// holds, and one that repeats what holds already is no change.
template <typename Value>
std::vector<placed<Value>> changes_of(std::vector<placed<Value>> events) {
    sort_by_tick(events);
    std::vector<placed<Value>> out;
    for (const placed<Value>& e : events) {
        if (!out.empty() && out.back().tick == e.tick) {
            out.back().value = e.value;
            if (out.size() >= 2 && out[out.size() - 2].value == e.value) out.pop_back();
        } else if (out.empty() || !(out.back().value == e.value)) {
            out.push_back(e);
        }
    }
    return out;
}

struct meter {
    std::uint32_t numerator = 4;
    std::uint32_t power = 2;  // the denominator's power of two
    bool operator==(const meter&) const = default;
};

struct key {
    int sharps = 0;
    bool minor = false;
    bool operator==(const key&) const = default;
};

// Where bars start, from the time signatures. Positions are in 128ths of a
// tick, so that a beat of any denominator up to 128 is a whole number of them.
class bar_map {
  public:
    bar_map(std::uint32_t division, const std::vector<placed<meter>>& meters)
        : division_(division) {
        spans_.push_back({0, 1, meter{}});
        for (const placed<meter>& m : meters) {
            const span& last = spans_.back();
            if (m.tick == last.tick) {
                spans_.back().value = m.value;
                continue;
            }
            const std::uint64_t off = (m.tick - last.tick) * 128;
            const std::uint64_t bars = off / bar_length(last.value);
            const std::uint64_t number =
                last.bar + bars + (off % bar_length(last.value) != 0 ? 1 : 0);
            spans_.push_back({m.tick, number, m.value});
        }
    }

    // The bar number and beat (from 1) of `tick`.
    std::pair<std::uint64_t, std::uint64_t> at(std::uint64_t tick) const {
        const span& s =
            *std::prev(std::upper_bound(spans_.begin(), spans_.end(), tick,
                                        [](std::uint64_t t, const span& x) { return t < x.tick; }));
        const std::uint64_t off = (tick - s.tick) * 128;
        const std::uint64_t bar = bar_length(s.value);
        return {s.bar + off / bar, (off % bar) / beat_length(s.value) + 1};
    }

  private:
    struct span {
        std::uint64_t tick;
        std::uint64_t bar;  // the number of the bar that starts at `tick`
        meter value;
    };
    std::uint64_t beat_length(const meter& m) const {
        return std::uint64_t{division_} * 4 * 128 >> m.power;
    }
    std::uint64_t bar_length(const meter& m) const { return m.numerator * beat_length(m); }

    std::uint32_t division_;
    std::vector<span> spans_;
};

struct track_summary {
    std::string name = "-";
    std::uint16_t channels = 0;  // a bit for each channel a note is on
    std::vector<std::string_view> instruments;
    std::uint64_t notes = 0;
    unsigned lowest = 127, highest = 0;
    std::uint64_t first = 0, last = 0;  // ticks of the first and last note-on
    std::uint64_t end = 0;
    std::vector<placed<meter>> meters;
    std::vector<placed<key>> keys;
    std::vector<placed<std::uint32_t>> tempos;
};

track_summary read_track(std::span<const std::uint8_t> file, const track_chunk& chunk,
                         std::size_t index, std::vector<text_event>& words,
                         std::optional<problem>& damage) {
    track_summary t;
    track_decoder decoder(file, chunk, texts);
    side_events side;
    decoder.record_side_events(side);
    track_event e;
    while (decoder.next(e)) {
        switch (e.kind) {
            case track_event::note_on:
                if (t.notes == 0) t.first = e.tick;
                ++t.notes;
                t.last = e.tick;
                t.lowest = std::min<unsigned>(t.lowest, e.number);
                t.highest = std::max<unsigned>(t.highest, e.number);
                t.channels = static_cast<std::uint16_t>(t.channels | 1u << e.channel);
                break;
            case track_event::time_signature:
                // A numerator of 0 or a denominator beyond 1/128 is no time signature.
                if (e.number > 0 && e.qualifier <= 7)
                    t.meters.push_back({e.tick, {e.number, e.qualifier}});
                break;
            case track_event::key_signature: {
                const int sharps = static_cast<std::int8_t>(e.number);
                if (sharps >= -7 && sharps <= 7 && e.qualifier <= 1)
                    t.keys.push_back({e.tick, {sharps, e.qualifier == 1}});
                break;
            }
            case track_event::lyric:
            case track_event::text:
                words.push_back(
                    {e.tick, index, e.kind == track_event::lyric,
                     std::string_view(reinterpret_cast<const char*>(file.data() + e.text_at),
                                      e.text_size)});
                break;
            case track_event::note_off:
            case track_event::marker:
            case track_event::tempo:
                break;
        }
    }
    damage = decoder.damage();
    t.end = decoder.tick();
    if (side.named)
        t.name = clean_name(std::string_view(
            reinterpret_cast<const char*>(file.data() + side.name_at), side.name_size));
    for (const side_events::program_change& p : side.programs) {
        if (p.channel == 9) continue;  // a drum kit
        const std::string_view name = general_midi_name(p.program);
        if (std::find(t.instruments.begin(), t.instruments.end(), name) == t.instruments.end())
            t.instruments.push_back(name);
    }
    if (t.channels & (1u << 9)) t.instruments.push_back("drums");
    for (const side_events::tempo_change& c : side.tempos)
        t.tempos.push_back({c.tick, c.microseconds});
    return t;
}

std::string bar_beat(const bar_map& bars, std::uint64_t tick) {
    const auto [bar, beat] = bars.at(tick);
    return std::to_string(bar) + "." + std::to_string(beat);
}

std::string note_field(unsigned note) {
    return std::to_string(note) + " " + note_name(note);
}

std::string tempo_name(std::uint32_t microseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "q=%.1f", 60000000.0 / microseconds);
    std::string out = text;
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    return out;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out.empty() ? "-" : out;
}

std::string bar_of(const bar_map& bars, std::uint64_t tick) {
    return " (bar " + std::to_string(bars.at(tick).first) + ")";
}

}  // namespace

// Plain ASCII: control characters and bytes beyond ASCII become '?', blanks
// at either end go, and a long name is cut.
std::string clean_name(std::string_view raw) {
    std::string name;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        name += byte < 0x20 || byte >= 0x7F ? '?' : c;
    }
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "-";
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.size() > longest_name) name = name.substr(0, longest_name - 3) + "...";
    return name;
}

std::string note_name(unsigned note) {
    static constexpr std::array<const char*, 12> names{"C",  "C#", "D",  "D#", "E",  "F",
                                                       "F#", "G",  "G#", "A",  "A#", "B"};
    return std::string(names[note % 12]) + std::to_string(static_cast<int>(note / 12) - 1);
}

std::string key_name(int sharps, bool minor) {
    if (sharps < -7 || sharps > 7) return "";
    static constexpr std::array<const char*, 15> majors{
        "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C", "G", "D", "A", "E", "B", "F#", "C#"};
    static constexpr std::array<const char*, 15> minors{
        "Ab", "Eb", "Bb", "F", "C", "G", "D", "A", "E", "B", "F#", "C#", "G#", "D#", "A#"};
    const auto at = static_cast<std::size_t>(sharps + 7);
    return std::to_string(sharps) + " " + (minor ? minors[at] : majors[at]) +
           (minor ? " minor" : " major");
}

track_listing list_tracks(std::span<const std::uint8_t> file, const smf_layout& layout,
                          bool karaoke_file) {
    track_listing listing;
    std::vector<text_event> words;
    std::vector<track_summary> tracks;
    for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
        std::optional<problem> damage;
        tracks.push_back(read_track(file, layout.tracks[i], i, words, damage));
        if (damage) listing.damage.emplace_back(i, *damage);
    }
    const bool independent = layout.format == 2;
    std::vector<placed<meter>> all_meters;
    std::vector<placed<key>> all_keys;
    std::vector<placed<std::uint32_t>> all_tempos;
    std::uint64_t end = 0;
    for (const track_summary& t : tracks) {
        all_meters.insert(all_meters.end(), t.meters.begin(), t.meters.end());
        all_keys.insert(all_keys.end(), t.keys.begin(), t.keys.end());
        all_tempos.insert(all_tempos.end(), t.tempos.begin(), t.tempos.end());
        end = std::max(end, t.end);
    }
    const std::vector<placed<meter>> meters = changes_of(all_meters);
    const bar_map song_bars(layout.division, meters);

    std::string& out = listing.text;
    out += "track\tchannels\tnotes\tlowest\thighest\tfirst\tlast\tname\tinstruments\n";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const track_summary& t = tracks[i];
        std::vector<std::string> channels;
        for (unsigned c = 0; c < 16; ++c)
            if (t.channels & (1u << c)) channels.push_back(std::to_string(c + 1));
        std::string channel_list;
        for (const std::string& c : channels) channel_list += (channel_list.empty() ? "" : ",") + c;
        const bar_map own_bars(layout.division, changes_of(t.meters));
        const bar_map& bars = independent ? own_bars : song_bars;
        out += std::to_string(i + 1) + "\t" + (channel_list.empty() ? "-" : channel_list) + "\t" +
               std::to_string(t.notes) + "\t";
        if (t.notes == 0) {
            out += "-\t-\t-\t-\t";
        } else {
            out += note_field(t.lowest) + "\t" + note_field(t.highest) + "\t" +
                   bar_beat(bars, t.first) + "\t" + bar_beat(bars, t.last) + "\t";
        }
        std::vector<std::string> instruments(t.instruments.begin(), t.instruments.end());
        out += t.name + "\t" + join(instruments) + "\n";
    }

    out += "\nformat\t" + std::to_string(layout.format) + "\n";
    out += "division\t" + std::to_string(layout.division) + "\n";
    out += "tracks\t" + std::to_string(tracks.size()) + "\n";
    if (independent) {
        out += "meters\t-\nkeys\t-\ntempos\t-\nbars\t-\ntime\t-\n";
    } else {
        std::vector<std::string> meter_parts;
        if (meters.empty() || meters.front().tick != 0) meter_parts.push_back("4/4 (bar 1)");
        for (const placed<meter>& m : meters)
            meter_parts.push_back(std::to_string(m.value.numerator) + "/" +
                                  std::to_string(1u << m.value.power) + bar_of(song_bars, m.tick));
        out += "meters\t" + join(meter_parts) + "\n";

        std::vector<std::string> key_parts;
        for (const placed<key>& k : changes_of(all_keys))
            key_parts.push_back(key_name(k.value.sharps, k.value.minor) +
                                bar_of(song_bars, k.tick));
        out += "keys\t" + join(key_parts) + "\n";

        std::vector<placed<std::uint32_t>> tempos = changes_of(all_tempos);
        if (tempos.empty() || tempos.front().tick != 0) {
            tempos.insert(tempos.begin(), {0, 500000});
            if (tempos.size() > 1 && tempos[1].value == 500000) tempos.erase(tempos.begin() + 1);
        }
        if (tempos.size() > 6) {
            const auto [slow, fast] =
                std::minmax_element(tempos.begin(), tempos.end(),
                                    [](const auto& a, const auto& b) { return a.value > b.value; });
            out += "tempos\t" + std::to_string(tempos.size()) +
                   " tempos: " + tempo_name(slow->value) + " to " + tempo_name(fast->value) + "\n";
        } else {
            std::vector<std::string> tempo_parts;
            for (const placed<std::uint32_t>& t : tempos)
                tempo_parts.push_back(tempo_name(t.value) + bar_of(song_bars, t.tick));
            out += "tempos\t" + join(tempo_parts) + "\n";
        }

        out += "bars\t" + std::to_string(end == 0 ? 0 : song_bars.at(end - 1).first) + "\n";
        // Through the tempo map, in microseconds.
        long double microseconds = 0;
        for (std::size_t i = 0; i < tempos.size() && tempos[i].tick < end; ++i) {
            const std::uint64_t to =
                i + 1 < tempos.size() ? std::min(end, tempos[i + 1].tick) : end;
            microseconds +=
                static_cast<long double>(to - tempos[i].tick) * tempos[i].value / layout.division;
        }
        const auto seconds = static_cast<std::uint64_t>(microseconds / 1e6L + 0.5L);
        char time[48];
        std::snprintf(time, sizeof time, "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
        out += std::string("time\t") + time + "\n";
    }
    const std::size_t syllables = pick_lyrics(words, karaoke_file).size();
    out += "lyrics\t" +
           (syllables == 0 ? std::string("no")
                           : "yes (" + std::to_string(syllables) +
                                 (syllables == 1 ? " syllable)" : " syllables)")) +
           "\n";
    return listing;
}

}  // namespace vemra::midi
