// Grace notes of a played song: a note struck a moment before the note it
// leads to, and let go at once, as a player strikes an ornament (or a
// sequencer plays a written grace note, on the beat and the main note just
// after it). On the staff such a note would take a fine grid of its own, or
// stand in its main note's row and read as a chord with it; the score draws
// it in the margin of its main note's row instead (plan/grace_marks.hpp),
// the grid is chosen without it, and the main note counts at its own onset
// or at the grace notes', whichever lies nearer a row line, and is drawn
// there (place_on_beat).
//
// In one track and channel, the onsets are taken in order, the notes of a
// tick as one onset. A cluster is a run of onsets that starts at least a
// thirty-second note after the onset before it, holds the onsets less than
// a thirty-second after its first, and is followed by none for a
// thirty-second after its last: the main note. Its earlier onsets are grace
// notes where each is one note, other than the main onset's notes, and
// each lasts less than a thirty-second, and a note of the main onset lasts
// a thirty-second or more. A note-off ends the earliest note of its channel
// and key that sounds. So a trill or a fast run (onsets close together on
// and on), a strummed chord (notes that go on sounding), a note struck
// twice and a dotted rhythm of thirty-seconds (a thirty-second apart) have
// none.
//
// Every pass that reads a song's notes for its score finds them so, feeding
// a finder each track's notes in track order: the windowed first pass and
// the plain one (testing/plain_scan), which a test holds to each other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/kept_notes.hpp"
#include "plan/grid_choice.hpp"
#include "staff/row_span.hpp"

namespace vemra::midi {

struct song_facts;

// A grace note found: where it is, what it leads to, and how it is drawn.
struct grace_onset {
    // In the score's ticks, which a note drawn has below 2^31 (and its end
    // within a thirty-second).
    std::uint32_t tick = 0;       // its own onset
    std::uint32_t main_tick = 0;  // the onset of the note it leads to
    std::uint32_t lead_tick = 0;  // the first grace note's of its cluster
    std::uint32_t end = 0;        // its note-off's
    std::uint32_t slot = 0;       // its track's place among the song's tracks
    std::uint8_t channel = 0;
    std::uint8_t key = 0;     // the note as the file has it
    std::uint8_t number = 0;  // as drawn
    // Where the main onset is one note, that note, as the file has it and
    // as drawn, and whether it is drawn at the lead's tick (place_on_beat).
    bool one_main = false;
    std::uint8_t main_key = 0;
    std::uint8_t main_number = 0;
    bool on_beat = false;
    // Where the pass kept the notes: the grace note's, and the main note's.
    std::uint32_t* record = nullptr;
    std::uint32_t* main_record = nullptr;

    bool leads() const { return tick == lead_tick; }

    // The order of the merge of the tracks: by tick, the tracks in order.
    friend bool operator<(const grace_onset& a, const grace_onset& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.slot != b.slot) return a.slot < b.slot;
        if (a.channel != b.channel) return a.channel < b.channel;
        return a.key < b.key;
    }
    // Alike but for where they were kept.
    friend bool operator==(const grace_onset& a, const grace_onset& b) {
        return a.tick == b.tick && a.main_tick == b.main_tick && a.lead_tick == b.lead_tick &&
               a.end == b.end && a.slot == b.slot && a.channel == b.channel && a.key == b.key &&
               a.number == b.number && a.one_main == b.one_main && a.main_key == b.main_key &&
               a.main_number == b.main_number && a.on_beat == b.on_beat;
    }
};

// The grace notes of one track.
class grace_finder {
  public:
    // A note as the finder holds it until its cluster is judged: `record`
    // is the caller's, handed back with it (nullptr where it has none).
    struct held_note {
        std::uint64_t tick;
        std::uint64_t end;    // its note-off's tick, or `sounding`
        std::uint32_t ahead;  // notes of its key sounding before it, still sounding
        std::uint8_t key;
        std::uint8_t number;
        std::uint32_t* record;
    };
    static constexpr std::uint64_t sounding = UINT64_MAX;

    // For a song of `quarter_ticks` ticks a quarter note (in the ticks the
    // notes are given in).
    explicit grace_finder(std::uint64_t quarter_ticks) : quarter_(quarter_ticks) {
        index_.fill(unused);
    }

    // A note drawn (not the drums') struck at `tick` on `channel`, note
    // `key` of the file, drawn as `number`; the ticks of a track's notes and
    // note-offs do not go down. The clusters this ends are judged, and
    // their grace notes handed to `found` (a found_graces).
    template <typename Found>
    void strike(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t number,
                std::uint32_t* record, Found& found) {
        channel_notes& c = of(channel);
        const std::uint32_t ahead = c.keys.strike(key);
        if (!c.notes.empty()) {
            if (close(c.notes.front().tick, tick)) {
                c.last_onset = tick;
                // A chord at its first onset, or a crowd of notes, is no
                // ornament: the cluster's notes are held no more.
                if (c.dead) return;
                if (tick == c.notes.front().tick || c.notes.size() == most_held) {
                    c.dead = true;
                    return;
                }
                c.notes.push_back({tick, sounding, ahead, key, number, record});
                return;
            }
            if (!c.dead) judge(c, tick, found);
            c.notes.clear();
            c.dead = false;
        }
        // A cluster opens only a thirty-second or more after the onset before.
        if (c.last_onset == none || !close(c.last_onset, tick))
            c.notes.push_back({tick, sounding, ahead, key, number, record});
        c.last_onset = tick;
    }

    // A note-off at `tick` on `channel` and `key`: it ends the earliest
    // note of the channel and key that sounds.
    void release(std::uint64_t tick, std::uint8_t channel, std::uint8_t key) {
        const std::uint8_t at = index_[channel & 0x0Fu];
        if (at == unused) return;
        channel_notes& c = channels_[at];
        if (!c.keys.release(key) || c.dead) return;
        for (held_note& n : c.notes) {
            if (n.key != key || n.end != sounding) continue;
            if (n.ahead == 0) {
                n.end = tick;
                return;
            }
            --n.ahead;
        }
    }

    // The track has ended: the clusters left are judged, and what the
    // finder held is let go.
    template <typename Found>
    void finish(Found& found) {
        for (channel_notes& c : channels_)
            if (!c.notes.empty() && !c.dead) judge(c, none, found);
        channels_ = {};
        index_.fill(unused);
    }

  private:
    static constexpr std::uint64_t none = UINT64_MAX;
    static constexpr std::uint8_t unused = 0xFF;
    // The most notes a cluster holds: a few grace notes and a chord.
    static constexpr std::size_t most_held = 32;

    // The keys of a channel sounding: one bit a key, and the few keys struck
    // again while they sound, with how many of their notes do.
    struct sounding_keys {
        std::array<std::uint64_t, 2> bits{};
        struct key_count {
            std::uint8_t key;
            std::uint32_t count;  // 2 or more
        };
        std::vector<key_count> more;

        // A note of `key` struck: how many of its key sounded before it.
        std::uint32_t strike(std::uint8_t key) {
            std::uint64_t& word = bits[(key >> 6) & 1u];
            const std::uint64_t bit = std::uint64_t{1} << (key & 63u);
            if ((word & bit) == 0) {
                word |= bit;
                return 0;
            }
            for (key_count& k : more)
                if (k.key == key) return k.count++;
            more.push_back({key, 2});
            return 1;
        }
        // A note of `key` let go: false where none sounded.
        bool release(std::uint8_t key) {
            std::uint64_t& word = bits[(key >> 6) & 1u];
            const std::uint64_t bit = std::uint64_t{1} << (key & 63u);
            if ((word & bit) == 0) return false;
            for (key_count& k : more) {
                if (k.key != key) continue;
                if (--k.count == 1) {
                    k = more.back();
                    more.pop_back();
                }
                return true;
            }
            word &= ~bit;
            return true;
        }
    };
    struct channel_notes {
        std::uint64_t last_onset = none;
        std::vector<held_note> notes;  // the cluster open, in track order
        bool dead = false;             // it can hold no grace note
        sounding_keys keys;
        std::uint8_t channel = 0;
    };

    channel_notes& of(std::uint8_t channel) {
        std::uint8_t& at = index_[channel & 0x0Fu];
        if (at == unused) {
            at = static_cast<std::uint8_t>(channels_.size());
            channels_.emplace_back();
            channels_.back().channel = channel;
        }
        return channels_[at];
    }
    // Whether `later` is less than a thirty-second note after `earlier`.
    bool close(std::uint64_t earlier, std::uint64_t later) const {
        return (later - earlier) * 8 < quarter_;
    }

    // The cluster in `c`, the next onset of whose channel is at `next`.
    template <typename Found>
    void judge(const channel_notes& c, std::uint64_t next, Found& found) const {
        const std::span<const held_note> notes = c.notes;
        const std::uint64_t main_tick = notes.back().tick;
        if (main_tick == notes.front().tick) return;  // one onset
        if (next != none && close(main_tick, next)) return;
        // The main onset: its notes at the end of the cluster; one of them
        // held a thirty-second or more.
        std::size_t main = notes.size();
        bool held = false;
        while (main > 0 && notes[main - 1].tick == main_tick) {
            --main;
            held = held || notes[main].end == sounding || !close(main_tick, notes[main].end);
        }
        if (!held) return;
        // Each onset before it one note, let go within a thirty-second, and
        // not a note of the main onset (that is the main note struck twice).
        for (std::size_t i = 0; i < main; ++i) {
            if (i > 0 && notes[i].tick == notes[i - 1].tick) return;
            if (notes[i].end == sounding || !close(notes[i].tick, notes[i].end)) return;
            for (std::size_t m = main; m < notes.size(); ++m)
                if (notes[m].key == notes[i].key) return;
        }
        found.cluster(c.channel, notes.first(main), notes.subspan(main));
    }

    std::uint64_t quarter_;
    std::vector<channel_notes> channels_;  // the channels the track has struck notes on
    std::array<std::uint8_t, 16> index_;   // by channel, its place in channels_
};

// Where a pass puts the grace notes that the finders of its tracks find:
// each is listed, and kept as a grace note where the pass keeps the notes,
// and taken out of the onsets the grid is chosen by; the main note counts
// at its own onset or at its lead's, whichever lies nearer a row line (it
// is played late by the grace notes' length where they are played on the
// beat), as place_on_beat draws it.
struct found_graces {
    plan::onset_phases& phases;
    std::vector<grace_onset>& list;
    std::size_t slot = 0;  // of the track whose finder hands them over

    // The grace notes of a cluster on `channel`, and its main onset's notes.
    void cluster(std::uint8_t channel, std::span<const grace_finder::held_note> graces,
                 std::span<const grace_finder::held_note> mains) {
        const std::uint64_t main_tick = mains.front().tick;
        const bool one_main = mains.size() == 1;
        for (const grace_finder::held_note& n : graces) {
            phases.remove(n.tick);
            if (n.record != nullptr) kept_notes::mark_grace(n.record);
            list.push_back(
                {static_cast<std::uint32_t>(n.tick), static_cast<std::uint32_t>(main_tick),
                 static_cast<std::uint32_t>(graces.front().tick), static_cast<std::uint32_t>(n.end),
                 static_cast<std::uint32_t>(slot), channel, n.key, n.number, one_main,
                 mains.front().key, mains.front().number, false, n.record, mains.front().record});
        }
        // Its main note, on the beat at its own onset or at the lead's.
        phases.remove(main_tick);
        phases.add_either(graces.front().tick, main_tick);
    }
};

// Once a pass is done: its grace notes in `list` in the merge's order as
// facts.grace_onsets, and in the margin's as facts.graces (by main note,
// then in time and track order).
void add_graces(std::vector<grace_onset> list, song_facts& facts);

// Once the rows are known: a main note struck a moment after its grace
// notes, where the first of them lies nearer a row line of `rows` than the
// main note does, is drawn in the first one's row with them, as a grace
// note played on the beat delays its note. Only where the main onset is one
// note, and for a score with a margin, which draws the grace notes apart.
void place_on_beat(song_facts& facts, const row_span& rows);

// For a score drawn from the notes kept, with the grace notes apart: each
// main note placed on the beat is kept in its lead's place (which is the
// grace note's no more) and left out at its own.
void move_kept_mains(const song_facts& facts);

}  // namespace vemra::midi
