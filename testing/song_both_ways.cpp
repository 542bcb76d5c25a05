/*
 * Makes one random song from a seed and writes it out twice, as the bytes of a Standard MIDI File
 * and as the text of a MusicXML score. random_song settles bars, keys and tempos first and then
 * lays voices of notes over them, with times in ticks; midi_track and score_writer only read that
 * song, so both outputs tell of the same music. The random choices come from a single chooser, so
 * adding, dropping or moving a draw changes what the later draws of a seed give. The functions at
 * the end work on text and arguments instead, keeping of a list, an options line, a score or an
 * argument list what two runs can be compared by.
 */
#include "testing/song_both_ways.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/song_maker.hpp"

namespace vemra::test {

namespace {

// Bars follow one another without gaps: each starts at the tick where the one before ends. The
// meter is filled in for each bar, while `new_meter` and `fifths` are set only where something is
// to be written.
struct bar {
    std::uint32_t tick = 0;
    std::uint32_t length = 0;
    int numerator = 4;
    int power = 2;              // the beat is 1 / 2^power of a whole note
    bool new_meter = false;     // a time signature opens this bar
    std::optional<int> fifths;  // a key signature opens this bar
    // Has a meaning only while `fifths` is set: random_song may leave it true in a bar whose key
    // was dropped as a repeat.
    bool minor = false;
};

// Holds one tempo in both forms, since the text of the score and the whole microseconds of the
// MIDI file cannot always be worked out from each other exactly.
struct tempo_change {
    std::uint32_t tick = 0;
    std::string per_minute;  // as the score writes it
    std::uint32_t micros = 0;
};

// After `begin` or `middle` a word is still open, so the next syllable of that verse has to be
// `middle` or `end`.
enum class syllabic { single, begin, middle, end };

struct syllable {
    std::string text;
    syllabic kind = syllabic::single;
};

// A note, or a chord's notes at one onset, all as long: a voice's notes follow
// one another without overlapping.
struct onset_group {
    std::uint32_t tick = 0;
    std::uint32_t length = 0;
    // The pitches are those that sound, without repeats; a transposing part's shift is added only
    // when the score is written.
    std::vector<int> pitches;
    // Empty where nothing is sung. Otherwise the index is the verse number less one, which is how
    // the lyric numbers are made.
    std::vector<syllable> verses;  // the words sung here, verse 1 first
};

struct voice {
    // In rising order of tick. The score's writer goes through them once for each bar and counts
    // on that order.
    std::vector<onset_group> groups;
};

struct part {
    std::vector<voice> voices;  // voice 1, maybe voice 2
    bool drums = false;         // on channel 10; in the score, unpitched notes
};

// A change at an onset of the first voice rather than one carried by a bar, so the score needs an
// extra attributes element in mid-measure for it.
struct key_change {
    std::uint32_t tick = 0;
    int fifths = 0;
    bool minor = false;
};

struct song {
    std::uint32_t division = 96;
    bool transposing = false;  // the first part is written a whole tone up
    // In rising order of tick, since they are gathered along the first voice.
    std::vector<key_change> keys_within_bars;
    std::vector<bar> bars;
    // Sorted by tick, with the first at tick 0. The search for a place for tempos within bars
    // relies on both.
    std::vector<tempo_change> tempos;
    std::vector<part> parts;
    // The tick after the last bar, the sum of the bars' lengths. While the bars are being made it
    // is also the start of the next one.
    std::uint32_t end = 0;
};

// One random source that gives the same numbers everywhere: a number below `n`.
class chooser {
  public:
    explicit chooser(std::uint32_t seed) : random_(seed) {}
    // Takes the remainder of the engine's raw output, because the standard fixes the numbers of
    // std::mt19937 but leaves those of its distributions to each library. `n` must not be 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    bool one_in(std::uint32_t n) { return below(n) == 0; }
    template <typename T, std::size_t N>
    const T& of(const std::array<T, N>& items) {
        return items[below(static_cast<std::uint32_t>(N))];
    }

  private:
    std::mt19937 random_;
};

// The pitch classes of the major scale of `fifths` (or of its relative minor).
std::array<int, 7> scale_of(int fifths) {
    // Each fifth is seven semitones. The remainder of a negative number is negative in C++, hence
    // the added 12: for one flat, -7 % 12 is -7, and -7 + 12 gives 5, which is F. For two sharps,
    // 14 % 12 gives 2, which is D.
    const int tonic = ((7 * fifths) % 12 + 12) % 12;
    std::array<int, 7> out{};
    constexpr std::array<int, 7> steps{0, 2, 4, 5, 7, 9, 11};
    for (std::size_t i = 0; i < 7; ++i) out[i] = (tonic + steps[i]) % 12;
    return out;
}

// The pitches a voice sings from, `high` left out: a part's voices keep
// apart, so that no two of its notes of one pitch ever sound at once.
struct range {
    int low;
    int high;
};

// Draws one note three times in four, else a chord of two or three. Draws outside the scale or
// already in the chord are thrown away, so a chord may come out smaller than its drawn size.
onset_group random_group(chooser& pick, std::uint32_t tick, std::uint32_t length, range r,
                         const std::array<int, 7>& scale, bool chromatic) {
    onset_group g{tick, length, {}, {}};
    const std::uint32_t size = pick.one_in(4) ? 2 + pick.below(2) : 1;
    // The limit on tries makes the loop end even where the range and scale leave too few pitches
    // to fill the chord.
    for (std::uint32_t tries = 0; g.pitches.size() < size && tries < 20; ++tries) {
        int pitch =
            r.low + static_cast<int>(pick.below(static_cast<std::uint32_t>(r.high - r.low)));
        const bool in_scale = std::find(scale.begin(), scale.end(), pitch % 12) != scale.end();
        // In a chromatic song one in four of the pitches outside the scale is let through. The
        // draw is made only for such a pitch, so the two kinds of pitch use up different amounts
        // of the random sequence.
        if (!in_scale && !(chromatic && pick.one_in(4))) continue;
        if (std::find(g.pitches.begin(), g.pitches.end(), pitch) == g.pitches.end())
            g.pitches.push_back(pitch);
    }
    // All the tries may have failed, yet a group must have a note: the lowest pitch of the scale
    // from `r.low` up is taken. From 48 in D major, 48 is C and is passed over, and 49, C sharp,
    // is taken.
    if (g.pitches.empty()) {
        int pitch = r.low;
        while (std::find(scale.begin(), scale.end(), pitch % 12) == scale.end()) ++pitch;
        g.pitches.push_back(pitch);
    }
    return g;
}

// A voice of notes and rests on a grid of `step` ticks from `from` to the
// end, of `most` notes at most: rests once they are spent.
voice random_voice(chooser& pick, const song& s, std::uint32_t step, std::uint32_t from, range r,
                   const std::array<int, 7>& scale, bool chromatic, std::size_t most) {
    voice v;
    std::size_t notes = 0;
    std::uint32_t at = from;
    while (at < s.end) {
        // One to four steps, cut at the song's end so that no note outlasts the last bar.
        const std::uint32_t length = std::min(step * (1 + pick.below(4)), s.end - at);
        // Three times in four a note, else a rest, which is only a gap between groups. The first
        // place is given a note whatever the draw says, so a voice that starts before the song's
        // end has at least one group.
        if (!pick.one_in(4) || at == from) {
            onset_group g = random_group(pick, at, length, r, scale, chromatic);
            notes += g.pitches.size();
            // The group that would pass the limit is dropped whole, and the rest of the voice
            // stays silent.
            if (notes > most) break;
            v.groups.push_back(std::move(g));
        }
        at += length;
    }
    return v;
}

// Gives about two groups in three a syllable for each verse at once, so the verses share their
// onsets while their words begin and end independently.
void add_words(chooser& pick, voice& v) {
    static constexpr std::array<std::string_view, 8> sounds{"la", "di", "do", "ra",
                                                            "mi", "so", "ta", "ne"};
    const std::uint32_t verses = 1 + pick.below(3);
    // One flag for each verse, true while its last syllable left a word open. It holds across
    // groups without words, so a word can go on after them.
    std::vector<bool> in_word(verses, false);
    for (onset_group& g : v.groups) {
        if (pick.one_in(3)) continue;
        for (std::uint32_t n = 0; n < verses; ++n) {
            syllable s{std::string(pick.of(sounds)), syllabic::single};
            // Inside a word the next syllable goes on with it or ends it; outside, it begins a
            // longer word or stands as a whole one.
            if (in_word[n])
                s.kind = pick.one_in(2) ? syllabic::middle : syllabic::end;
            else if (pick.one_in(2))
                s.kind = syllabic::begin;
            in_word[n] = s.kind == syllabic::begin || s.kind == syllabic::middle;
            g.verses.push_back(s);
        }
    }
}

// Builds the song in an order the steps depend on: the bars give the end tick that the voices
// fill, and the first voice's onsets are then the places for keys and tempos within bars.
song random_song(std::uint32_t seed, const song_knobs& knobs) {
    chooser pick(seed);
    song s;
    s.transposing = knobs.transposing;
    // A key of six sharps would be written in eight for the instrument in B-flat.
    auto random_fifths = [&] {
        // From six flats, -6, to six sharps, 6.
        const int fifths = static_cast<int>(pick.below(13)) - 6;
        return knobs.transposing ? std::clamp(fifths, -5, 5) : fifths;
    };
    static constexpr std::array<std::uint32_t, 7> divisions{12, 24, 48, 96, 120, 192, 480};
    // Each division can be divided by 12, so the steps of a half, a quarter and a third of a
    // quarter note below are whole ticks.
    s.division = pick.of(divisions);
    static constexpr std::array<std::pair<int, int>, 9> meters{
        {{4, 2}, {3, 2}, {2, 2}, {6, 3}, {3, 3}, {5, 2}, {2, 1}, {7, 3}, {12, 3}}};
    const int first_fifths = knobs.six_flats ? -6 : random_fifths();
    const std::uint32_t bar_count = 2 + pick.below(4);
    auto bar_length = [&s](std::pair<int, int> m) {
        // The products are taken before the shift, so nothing is rounded off: 6/8 at 96 ticks a
        // quarter note is 96 * 4 * 6 = 2304, and 2304 >> 3 = 288 ticks.
        return s.division * 4 * static_cast<std::uint32_t>(m.first) >> m.second;
    };
    std::pair<int, int> meter = pick.of(meters);
    // 99 is no key the draws can give, so the first bar's key is never taken for a repeat and is
    // always written.
    std::pair<int, bool> key{99, false};  // in force: fifths, minor
    for (std::uint32_t i = 0; i < bar_count; ++i) {
        bar b;
        b.tick = s.end;
        b.new_meter = i == 0;
        const bool last = i + 1 == bar_count;
        // The draw stands before the knobs in the test, so it is made for each bar after the first
        // whether or not meter changes are allowed.
        if (i > 0 && pick.one_in(4) && knobs.meter_changes &&
            (!last || knobs.meter_change_at_last_bar)) {
            std::pair<int, int> next = pick.of(meters);
            // A first bar shorter than the second would be read as a pickup. Unless pickups are
            // wanted, a longer second meter is therefore given up and the first kept.
            if (i == 1 && !knobs.pickups && bar_length(next) > bar_length(meter)) next = meter;
            // The drawn meter may be the one in force, and then no time signature is written.
            b.new_meter = next != meter;
            meter = next;
        }
        std::tie(b.numerator, b.power) = meter;
        // With `keys_within_bars` the bars after the first draw no keys of their own, which leaves
        // `key` holding the key in force when the onsets are gone through later.
        if (i == 0 || (pick.one_in(5) && !knobs.keys_within_bars)) {
            b.fifths = i == 0 ? first_fifths : random_fifths();
            b.minor = pick.one_in(3);
            // A key that repeats the one in force is taken out, so that a key signature here marks
            // a real change. The restated case below puts one back on purpose.
            if (*b.fifths == key.first && b.minor == key.second) b.fifths.reset();
        }
        // The second bar says the first bar's key again, over any new key just drawn for it. `key`
        // is brought up to date only afterwards, so it still holds the first bar's.
        if (i == 1 && knobs.restated) {
            b.fifths = key.first;
            b.minor = key.second;
        }
        if (b.fifths) key = {*b.fifths, b.minor};
        b.length = bar_length(meter);
        s.end += b.length;
        s.bars.push_back(b);
    }
    // Tempos of a whole number of microseconds a quarter note, at bar lines.
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 8> tempos{
        {{"60", 1000000},
         {"75", 800000},
         {"80", 750000},
         {"96", 625000},
         {"100", 600000},
         {"120", 500000},
         {"150", 400000},
         {"160", 375000}}};
    // A MIDI file without a tempo is at q=120; a score without one has none.
    for (const bar& b : s.bars)
        if (b.tick == 0 || pick.one_in(4)) {
            const auto& [text, micros] = pick.of(tempos);
            // The tempo in force is not written again at a later bar line, unless the song is one
            // that restates things.
            if (!knobs.restated && !s.tempos.empty() && s.tempos.back().micros == micros) continue;
            s.tempos.push_back({b.tick, std::string(text), micros});
        }
    // Puts a tempo without a whole number of microseconds in place of the first one: 60000000 /
    // 100.5 is about 597014.9, rounded to 597015. Inserting at the front keeps the tempos sorted.
    if (knobs.fractional_tempo) {
        std::erase_if(s.tempos, [](const tempo_change& t) { return t.tick == 0; });
        s.tempos.insert(s.tempos.begin(), {0, "100.5", 597015});
    }
    if (knobs.restated) {
        // There is a second bar because a song has at least two. Its own tempo, if any, goes
        // first, so the copy of the opening tempo is the only one at that tick and stands right
        // after the opening one.
        const std::uint32_t second = s.bars[1].tick;
        std::erase_if(s.tempos, [second](const tempo_change& t) { return t.tick == second; });
        s.tempos.insert(s.tempos.begin() + 1, {second, s.tempos[0].per_minute, s.tempos[0].micros});
    }
    // The notes keep to the first key's scale, with a few others where it has
    // sharps or flats: in C major that many would be a default to guess past.
    const std::array<int, 7> scale = scale_of(first_fifths);
    const bool chromatic = first_fifths != 0;
    // A quarter note, an eighth, a sixteenth and an eighth of a triplet.
    const std::array<std::uint32_t, 4> steps{s.division, s.division / 2, s.division / 4,
                                             s.division / 3};
    // Each voice on a grid of its own, from a few steps in; the first part's
    // first voice from tick 0, so that its bars stay where the file has them
    // (a MIDI file's bars move where its music plainly starts later). Fewer
    // than 50 notes in all: of more, a MIDI file's grid may leave a note off
    // its rows, by design, where a score's grid is exact.
    auto another_voice = [&](range r, bool from_start, std::size_t most) {
        const std::uint32_t step = pick.of(steps);
        const std::uint32_t from = from_start ? 0 : step * pick.below(3);
        return random_voice(pick, s, step, from, r, scale, chromatic, most);
    };
    part first;
    // The ranges leave out their upper ends, so this voice sings 60 to 80 and a second one 48 to
    // 59. The two share a MIDI channel, where one pitch in both at once could not be told apart by
    // its note-offs.
    first.voices.push_back(another_voice({60, 81}, true, 20));
    if (pick.one_in(3)) first.voices.push_back(another_voice({48, 60}, false, 12));
    // Taken only after the second voice was added, since growing the vector could move the first
    // voice and leave the reference dangling. For the same reason the last use of `lead` comes
    // before `first` is moved into the song.
    std::vector<onset_group>& lead = first.voices.front().groups;
    if (!pick.one_in(2) && knobs.words) add_words(pick, first.voices.front());
    std::size_t syllables = 0;
    for (const onset_group& g : lead) syllables += g.verses.size();
    // Words of a single syllable in all are taken out, so that case comes up only when
    // `one_syllable` asks for it.
    if (syllables == 1 || knobs.one_syllable)
        for (onset_group& g : lead) g.verses.clear();
    // `lead` is not empty: the voice starts at tick 0, where random_voice places a group, and
    // three notes are well within its limit of 20.
    if (knobs.one_syllable) lead.front().verses.push_back({"la", syllabic::single});
    if (knobs.keys_within_bars)
        for (const onset_group& g : lead)
            if (g.tick % s.division != 0 && pick.one_in(4)) {
                // Braces evaluate their items from left to right, so the fifths are drawn before
                // the mode with any compiler. Function arguments would not promise that order.
                const key_change k{g.tick, random_fifths(), pick.one_in(3)};
                // A draw equal to the key in force is left out, as at the bar lines.
                if (k.fifths != key.first || k.minor != key.second) s.keys_within_bars.push_back(k);
                key = {k.fifths, k.minor};
            }
    // Now and then a tempo within a bar, at an onset of the first voice; six
    // tempos at most, or seven and more.
    for (const onset_group& g : lead) {
        // The bars give five tempos at most, so without `many_tempos` the count goes up one at a
        // time and stops at exactly 6.
        if (!pick.one_in(knobs.many_tempos ? 2 : 10) ||
            (s.tempos.size() == 6 && !knobs.many_tempos))
            continue;
        const auto& [text, micros] = pick.of(tempos);
        // Finds the first tempo later than this onset. The one before it always exists, since the
        // first tempo is at tick 0, and is the tempo in force here.
        const auto after = std::upper_bound(
            s.tempos.begin(), s.tempos.end(), g.tick,
            [](std::uint32_t tick, const tempo_change& t) { return tick < t.tick; });
        // Leaves out a tempo where one already stands at this tick, and one equal to the tempo
        // before or after it, which would turn one of the pair into a repeat: 120 put in before a
        // later 120 would make that later one no change.
        if (std::prev(after)->tick == g.tick || std::prev(after)->micros == micros ||
            (after != s.tempos.end() && after->micros == micros))
            continue;
        s.tempos.insert(after, {g.tick, std::string(text), micros});
    }
    s.parts.push_back(std::move(first));
    if (pick.one_in(2)) s.parts.push_back(part{{another_voice({33, 57}, false, 16)}, false});
    if (knobs.drums) {
        // Bass drum, snare and closed hi-hat on eighths.
        static constexpr std::array<int, 3> kit{36, 38, 42};
        voice v;
        // Each meter here is a whole number of eighths long, so the last hit ends no later than
        // the song does.
        for (std::uint32_t at = 0; at < s.end && v.groups.size() < 12; at += s.division / 2)
            if (!pick.one_in(4)) v.groups.push_back({at, s.division / 2, {pick.of(kit)}, {}});
        s.parts.push_back(part{{v}, true});
    }
    return s;
}

// --- as a Standard MIDI File --------------------------------------------

midi_bytes text_bytes(std::string_view text) {
    return midi_bytes(text.begin(), text.end());
}

// Decides the ending of a lyric in the MIDI file: a hyphen where the word goes on, a space where
// it is done.
bool word_goes_on(syllabic kind) {
    return kind == syllabic::begin || kind == syllabic::middle;
}

// Gathers the events of one part, in no order of time, and leaves the arranging to
// track_of_events. Meters, keys and tempos go into the first track alone.
track_writer midi_track(const song& s, std::size_t index) {
    std::vector<timed_event> events;
    if (index == 0) {
        for (const bar& b : s.bars) {
            if (b.new_meter)
                events.push_back({b.tick, 0,
                                  meta(0x58, {static_cast<std::uint8_t>(b.numerator),
                                                    static_cast<std::uint8_t>(b.power), 24, 8})});
            // A negative count of fifths becomes its two's complement byte, as a key signature
            // event has it: three flats, -3, is written 0xFD. The second byte is 1 for minor.
            if (b.fifths)
                events.push_back({b.tick, 0,
                                  meta(0x59, {static_cast<std::uint8_t>(*b.fifths),
                                                    static_cast<std::uint8_t>(b.minor)})});
        }
        for (const key_change& k : s.keys_within_bars)
            events.push_back({k.tick, 0,
                              meta(0x59, {static_cast<std::uint8_t>(k.fifths),
                                                static_cast<std::uint8_t>(k.minor)})});
        // The microseconds go in as three bytes, the highest first: 500000 is 0x07A120, written 07
        // A1 20.
        for (const tempo_change& t : s.tempos)
            events.push_back({t.tick, 0,
                              meta(0x51, {static_cast<std::uint8_t>(t.micros >> 16),
                                                static_cast<std::uint8_t>(t.micros >> 8),
                                                static_cast<std::uint8_t>(t.micros)})});
    }
    // Channels count from 0 in a status byte, so 9 is channel 10, that of the drums. Other parts
    // take their own index, which keeps their notes on different channels.
    const auto channel = static_cast<std::uint8_t>(s.parts[index].drums ? 9 : index);
    for (const voice& v : s.parts[index].voices)
        for (const onset_group& g : v.groups) {
            for (const syllable& w : g.verses)
                events.push_back(
                    {g.tick, 0,
                     meta(0x05, text_bytes(w.text + (word_goes_on(w.kind) ? "-" : " ")))});
            // The second value is 1 for a note-off and 2 for a note-on. Where a pitch ends and
            // starts again at one tick, the note-off has to come first, or it would end the new
            // note.
            for (const int pitch : g.pitches) {
                const auto note = static_cast<std::uint8_t>(pitch);
                events.push_back(
                    {g.tick, 2, {static_cast<std::uint8_t>(0x90 | channel), note, 64}});
                events.push_back(
                    {g.tick + g.length, 1, {static_cast<std::uint8_t>(0x80 | channel), note, 0}});
            }
        }
    // At one tick the first voice's notes come before the second's, as the
    // score's reader lays them out; the track ends where the last bar does.
    return track_of_events(std::move(events), s.end);
}

midi_bytes as_midi(const song& s) {
    std::vector<track_writer> tracks;
    for (std::size_t i = 0; i < s.parts.size(); ++i) tracks.push_back(midi_track(s, i));
    // Format 0 is for a file of a single track; with more, format 1 has them played together.
    return smf(tracks.size() == 1 ? 0 : 1, tracks, static_cast<int>(s.division));
}

// --- as a MusicXML score ------------------------------------------------

// A note number spelt with sharps, or with flats in a key of flats.
std::string pitch_xml(int number, bool flats) {
    static constexpr std::array<std::pair<char, int>, 12> sharp{{{'C', 0},
                                                                 {'C', 1},
                                                                 {'D', 0},
                                                                 {'D', 1},
                                                                 {'E', 0},
                                                                 {'F', 0},
                                                                 {'F', 1},
                                                                 {'G', 0},
                                                                 {'G', 1},
                                                                 {'A', 0},
                                                                 {'A', 1},
                                                                 {'B', 0}}};
    static constexpr std::array<std::pair<char, int>, 12> flat{{{'C', 0},
                                                                {'D', -1},
                                                                {'D', 0},
                                                                {'E', -1},
                                                                {'E', 0},
                                                                {'F', 0},
                                                                {'G', -1},
                                                                {'G', 0},
                                                                {'A', -1},
                                                                {'A', 0},
                                                                {'B', -1},
                                                                {'B', 0}}};
    // The tables have no B sharp or C flat, so the octave is simply that of the number. 61 in a
    // key of flats becomes D with alter -1 and octave 61 / 12 - 1 = 4. The number must not be
    // negative, as it picks the entry by its remainder.
    const auto& [step, alter] = (flats ? flat : sharp)[static_cast<std::size_t>(number % 12)];
    std::string out = "<pitch><step>";
    out += step;
    out += "</step>";
    if (alter != 0) out += "<alter>" + std::to_string(alter) + "</alter>";
    return out + "<octave>" + std::to_string(number / 12 - 1) + "</octave></pitch>";
}

const char* syllabic_name(syllabic kind) {
    switch (kind) {
        case syllabic::begin:
            return "begin";
        case syllabic::middle:
            return "middle";
        case syllabic::end:
            return "end";
        case syllabic::single:
            // Leaves the switch for the return below, which also gives the function a value on its
            // last path.
            break;
    }
    return "single";
}

// Writes the score part by part, bar by bar and voice by voice, appending to one string. It keeps
// a reference to the song, which must outlive it.
class score_writer {
  public:
    explicit score_writer(const song& s) : s_(s) {}

    std::string write() {
        out_ =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<score-partwise version=\"4.0\">\n<part-list>\n";
        for (std::size_t p = 0; p < s_.parts.size(); ++p) {
            const std::string id = "P" + std::to_string(p + 1);
            out_ += "<score-part id=\"" + id + "\"><part-name>Part " + std::to_string(p + 1) +
                    "</part-name>";
            // A drum part names its instruments, each with its drum's number.
            if (s_.parts[p].drums) {
                // These must be the numbers in random_song's kit: a hit on another drum would name
                // an instrument that the part list lacks. The two loops stay apart because the
                // format wants a part's score-instrument elements before its midi-instrument ones.
                for (const int drum : {36, 38, 42})
                    out_ += "<score-instrument id=\"" + drum_id(p, drum) +
                            "\"><instrument-name>Drum " + std::to_string(drum) +
                            "</instrument-name></score-instrument>";
                for (const int drum : {36, 38, 42})
                    out_ += "<midi-instrument id=\"" + drum_id(p, drum) +
                            "\"><midi-channel>10</midi-channel><midi-unpitched>" +
                            std::to_string(drum + 1) + "</midi-unpitched></midi-instrument>";
            }
            out_ += "</score-part>\n";
        }
        out_ += "</part-list>\n";
        for (std::size_t p = 0; p < s_.parts.size(); ++p) {
            out_ += "<part id=\"P" + std::to_string(p + 1) + "\">\n";
            // The part before left the spelling at its last key, so each part starts again from
            // the first bar's.
            flats_ = s_.bars.front().fifths.value_or(0) < 0;
            for (std::size_t m = 0; m < s_.bars.size(); ++m) measure(p, m);
            out_ += "</part>\n";
        }
        return out_ += "</score-partwise>\n";
    }

  private:
    // Semitones (and fifths of the key) from the sound to what part `p` writes.
    int shift(std::size_t p) const { return p == 0 && s_.transposing ? 2 : 0; }

    // Built the same way for the part list and for the notes, which is what ties a hit to its
    // instrument. Drum 36 in the third part is P3-I37.
    static std::string drum_id(std::size_t part, int drum) {
        return "P" + std::to_string(part + 1) + "-I" + std::to_string(drum + 1);
    }

    void measure(std::size_t p, std::size_t m) {
        const bar& b = s_.bars[m];
        // A first bar shorter than the next is a pickup, as the MIDI file's
        // reader takes it: the score says so, and counts from the next.
        const bool pickup = s_.bars.size() > 1 && s_.bars[0].length < s_.bars[1].length;
        const std::size_t number = pickup ? m : m + 1;
        out_ += "<measure number=\"" + std::to_string(number) + "\"" +
                (pickup && m == 0 ? " implicit=\"yes\"" : "") + ">\n";
        // The children of attributes have a fixed order in the format: divisions, key, time,
        // transpose. Something new has to go in at its proper place among them.
        if (m == 0 || b.new_meter || b.fifths) {
            out_ += "<attributes>";
            // Divisions count the parts of a quarter note, as the MIDI division does, so the
            // durations below are the song's ticks unchanged.
            if (m == 0) out_ += "<divisions>" + std::to_string(s_.division) + "</divisions>";
            if (b.fifths) {
                out_ += "<key><fifths>" + std::to_string(*b.fifths + shift(p)) + "</fifths><mode>" +
                        (b.minor ? "minor" : "major") + "</mode></key>";
                flats_ = *b.fifths < 0;
            }
            if (b.new_meter)
                out_ += "<time><beats>" + std::to_string(b.numerator) + "</beats><beat-type>" +
                        std::to_string(1 << b.power) + "</beat-type></time>";
            if (m == 0 && shift(p) != 0)
                out_ += "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>";
            out_ += "</attributes>\n";
        }
        const std::vector<voice>& voices = s_.parts[p].voices;
        for (std::size_t v = 0; v < voices.size(); ++v) {
            // The voice before has filled the bar to its end, with rests where needed, so going
            // back by the bar's whole length lands on its start.
            if (v > 0)
                out_ += "<backup><duration>" + std::to_string(b.length) + "</duration></backup>\n";
            voice_in_bar(voices[v], v + 1, b, p);
        }
        out_ += "</measure>\n";
    }

    // The voice's notes, rests and tied pieces within bar `b`.
    // The tempos go with the first part's first voice.
    void voice_in_bar(const voice& v, std::size_t number, const bar& b, std::size_t p) {
        const bool leads = p == 0 && number == 1;
        const bool drums = s_.parts[p].drums;
        const std::uint32_t end = b.tick + b.length;
        // The tick up to which the bar has been written; it moves on once for a whole chord.
        std::uint32_t at = b.tick;
        auto tempos_at = [&](std::uint32_t tick) {
            // Only one voice writes keys and tempos, or the score would have each of them several
            // times.
            if (!leads) return;
            for (const key_change& k : s_.keys_within_bars)
                if (k.tick == tick)
                    out_ += "<attributes><key><fifths>" + std::to_string(k.fifths + shift(p)) +
                            "</fifths><mode>" + (k.minor ? "minor" : "major") +
                            "</mode></key></attributes>\n";
            for (const tempo_change& t : s_.tempos)
                if (t.tick == tick)
                    out_ +=
                        "<direction><direction-type><metronome><beat-unit>quarter</beat-unit>"
                        "<per-minute>" +
                        t.per_minute +
                        "</per-minute></metronome>"
                        "</direction-type><sound tempo=\"" +
                        t.per_minute + "\"/></direction>\n";
        };
        auto rest_to = [&](std::uint32_t tick) {
            // Without a gap nothing is written, tempos included: the caller writes those of the
            // note's own tick, so they do not come twice.
            if (tick <= at) return;
            // A bar that opens with a rest still needs the tempo of its bar line, which goes in
            // before the rest.
            tempos_at(at);
            out_ += "<note><rest/><duration>" + std::to_string(tick - at) + "</duration><voice>" +
                    std::to_string(number) + "</voice></note>\n";
            at = tick;
        };
        for (const onset_group& g : v.groups) {
            const std::uint32_t g_end = g.tick + g.length;
            // Leaves out groups that do not sound in this bar. The ends count as outside: a group
            // ending exactly at the bar line does not enter the next bar.
            if (g_end <= b.tick || g.tick >= end) continue;
            // Cuts the group to the bar. With a bar line at tick 384, a group at 336 of 96 ticks
            // gives 48 ticks in the first bar, tied on, and 48 in the next, tied back.
            const std::uint32_t from = std::max(g.tick, b.tick);
            const std::uint32_t to = std::min(g_end, end);
            rest_to(from);
            tempos_at(from);
            // A middle piece of a group that crosses two bar lines has both ties.
            const bool tie_stop = g.tick < b.tick;
            const bool tie_start = g_end > end;
            for (std::size_t i = 0; i < g.pitches.size(); ++i) {
                out_ += "<note>";
                // Marks a note as starting with the one before it, so it does not move the score's
                // time on.
                if (i > 0) out_ += "<chord/>";
                out_ += drums ? "<unpitched><display-step>E</display-step><display-octave>4"
                                "</display-octave></unpitched>"
                              : pitch_xml(g.pitches[i] + shift(p), flats_);
                out_ += "<duration>" + std::to_string(to - from) + "</duration>";
                // The format has a tie twice, as tie for the sound and as tied among the notations
                // for the drawing. The note's children also have a fixed order, with the voice
                // between the two.
                if (tie_stop) out_ += "<tie type=\"stop\"/>";
                if (tie_start) out_ += "<tie type=\"start\"/>";
                if (drums) out_ += "<instrument id=\"" + drum_id(p, g.pitches[i]) + "\"/>";
                out_ += "<voice>" + std::to_string(number) + "</voice>";
                if (tie_stop || tie_start) {
                    out_ += "<notations>";
                    if (tie_stop) out_ += "<tied type=\"stop\"/>";
                    if (tie_start) out_ += "<tied type=\"start\"/>";
                    out_ += "</notations>";
                }
                // Words go once to a group, on the first note of a chord and in the bar where the
                // group starts; a piece tied from the bar before would sing them again.
                if (i == 0 && !tie_stop)
                    for (std::size_t n = 0; n < g.verses.size(); ++n)
                        out_ += "<lyric number=\"" + std::to_string(n + 1) + "\"><syllabic>" +
                                syllabic_name(g.verses[n].kind) + "</syllabic><text>" +
                                g.verses[n].text + "</text></lyric>";
                out_ += "</note>\n";
            }
            at = to;
        }
        // Fills what is left, or the whole bar where the voice is silent. The backup before a
        // second voice depends on it.
        rest_to(end);
    }

    const song& s_;
    std::string out_;
    // Whether notes are spelt with flats; it changes at a bar's key signature and lasts from
    // measure to measure.
    bool flats_ = false;
};

}  // namespace

// Both forms are made from the one song, so the same seed and knobs give the same pair. The bars'
// lengths go along for bars_of_whole_rows.
song_both_ways make_song_both_ways(std::uint32_t seed, const song_knobs& knobs) {
    const song s = random_song(seed, knobs);
    song_both_ways out{as_midi(s), score_writer(s).write(), s.division, {}};
    for (const bar& b : s.bars) out.bar_lengths.push_back(b.length);
    return out;
}

// `grid` is the number of rows to a whole note. At 96 ticks a quarter note, a grid of 16 has rows
// of 384 / 16 = 24 ticks, and a 3/8 bar of 144 ticks fills 6; with a grid of 4 the row is 96 ticks
// and that bar does not fit. The answer is also no where a row is not a whole number of ticks.
bool bars_of_whole_rows(const song_both_ways& song, int grid) {
    if (grid <= 0 || 4 * song.division % static_cast<std::uint32_t>(grid) != 0) return false;
    const std::uint32_t row = 4 * song.division / static_cast<std::uint32_t>(grid);
    return std::all_of(song.bar_lengths.begin(), song.bar_lengths.end(),
                       [row](std::uint32_t length) { return length % row == 0; });
}

// Keeps, in their order, the lines after the first blank line whose names are in the table.
// Without a blank line the result is empty. The tab in each name keeps a longer name with the same
// beginning from matching.
std::string shared_list_lines(std::string_view list) {
    static constexpr std::array<std::string_view, 6> shared{"division\t", "meters\t", "keys\t",
                                                            "tempos\t",   "bars\t",   "lyrics\t"};
    std::string out;
    const std::size_t song_lines = list.find("\n\n");
    if (song_lines == std::string_view::npos) return out;
    std::string_view rest = list.substr(song_lines + 2);
    while (!rest.empty()) {
        // Takes the line with its newline. When none is left, find gives the largest number, and
        // the smaller size - 1 makes the cut the end of the text. The loop runs only on text that
        // is not empty, so size - 1 cannot wrap around.
        const std::size_t cut = std::min(rest.find('\n'), rest.size() - 1) + 1;
        const std::string_view line = rest.substr(0, cut);
        for (const std::string_view name : shared)
            if (line.starts_with(name)) out += line;
        rest.remove_prefix(cut);
    }
    return out;
}

// Drops each word that starts with -B together with the one space or newline after it, so "a -B4
// b" becomes "a b". The other words keep their separators.
std::string options_but_bar_rows(std::string_view options) {
    std::string out;
    while (!options.empty()) {
        const std::size_t cut = std::min(options.find_first_of(" \n"), options.size() - 1) + 1;
        if (!options.starts_with("-B")) out += options.substr(0, cut);
        options.remove_prefix(cut);
    }
    return out;
}

// Cuts the first 62 characters, the width of the staff, from each line and keeps what stands after
// them and the line's ending. Lines that start with "Key is:" are kept whole.
std::string score_but_staff(std::string_view score) {
    std::string out;
    for (std::size_t at = 0; at < score.size();) {
        std::size_t end = score.find('\n', at);
        end = end == std::string_view::npos ? score.size() : end + 1;
        const std::string_view line = score.substr(at, end - at);
        if (line.starts_with("Key is:")) {
            out += line;
        } else {
            // Its end apart: a line whose staff --textconv cut short of its
            // blanks keeps it as one drawn out does.
            const std::size_t ends = line.ends_with("\r\n") ? 2 : line.ends_with('\n') ? 1 : 0;
            const std::string_view cells = line.substr(0, line.size() - ends);
            // The smaller of the two keeps substr within the line: a line of 20 cells gives an
            // empty rest instead of an exception.
            out += cells.substr(std::min<std::size_t>(62, cells.size()));
            out += line.substr(line.size() - ends);
        }
        at = end;
    }
    return out;
}

// True for --score or --textconv, unless --plain is there too.
bool spells_notes(const std::vector<std::string>& args) {
    const auto has = [&](const char* a) {
        return std::find(args.begin(), args.end(), a) != args.end();
    };
    return (has("--score") || has("--textconv")) && !has("--plain");
}

// Turns the arguments into those of a plain score of the same drawing: --textconv becomes --score
// --plain at the front and --held at the end. A --held already given stays where it is and is not
// added again.
std::vector<std::string> plain_args(std::vector<std::string> args) {
    // --textconv draws held notes.
    const bool held = std::find(args.begin(), args.end(), "--textconv") != args.end() &&
                      std::find(args.begin(), args.end(), "--held") == args.end();
    // `held` has to be worked out before this line, which removes the --textconv it looks for.
    std::erase_if(args, [](const std::string& a) { return a == "--textconv" || a == "--score"; });
    args.insert(args.begin(), {"--score", "--plain"});
    if (held) args.push_back("--held");
    return args;
}

}  // namespace vemra::test
