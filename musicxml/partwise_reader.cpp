#include "musicxml/partwise_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "musicxml/tick_units.hpp"
#include "musicxml/verse_numbers.hpp"
#include "text/shown_text.hpp"

namespace vemra::musicxml {

namespace {

constexpr std::size_t no_index = std::numeric_limits<std::size_t>::max();
// The warnings kept as text; those past them are counted.
constexpr std::size_t max_warnings = 50;
constexpr std::uint64_t max_duration = std::uint64_t{1} << 40;  // in divisions

using std::string_view;

string_view name_of(const pugi::xml_node& node) {
    return node.name();
}

string_view trimmed(string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

string_view text_of(const pugi::xml_node& node) {
    return trimmed(node.child_value());
}

// What the score says in words (a name, a number as written, a syllable), as
// the model keeps it: shown text (text/shown_text.hpp), so that whatever
// writes it writes it as it stands.
std::string shown_text_of(const pugi::xml_node& node) {
    return shown_text(text_of(node));
}

std::optional<std::int64_t> integer_of(string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A decimal number as the format writes them: digits, maybe a sign and a point.
std::optional<double> decimal_of(string_view text) {
    text = trimmed(text);
    if (text.empty() || text.size() > 64) return std::nullopt;
    double value = 0;
    bool negative = false;
    std::size_t i = 0;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    if (!digits || i != text.size()) return std::nullopt;
    return negative ? -value : value;
}

int rounded(double value) {
    return static_cast<int>(std::clamp(std::lround(value), -1000L, 1000L));
}

// Counts of staves, voices and verses: small positive numbers.
unsigned small_count(string_view text, unsigned otherwise) {
    const auto value = integer_of(text);
    return value && *value >= 1 && *value <= 1000 ? static_cast<unsigned>(*value) : otherwise;
}

std::optional<int> step_semitone(string_view step) {
    if (step.size() != 1) return std::nullopt;
    switch (step[0]) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return std::nullopt;
    }
}

// A note value's length in quarter notes.
std::optional<double> note_value_quarters(string_view type) {
    static constexpr std::pair<string_view, double> values[] = {
        {"maxima", 32},  {"long", 16},     {"breve", 8},       {"whole", 4},
        {"half", 2},     {"quarter", 1},   {"eighth", 0.5},    {"16th", 0.25},
        {"32nd", 0.125}, {"64th", 0.0625}, {"128th", 0.03125}, {"256th", 0.015625}};
    for (const auto& [name, quarters] : values)
        if (name == type) return quarters;
    return std::nullopt;
}

struct part_sound {
    std::unordered_map<std::string, int> drums;  // score-instrument id: MIDI drum number
    int single_drum = -1;                        // the only instrument's drum
};

// A measure's facts from the first part that has it.
struct measure_facts {
    std::string number;
    bool implicit = false;
    std::uint64_t length = 0;  // the longest part's, in exact ticks
    bool seen = false;
};

// What waits for the measures' starts: an index into a list and its measure,
// and whether it stands at the measure's end.
struct measure_place {
    std::size_t measure = 0;
    bool at_end = false;
};

class reader {
  public:
    explicit reader(const pugi::xml_node& root) : root_(root), units_(1) {}

    partwise_reading run() {
        read_title();
        read_part_list();
        units_ = tick_units(exact_division());
        std::vector<bool> read(out_.score.parts.size(), false);
        for (const pugi::xml_node& part : root_.children("part")) {
            const string_view id = part.attribute("id").value();
            const auto found = part_index_.find(std::string(id));
            if (found == part_index_.end()) {
                warn("part " + shown_text(id) + " is not in the part list: it is left out");
                continue;
            }
            if (read[found->second]) {
                warn("part " + shown_text(id) + " comes twice: the second is left out");
                continue;
            }
            read[found->second] = true;
            read_part(part, found->second);
        }
        number_named_verses();
        place();
        return std::move(out_);
    }

  private:
    // Verses named, not numbered, follow the numbered ones, in the order
    // their names first come.
    void number_named_verses() {
        if (named_lyrics_.empty()) return;
        std::vector<char> named(out_.score.lyrics.size(), 0);
        for (const auto& [index, name] : named_lyrics_) named[index] = 1;
        unsigned last = 0;
        for (std::size_t i = 0; i < out_.score.lyrics.size(); ++i)
            if (!named[i]) last = std::max(last, out_.score.lyrics[i].verse);
        for (const auto& [index, name] : named_lyrics_)
            out_.score.lyrics[index].verse = last + name;
    }

    void warn(std::string message) {
        if (out_.warnings.size() < max_warnings)
            out_.warnings.push_back(std::move(message));
        else
            ++out_.more_warnings;
    }
    void warn_here(const std::string& what) {
        const part_info& part = out_.score.parts[part_];
        std::string where = "part " + part.id;
        if (!part.name.empty()) where += " (" + part.name + ")";
        warn(where + ", measure " + measure_number_ + ": " + what);
    }

    void read_title() {
        const string_view work = text_of(root_.child("work").child("work-title"));
        out_.score.title = shown_text(work.empty() ? text_of(root_.child("movement-title")) : work);
    }

    void read_part_list() {
        for (const pugi::xml_node& item : root_.child("part-list").children("score-part")) {
            // The parts are matched by their ids as written, and shown as
            // shown text.
            const std::string id = item.attribute("id").value();
            if (part_index_.contains(id)) continue;
            part_info part;
            part.id = shown_text(id);
            part.name = shown_text_of(item.child("part-name"));
            part_sound sound;
            for (const pugi::xml_node& child : item.children()) {
                const string_view name = name_of(child);
                if (name == "score-instrument" && part.instrument.empty()) {
                    part.instrument = shown_text_of(child.child("instrument-name"));
                } else if (name == "midi-instrument") {
                    if (integer_of(text_of(child.child("midi-channel"))) == 10)
                        part.unpitched = true;
                    const auto drum = integer_of(text_of(child.child("midi-unpitched")));
                    if (drum && *drum >= 1 && *drum <= 128) {
                        sound.drums[child.attribute("id").value()] = static_cast<int>(*drum - 1);
                        sound.single_drum =
                            sound.drums.size() == 1 ? static_cast<int>(*drum - 1) : -1;
                    }
                }
            }
            part_index_.emplace(id, out_.score.parts.size());
            out_.score.parts.push_back(std::move(part));
            sounds_.push_back(std::move(sound));
        }
    }

    // The least common multiple of every divisions in the file.
    std::uint64_t exact_division() {
        std::uint64_t exact = 1;
        bool exact_holds = true;
        for (const pugi::xml_node& part : root_.children("part"))
            for (const pugi::xml_node& measure : part.children("measure"))
                for (const pugi::xml_node& attributes : measure.children("attributes"))
                    for (const pugi::xml_node& divisions : attributes.children("divisions")) {
                        const auto value = integer_of(text_of(divisions));
                        if (!value || *value < 1 ||
                            static_cast<std::uint64_t>(*value) > max_divisions)
                            continue;  // warned of where the part is read
                        if (const auto lcm = bounded_lcm(exact, static_cast<std::uint64_t>(*value)))
                            exact = *lcm;
                        else
                            exact_holds = false;
                    }
        if (!exact_holds) {
            out_.notices.push_back("the parts' divisions have no common multiple up to " +
                                   std::to_string(max_exact_division) +
                                   ": durations are rounded to " +
                                   std::to_string(fallback_division) + " ticks a quarter note");
            exact = fallback_division;
        }
        const tick_units units(exact);
        if (units.scales())
            out_.notices.push_back("the divisions need " + std::to_string(exact) +
                                   " ticks a quarter note: the ticks are scaled down to " +
                                   std::to_string(units.division()));
        return exact;
    }

    // --- one part ------------------------------------------------------

    void read_part(const pugi::xml_node& part, std::size_t index) {
        part_ = index;
        divisions_ = 1;
        transpose_ = 0;
        chromatic_ = 0;
        transpose_steps_ = no_steps;
        bool first_transpose = true;
        open_ties_.clear();
        std::size_t measure_index = 0;
        for (const pugi::xml_node& measure : part.children("measure")) {
            measure_number_ = shown_text(measure.attribute("number").value());
            if (measure_index == measures_.size()) measures_.emplace_back();
            measure_facts& facts = measures_[measure_index];
            if (!facts.seen) {
                facts.seen = true;
                facts.number = measure_number_;
                facts.implicit = string_view(measure.attribute("implicit").value()) == "yes";
            }
            measure_ = measure_index;
            const bool read_on = read_measure(measure, first_transpose);
            measures_[measure_index].length = std::max(measures_[measure_index].length, length_);
            if (!read_on) return;
            ++measure_index;
        }
    }

    // false where the part cannot be read on.
    bool read_measure(const pugi::xml_node& measure, bool& first_transpose) {
        position_ = 0;
        length_ = 0;
        last_onset_ = 0;
        for (const pugi::xml_node& child : measure.children()) {
            const string_view name = name_of(child);
            if (name == "note") {
                if (!read_note(child)) return false;
            } else if (name == "backup" || name == "forward") {
                const auto amount = duration_of(child, false);
                if (!amount) return false;
                if (name == "forward") {
                    move_to(position_ + *amount);
                } else if (*amount > position_) {
                    warn_here("a backup goes before the measure's start: it goes to its start");
                    position_ = 0;
                } else {
                    position_ -= *amount;
                }
            } else if (name == "attributes") {
                read_attributes(child, first_transpose);
            } else if (name == "direction") {
                read_direction(child);
            } else if (name == "sound") {
                read_sound(child);
            } else if (name == "barline") {
                read_barline(child);
            }
        }
        return true;
    }

    void move_to(std::uint64_t position) {
        position_ = position;
        length_ = std::max(length_, position_);
    }

    // A duration child of `node` in exact ticks; nothing where the part must
    // stop. A missing duration is 0 where `may_lack` (a grace note).
    std::optional<std::uint64_t> duration_of(const pugi::xml_node& node, bool may_lack) {
        const pugi::xml_node element = node.child("duration");
        if (!element) {
            if (!may_lack)
                warn_here(std::string("a ") + node.name() + " without a duration is taken as 0");
            return 0;
        }
        const string_view text = text_of(element);
        std::optional<std::uint64_t> ticks;
        if (const auto whole = integer_of(text)) {
            if (*whole < 0) {
                warn_here("a negative duration: the rest of the part is left out");
                return std::nullopt;
            }
            if (static_cast<std::uint64_t>(*whole) <= max_duration)
                ticks = units_.exact_ticks(static_cast<std::uint64_t>(*whole), divisions_);
        } else if (const auto value = decimal_of(text)) {
            if (*value < 0) {
                warn_here("a negative duration: the rest of the part is left out");
                return std::nullopt;
            }
            if (*value <= static_cast<double>(max_duration))
                ticks = units_.exact_ticks(*value, divisions_);
        } else {
            warn_here("a duration that is not a number: the rest of the part is left out");
            return std::nullopt;
        }
        if (!ticks || *ticks > max_tick - position_) {
            warn_here("a duration too long to count: the rest of the part is left out");
            return std::nullopt;
        }
        return ticks;
    }

    // What a note element's children say, before it is placed.
    struct note_element {
        note n;
        bool rest = false, cue = false, pitched = false, has_duration = false;
        // <tie> is what sounds; <tied> (what is drawn) stands where no <tie> is.
        bool tie_stop = false, tie_start = false, tied_stop = false, tied_start = false;
        bool any_tie = false;
        int step = 0;
        char letter = 0;
        double alter = 0;
        int octave = 4;
        bool has_step = false, has_octave = false;
        // Written, but not a step A to G or an octave the notes reach (or
        // not a number at all).
        bool bad_step = false, bad_octave = false, octave_not_number = false;
        pugi::xml_node instrument;

        bool stops() const { return any_tie ? tie_stop : tied_stop; }
        bool starts() const { return any_tie ? tie_start : tied_start; }
    };

    // A <pitch>, or an <unpitched>'s place on the staff.
    static void read_pitch(const pugi::xml_node& element, bool display, note_element& e) {
        e.pitched = true;
        e.n.unpitched = display;
        for (const pugi::xml_node& part : element.children()) {
            const string_view part_name = name_of(part);
            if (part_name == (display ? "display-step" : "step")) {
                const auto semitone = step_semitone(text_of(part));
                e.has_step = semitone.has_value();
                e.bad_step = !e.has_step;
                e.step = semitone.value_or(0);
                if (e.has_step) e.letter = text_of(part)[0];
            } else if (part_name == (display ? "display-octave" : "octave")) {
                const auto value = integer_of(text_of(part));
                e.has_octave = value && *value >= -1 && *value <= 10;
                e.bad_octave = !e.has_octave;
                e.octave_not_number = !value;
                if (e.has_octave) e.octave = static_cast<int>(*value);
            } else if (!display && part_name == "alter") {
                e.alter = decimal_of(text_of(part)).value_or(0);
            }
        }
    }

    note_element read_note_children(const pugi::xml_node& element) const {
        note_element e;
        e.n.part = part_;
        for (const pugi::xml_node& child : element.children()) {
            const string_view name = name_of(child);
            if (name == "pitch" || name == "unpitched") {
                read_pitch(child, name == "unpitched", e);
            } else if (name == "rest") {
                e.rest = true;
            } else if (name == "chord") {
                e.n.chord = true;
            } else if (name == "grace") {
                e.n.grace = true;
            } else if (name == "cue") {
                e.cue = true;
            } else if (name == "duration") {
                e.has_duration = true;
            } else if (name == "tie") {
                e.any_tie = true;
                const string_view type = child.attribute("type").value();
                e.tie_stop |= type == "stop";
                e.tie_start |= type == "start";
            } else if (name == "notations") {
                for (const pugi::xml_node& tied : child.children("tied")) {
                    const string_view type = tied.attribute("type").value();
                    e.tied_stop |= type == "stop" || type == "continue";
                    e.tied_start |= type == "start" || type == "continue";
                }
            } else if (name == "voice") {
                e.n.voice = small_count(text_of(child), 1);
            } else if (name == "staff") {
                e.n.staff = small_count(text_of(child), 1);
            } else if (name == "instrument") {
                e.instrument = child;
            }
        }
        return e;
    }

    // The note's duration (none for a grace note), and the part's position
    // moved past it unless it is a chord's; nothing where the part must stop.
    std::optional<std::uint64_t> take_time(const pugi::xml_node& element, const note_element& e,
                                           std::uint64_t& onset) {
        std::uint64_t duration = 0;
        if (!e.n.grace || e.has_duration) {
            const auto value = duration_of(element, e.n.grace);
            if (!value) return std::nullopt;
            if (!e.n.grace) duration = *value;
        }
        onset = e.n.chord ? last_onset_ : position_;
        last_onset_ = onset;
        if (!e.n.chord)
            move_to(position_ + duration);
        else
            length_ = std::max(length_, onset + duration);
        return duration;
    }

    // The MIDI note number the note sounds, or for a drum the one its
    // instrument strikes; nothing (with a warning) where it has none.
    std::optional<int> sounding_pitch(note_element& e) {
        if (!e.has_step || !e.has_octave) {
            if (e.n.unpitched && !e.has_step) {
                e.step = 0;  // a drum with no place on the staff: its number, or middle C
            } else {
                warn_here(e.bad_step ? "a step that is not A to G: the note is left out"
                          : e.octave_not_number
                              ? "an octave that is not a number: the note is left out"
                          : e.bad_octave ? "an octave that is not -1 to 10: the note is left out"
                                         : "a pitch without a step or an octave: the note is "
                                           "left out");
                return std::nullopt;
            }
        }
        int pitch = (e.octave + 1) * 12 + e.step;
        if (e.n.unpitched) {
            part_sound& sound = sounds_[part_];
            const auto mapped = sound.drums.find(e.instrument.attribute("id").value());
            if (mapped != sound.drums.end())
                pitch = mapped->second;
            else if (!e.instrument && sound.single_drum >= 0)
                pitch = sound.single_drum;
            out_.score.parts[part_].unpitched = true;
        } else {
            pitch += rounded(e.alter) + transpose_;
            e.n.letter = e.letter;
            e.n.alter = rounded(e.alter);
            e.n.transpose_steps = transpose_steps_;
            e.n.transpose_semitones = transpose_;
        }
        if (pitch < 0 || pitch > 127) {
            warn_here("a note beyond MIDI's notes 0 to 127 is left out");
            return std::nullopt;
        }
        return pitch;
    }

    // Keeps the note, a continuation of the open tie of its pitch that it
    // stops, if any, and the head of the tie it starts.
    void keep_note(note& n, const note_element& e) {
        std::size_t head = no_index;
        if (e.stops() && !n.grace) {
            const auto open = open_ties_.find(n.pitch);
            if (open != open_ties_.end() && !open->second.empty()) {
                head = open->second.front();
                open->second.pop_front();
            }
        }
        n.tied_continuation = head != no_index;
        const std::size_t index = out_.score.notes.size();
        out_.score.notes.push_back(n);
        note_places_.push_back({measure_, false});
        tie_heads_.push_back(head);
        if (e.starts() && !n.grace) open_ties_[n.pitch].push_back(head != no_index ? head : index);
    }

    bool read_note(const pugi::xml_node& element) {
        note_element e = read_note_children(element);
        if (!e.rest && !e.pitched) {
            warn_here("a note without pitch, unpitched or rest: the rest of the part is left out");
            return false;
        }
        std::uint64_t onset = 0;
        const std::optional<std::uint64_t> duration = take_time(element, e, onset);
        if (!duration) return false;
        if (e.rest || e.cue) return true;
        const std::optional<int> pitch = sounding_pitch(e);
        if (!pitch) return true;
        note& n = e.n;
        n.pitch = *pitch;
        n.tick = onset;
        n.duration = *duration;
        n.held = *duration;
        part_info& part = out_.score.parts[part_];
        part.staves = std::max(part.staves, n.staff);
        ++part.notes;
        keep_note(n, e);
        for (const pugi::xml_node& lyric : element.children("lyric")) read_lyric(lyric, onset);
        return true;
    }

    void read_lyric(const pugi::xml_node& element, std::uint64_t onset) {
        lyric l;
        l.tick = onset;
        l.part = part_;
        const string_view number = element.attribute("number").value();
        if (!number.empty()) {
            const auto value = integer_of(number);
            if (value && *value >= 1 && *value <= 1000) {
                l.verse = static_cast<unsigned>(*value);
            } else if (const unsigned roman = roman_verse(number); roman > 0) {
                l.verse = roman;
            } else {
                // Numbered once every verse is read, after the numbered ones.
                const auto named = verse_names_.try_emplace(
                    std::string(number), static_cast<unsigned>(verse_names_.size() + 1));
                named_lyrics_.emplace_back(out_.score.lyrics.size(), named.first->second);
            }
        }
        // Elided syllables ("o" + "ver-"): the first one's syllabic says
        // whether the lyric is joined to the one before, the last one's
        // whether it goes on to the next.
        std::optional<syllabic> first, last;
        for (const pugi::xml_node& child : element.children()) {
            const string_view name = name_of(child);
            if (name == "text") {
                if (!l.text.empty()) l.text += ' ';
                l.text += shown_text(child.child_value());
            } else if (name == "syllabic") {
                const string_view value = text_of(child);
                last = value == "begin"    ? syllabic::begin
                       : value == "middle" ? syllabic::middle
                       : value == "end"    ? syllabic::end
                                           : syllabic::single;
                if (!first) first = last;
            } else if (name == "extend") {
                const string_view type = child.attribute("type").value();
                l.extend = type.empty() || type == "start" || type == "continue";
            }
        }
        if (first) {
            const bool joined = *first == syllabic::middle || *first == syllabic::end;
            const bool goes_on = *last == syllabic::begin || *last == syllabic::middle;
            l.syllabic = joined ? (goes_on ? syllabic::middle : syllabic::end)
                                : (goes_on ? syllabic::begin : syllabic::single);
        }
        if (l.text.empty() && !l.extend) {
            if (!named_lyrics_.empty() && named_lyrics_.back().first == out_.score.lyrics.size())
                named_lyrics_.pop_back();
            return;
        }
        out_.score.lyrics.push_back(std::move(l));
        lyric_places_.push_back({measure_, false});
    }

    void read_attributes(const pugi::xml_node& element, bool& first_transpose) {
        // A key comes before the transpose it is written for, in one element.
        const std::size_t keys_before = out_.score.keys.size();
        for (const pugi::xml_node& child : element.children()) {
            const string_view name = name_of(child);
            if (name == "divisions") {
                const auto value = integer_of(text_of(child));
                if (value && *value >= 1 && static_cast<std::uint64_t>(*value) <= max_divisions)
                    divisions_ = static_cast<std::uint64_t>(*value);
                else
                    warn_here("divisions of \"" + shown_text_of(child) +
                              "\" are not a whole number from 1 to " +
                              std::to_string(max_divisions) + ": the previous ones are kept");
            } else if (name == "key") {
                read_key(child);
            } else if (name == "time") {
                read_time(child);
            } else if (name == "staves") {
                part_info& part = out_.score.parts[part_];
                part.staves = std::max(part.staves, small_count(text_of(child), 1));
            } else if (name == "transpose") {
                const string_view number = child.attribute("number").value();
                if (!number.empty() && number != "1") continue;
                const int chromatic =
                    rounded(decimal_of(text_of(child.child("chromatic"))).value_or(0));
                const int octaves =
                    rounded(decimal_of(text_of(child.child("octave-change"))).value_or(0));
                transpose_ = std::clamp(chromatic + 12 * octaves, -128, 128);
                chromatic_ = chromatic;
                const auto diatonic = decimal_of(text_of(child.child("diatonic")));
                transpose_steps_ =
                    diatonic ? std::clamp(rounded(*diatonic) + 7 * octaves, -128, 128) : no_steps;
                if (first_transpose) {
                    part_info& part = out_.score.parts[part_];
                    part.transpose_chromatic = chromatic;
                    part.transpose_octave = octaves;
                    first_transpose = false;
                }
            }
        }
        for (std::size_t k = keys_before; k < out_.score.keys.size(); ++k)
            out_.score.keys[k].chromatic = chromatic_;
    }

    void read_key(const pugi::xml_node& element) {
        const string_view number = element.attribute("number").value();
        if (!number.empty() && number != "1") return;
        const pugi::xml_node written = element.child("fifths");
        if (!written) {
            // A key of its own steps (key-step and key-alter) has no
            // signature of sharps or flats to draw.
            if (element.child("key-step"))
                warn_here(
                    "a key of its own steps, which no signature of sharps or flats "
                    "writes: it is left out");
            return;
        }
        const auto fifths = integer_of(text_of(written));
        if (!fifths) {
            warn_here("a key whose fifths are not a whole number: it is left out");
            return;
        }
        if (*fifths < -11 || *fifths > 11) {
            // The count without its sign, as the sign's word says it.
            const auto count = static_cast<std::uint64_t>(*fifths);
            warn_here("a key of " + std::to_string(*fifths < 0 ? 0 - count : count) +
                      (*fifths < 0 ? " flats" : " sharps") + ", beyond 11: it is left out");
            return;
        }
        key_signature key;
        key.tick = position_;
        key.part = part_;
        key.fifths = static_cast<int>(*fifths);
        key.mode = shown_text_of(element.child("mode"));
        out_.score.keys.push_back(std::move(key));
        key_places_.push_back({measure_, false});
    }

    void read_time(const pugi::xml_node& element) {
        const string_view number = element.attribute("number").value();
        if (!number.empty() && number != "1") return;
        time_signature time;
        time.tick = position_;
        time.measure = measure_;
        if (element.child("senza-misura")) {
            time.senza_misura = true;
        } else {
            // Pairs of beats and beat-type; "3+2" beats add up.
            std::uint64_t numerator = 0, denominator = 0;
            std::uint64_t beats = 0;
            bool have_beats = false;
            for (const pugi::xml_node& child : element.children()) {
                const string_view name = name_of(child);
                if (name == "beats") {
                    beats = 0;
                    have_beats = false;
                    string_view text = text_of(child);
                    for (std::size_t at = 0; at <= text.size();) {
                        const std::size_t plus = std::min(text.find('+', at), text.size());
                        const auto value = integer_of(text.substr(at, plus - at));
                        if (!value)
                            return warn_here(
                                "a time signature whose beats are not whole numbers: it is left "
                                "out");
                        if (*value < 1 || *value > 1000)
                            return warn_here(
                                "a time signature of " +
                                (*value < 1 ? std::to_string(*value) : std::string("over 1000")) +
                                " beats: it is left out");
                        beats += static_cast<std::uint64_t>(*value);
                        have_beats = true;
                        at = plus + 1;
                    }
                    if (!time.text.empty()) time.text += '+';
                    time.text += text;
                } else if (name == "beat-type" && have_beats) {
                    const auto value = integer_of(text_of(child));
                    if (!value)
                        return warn_here(
                            "a time signature whose beat type is not a whole number: it is left "
                            "out");
                    if (*value < 1 || *value > 1024)
                        return warn_here(
                            "a time signature of beat type " +
                            (*value < 1 ? std::to_string(*value) : std::string("over 1024")) +
                            ": it is left out");
                    const auto type = static_cast<std::uint64_t>(*value);
                    if (denominator == 0) {
                        numerator = beats;
                        denominator = type;
                    } else {
                        const std::uint64_t common = std::lcm(denominator, type);
                        numerator = numerator * (common / denominator) + beats * (common / type);
                        denominator = common;
                    }
                    time.text += '/';
                    time.text += text_of(child);
                    have_beats = false;
                }
            }
            if (denominator == 0)
                return warn_here("a time signature without a beat type: it is left out");
            if (numerator > 100000 || denominator > 100000)
                return warn_here("a time signature too long to count: it is left out");
            time.text = shown_text(time.text);
            time.numerator = static_cast<unsigned>(numerator);
            time.denominator = static_cast<unsigned>(denominator);
        }
        out_.score.times.push_back(std::move(time));
        time_places_.push_back({measure_, false});
    }

    void read_direction(const pugi::xml_node& element) {
        bool tempo_given = false;
        for (const pugi::xml_node& child : element.children("sound"))
            tempo_given |= read_sound(child);
        for (const pugi::xml_node& type : element.children("direction-type")) {
            for (const pugi::xml_node& child : type.children()) {
                const string_view name = name_of(child);
                if (name == "words" || name == "rehearsal") {
                    add_mark(name == "words" ? mark_kind::words : mark_kind::rehearsal,
                             shown_text_of(child));
                } else if (name == "segno") {
                    add_mark(mark_kind::segno, "segno");
                } else if (name == "coda") {
                    add_mark(mark_kind::coda, "coda");
                } else if (name == "metronome" && !tempo_given) {
                    tempo_given = read_metronome(child);
                }
            }
        }
    }

    void add_mark(mark_kind kind, std::string text) {
        if (text.empty()) return;
        out_.score.marks.push_back({position_, part_, kind, std::move(text)});
        mark_places_.push_back({measure_, false});
    }

    bool add_tempo(double quarters_per_minute) {
        if (!(quarters_per_minute > 0 && quarters_per_minute <= 100000)) {
            warn_here(quarters_per_minute > 100000
                          ? "a tempo of over 100000 quarter notes a minute: it is left out"
                      : quarters_per_minute == 0 ? "a tempo of 0: it is left out"
                                                 : "a tempo below 0: it is left out");
            return false;
        }
        out_.score.tempos.push_back({position_, quarters_per_minute});
        tempo_places_.push_back({measure_, false});
        return true;
    }

    bool read_sound(const pugi::xml_node& element) {
        const pugi::xml_attribute tempo = element.attribute("tempo");
        if (!tempo) return false;
        const auto value = decimal_of(tempo.value());
        if (!value) {
            warn_here("a tempo that is not a number: it is left out");
            return false;
        }
        return add_tempo(*value);
    }

    bool read_metronome(const pugi::xml_node& element) {
        std::optional<double> unit;
        double dots = 0;
        for (const pugi::xml_node& child : element.children()) {
            const string_view name = name_of(child);
            if (name == "beat-unit") {
                if (unit) return false;  // a metric modulation, no figure
                unit = note_value_quarters(text_of(child));
                if (!unit) return false;
            } else if (name == "beat-unit-dot") {
                ++dots;
            } else if (name == "per-minute" && unit) {
                // "c. 120" and "120-132" give their first number.
                string_view text = text_of(child);
                const std::size_t digit = text.find_first_of("0123456789");
                if (digit == string_view::npos) return false;
                text.remove_prefix(digit);
                text = text.substr(0, text.find_first_not_of("0123456789."));
                const auto per_minute = decimal_of(text);
                if (!per_minute) return false;
                return add_tempo(*per_minute * *unit * (2 - std::pow(0.5, dots)));
            }
        }
        return false;
    }

    void read_barline(const pugi::xml_node& element) {
        if (part_ != first_part()) return;  // every part repeats the same bars
        const string_view location = element.attribute("location").value();
        const bool at_end = location.empty() || location == "right";
        if (const pugi::xml_node repeat = element.child("repeat")) {
            repeat_mark mark;
            mark.measure = measure_;
            mark.forward = string_view(repeat.attribute("direction").value()) == "forward";
            const auto times = integer_of(repeat.attribute("times").value());
            if (times && *times >= 1 && *times <= 1000) mark.times = static_cast<unsigned>(*times);
            out_.score.repeats.push_back(mark);
            repeat_places_.push_back({measure_, !mark.forward});
        }
        if (const pugi::xml_node ending = element.child("ending")) {
            ending_mark mark;
            mark.measure = measure_;
            mark.numbers = shown_text(trimmed(ending.attribute("number").value()));
            const string_view type = ending.attribute("type").value();
            mark.type = type == "start"  ? ending_type::start
                        : type == "stop" ? ending_type::stop
                                         : ending_type::discontinue;
            if (type != "start" && type != "stop" && type != "discontinue") return;
            out_.score.endings.push_back(std::move(mark));
            ending_places_.push_back({measure_, mark.type != ending_type::start || at_end});
        }
    }

    std::size_t first_part() {
        if (first_part_ == no_index) first_part_ = part_;
        return first_part_;
    }

    // --- the measures end to end ---------------------------------------

    void place() {
        score_description& score = out_.score;
        // A measure with nothing in it is as long as its time signature says.
        std::vector<std::uint64_t> starts(measures_.size() + 1, 0);
        std::size_t time = 0;
        std::uint64_t nominal = 0;
        std::vector<std::size_t> order(score.times.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return score.times[a].measure < score.times[b].measure;
        });
        for (std::size_t m = 0; m < measures_.size(); ++m) {
            for (; time < order.size() && score.times[order[time]].measure <= m; ++time) {
                const time_signature& t = score.times[order[time]];
                nominal = t.denominator == 0
                              ? 0
                              : units_.exact_division() * 4 * t.numerator / t.denominator;
            }
            std::uint64_t length = measures_[m].length;
            if (length == 0 && !measures_[m].implicit) length = nominal;
            measures_[m].length = length;
            starts[m + 1] = std::min(max_tick, starts[m] + length);
        }
        const auto tick_of = [&](std::uint64_t tick, measure_place where) {
            const std::uint64_t base =
                where.at_end ? starts[where.measure + 1] : starts[where.measure];
            return units_.scaled(std::min(max_tick, base + tick));
        };
        score.division = units_.division();
        score.exact_division = units_.exact_division();
        for (std::size_t m = 0; m < measures_.size(); ++m) {
            measure_facts& facts = measures_[m];
            const std::uint64_t start = units_.scaled(starts[m]);
            score.measures.push_back({std::move(facts.number), start,
                                      units_.scaled(starts[m + 1]) - start, facts.implicit,
                                      m == 0 && facts.implicit});
        }
        score.end_tick = units_.scaled(starts[measures_.size()]);

        for (std::size_t i = 0; i < score.notes.size(); ++i) {
            note& n = score.notes[i];
            const std::uint64_t onset = tick_of(n.tick, note_places_[i]);
            const std::uint64_t end = tick_of(n.tick + n.duration, note_places_[i]);
            n.tick = onset;
            n.duration = n.held = end - onset;
        }
        // A tie chain's notes come in order: each adds to its head.
        for (std::size_t i = 0; i < score.notes.size(); ++i) {
            if (tie_heads_[i] == no_index) continue;
            note& head = score.notes[tie_heads_[i]];
            const note& tail = score.notes[i];
            if (tail.tick + tail.duration > head.tick)
                head.held = std::max(head.held, tail.tick + tail.duration - head.tick);
        }
        place_all(score.keys, key_places_, tick_of);
        place_all(score.times, time_places_, tick_of);
        place_all(score.lyrics, lyric_places_, tick_of);
        place_all(score.tempos, tempo_places_, tick_of);
        place_all(score.marks, mark_places_, tick_of);
        place_all(score.repeats, repeat_places_, tick_of);
        place_all(score.endings, ending_places_, tick_of);

        const auto by_tick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
        std::stable_sort(score.notes.begin(), score.notes.end(), by_tick);
        std::stable_sort(score.keys.begin(), score.keys.end(), by_tick);
        std::stable_sort(score.lyrics.begin(), score.lyrics.end(), by_tick);
        std::stable_sort(score.marks.begin(), score.marks.end(), by_tick);
        std::stable_sort(score.repeats.begin(), score.repeats.end(), by_tick);
        std::stable_sort(score.endings.begin(), score.endings.end(), by_tick);
        // Every part gives the score's meter and tempo: one at a tick, the first part's.
        std::stable_sort(score.times.begin(), score.times.end(), by_tick);
        score.times.erase(
            std::unique(score.times.begin(), score.times.end(),
                        [](const auto& a, const auto& b) { return a.tick == b.tick; }),
            score.times.end());
        std::stable_sort(score.tempos.begin(), score.tempos.end(), by_tick);
        score.tempos.erase(
            std::unique(score.tempos.begin(), score.tempos.end(),
                        [](const auto& a, const auto& b) { return a.tick == b.tick; }),
            score.tempos.end());
    }

    template <typename Item, typename TickOf>
    static void place_all(std::vector<Item>& items, const std::vector<measure_place>& places,
                          const TickOf& tick_of) {
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].tick = tick_of(items[i].tick, places[i]);
    }

    const pugi::xml_node root_;
    tick_units units_;
    partwise_reading out_;
    std::unordered_map<std::string, std::size_t> part_index_;
    std::vector<part_sound> sounds_;
    std::unordered_map<std::string, unsigned> verse_names_;
    std::vector<std::pair<std::size_t, unsigned>> named_lyrics_;  // lyric, its name's order
    std::vector<measure_facts> measures_;
    std::size_t first_part_ = no_index;

    // Where each item of the lists in out_.score stands, till the measures are laid out.
    std::vector<measure_place> note_places_, lyric_places_, key_places_, time_places_,
        tempo_places_, mark_places_, repeat_places_, ending_places_;
    std::vector<std::size_t> tie_heads_;  // a tie's continuation: its chain's first note

    // The part being read.
    std::size_t part_ = 0;
    std::uint64_t divisions_ = 1;
    int transpose_ = 0;
    int chromatic_ = 0;  // transpose_ but its octaves
    int transpose_steps_ = no_steps;
    // By pitch, the first note of each chain still open, the oldest first.
    std::map<int, std::deque<std::size_t>> open_ties_;
    std::string measure_number_;
    std::size_t measure_ = 0;
    std::uint64_t position_ = 0;  // exact ticks from the measure's start
    std::uint64_t length_ = 0;    // the furthest position reached
    std::uint64_t last_onset_ = 0;
};

}  // namespace

partwise_reading read_partwise(const pugi::xml_node& root) {
    return reader(root).run();
}

}  // namespace vemra::musicxml
