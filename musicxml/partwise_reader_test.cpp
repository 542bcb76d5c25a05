// Each element of a score-partwise file on a small score made by hand: what
// it gives in the description, at exact ticks.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "musicxml/read_score.hpp"
#include "musicxml/tick_units.hpp"
#include "testing/hostile_text.hpp"

namespace vemra::musicxml {
namespace {

// A score of one part "P1" (or of the parts given) around the measures given.
std::string score(const std::string& measures, const std::string& part_list = "") {
    // The default list names P1 "Piano", which is why warnings expected further down read "part P1
    // (Piano)". A test with parts of its own must pass a list whose ids match them, or those parts
    // are left out.
    const std::string list = part_list.empty()
                                 ? "<score-part id=\"P1\"><part-name>Piano</part-name>"
                                   "</score-part>"
                                 : part_list;
    // Text that begins with "<part " is taken as whole parts and goes in as it is; anything else
    // is wrapped in one part P1. A mix of the two would not work, since only the start is looked
    // at.
    const std::string parts =
        measures.starts_with("<part ") ? measures : "<part id=\"P1\">" + measures + "</part>";
    // The list stands before the parts, as the format orders them. There is no slot for a title or
    // other header, so a test that needs one writes out the whole document.
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>" + list +
           "</part-list>" + parts + "</score-partwise>";
}

// Goes through read_score, so status, warnings and notices are checked as a caller gets them. The
// span only borrows the bytes of `xml`, which live until the call has returned even when a
// temporary is passed.
read_result read(const std::string& xml) {
    return read_score(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
}

// A pitched note: step and octave as "C4", "F#5", "Bb3"; its duration; more children.
std::string n(const std::string& pitch, int duration, const std::string& more = "") {
    // Stays empty for a two-character pitch, so a natural note has no <alter> at all rather than
    // one of 0.
    std::string alter;
    // Three characters mean an accidental in the middle, and whatever is not '#' counts as a flat.
    // The octave is the single last character, so octave 10, double sharps and quarter tones have
    // to be written by hand in the tests that need them.
    if (pitch.size() == 3) alter = pitch[1] == '#' ? "<alter>1</alter>" : "<alter>-1</alter>";
    // The format wants <chord/> ahead of the pitch, while `more` goes in after the duration, so a
    // chord mark found in `more` is put at the front here.
    return "<note>" + std::string(more.find("<chord/>") != std::string::npos ? "<chord/>" : "") +
           "<pitch><step>" + pitch.substr(0, 1) + "</step>" + alter + "<octave>" +
           pitch.substr(pitch.size() - 1) + "</octave></pitch><duration>" +
           std::to_string(duration) + "</duration>" + more + "</note>";
}
// Moves time on without adding a note to the description, so a bar can be filled and the note list
// stay as it was.
std::string rest(int duration) {
    return "<note><rest/><duration>" + std::to_string(duration) + "</duration></note>";
}
// With divisions of 1 a quarter note is one tick and a full bar four, so the durations in tests
// that start with this can be read directly as ticks, as long as nothing else in the score asks
// for a finer division.
const std::string four_four =
    "<attributes><divisions>1</divisions><time><beats>4</beats>"
    "<beat-type>4</beat-type></time></attributes>";

// The part of a note that timing tests compare: start, length and MIDI pitch, in the order the
// brace lists below give them. The defaulted comparison lets whole vectors be checked in one
// EXPECT_EQ.
struct seen {
    std::uint64_t tick, duration;
    int pitch;
    bool operator==(const seen&) const = default;
};
// Keeps the order of `s.notes` and does not sort, so each comparison with a list also checks the
// order the reader gives: by tick, and at the same tick by part and then as written.
std::vector<seen> onsets(const score_description& s) {
    std::vector<seen> out;
    for (const note& x : s.notes) out.push_back({x.tick, x.duration, x.pitch});
    return out;
}

TEST(PartwiseReader, ChordsTiesBackupAndForwardMoveTime) {
    // Time runs like this: C4 at 0, E4 at the same onset because of its chord mark, G4 from 2 to
    // 4. The backup of 4 returns to 0, the forward of 1 skips to 1, and C3 sounds from 1 to 2.
    // Measure 2 then starts at 4.
    const read_result r = read(
        score("<measure number=\"1\">" + four_four + n("C4", 2, "<tie type=\"start\"/>") +
              n("E4", 2, "<chord/>") + n("G4", 2) +
              "<backup><duration>4</duration></backup><forward><duration>1</duration></forward>" +
              n("C3", 1, "<voice>2</voice><staff>2</staff>") + "</measure><measure number=\"2\">" +
              n("C4", 4, "<tie type=\"stop\"/>") + "</measure>"));
    ASSERT_EQ(r.status, read_status::read) << r.error;
    EXPECT_EQ(r.score.division, 1u);
    // C3 is written last in its measure but comes third here, since notes are ordered by their
    // ticks and not by their place in the file.
    EXPECT_EQ(onsets(r.score),
              (std::vector<seen>{{0, 2, 60}, {0, 2, 64}, {1, 1, 48}, {2, 2, 67}, {4, 4, 60}}));
    const auto& notes = r.score.notes;
    EXPECT_FALSE(notes[0].chord);
    EXPECT_TRUE(notes[1].chord);
    // Counted from the first onset to the end of the last tied note, 8 - 0, across the gap between
    // ticks 2 and 4. Adding up the two durations would give 2 + 4 = 6.
    EXPECT_EQ(notes[0].held, 8u);  // the tie chain's length
    EXPECT_TRUE(notes[4].tied_continuation);
    EXPECT_EQ(notes[2].voice, 2u);
    EXPECT_EQ(notes[2].staff, 2u);
    // No <staves> element is written, so the count of 2 comes from the staff number on C3.
    EXPECT_EQ(r.score.parts[0].staves, 2u);
    // Chord notes and tied continuations are counted one by one, so this is the number of written
    // notes and not of attacks.
    EXPECT_EQ(r.score.parts[0].notes, 5u);
    ASSERT_EQ(r.score.measures.size(), 2u);
    // The last position reached in measure 1 is tick 2, after C3, yet the bar is 4 long. A bar's
    // length must not be taken from where its last voice happens to end.
    EXPECT_EQ(r.score.measures[1].tick, 4u);
    EXPECT_EQ(r.score.end_tick, 8u);
}

TEST(PartwiseReader, ATieStopWithNothingOpenIsStruck) {
    // C4 carries a stop that no start precedes, and D4 is tied over the bar line through <tied>
    // notations alone, without a <tie>.
    const read_result r =
        read(score("<measure number=\"1\">" + four_four + n("C4", 2, "<tie type=\"stop\"/>") +
                   n("D4", 2, "<notations><tied type=\"start\"/></notations>") + "</measure>" +
                   "<measure number=\"2\">" +
                   n("D4", 4, "<notations><tied type=\"stop\"/></notations>") + "</measure>"));
    ASSERT_EQ(r.score.notes.size(), 3u);
    // The note itself is kept; only its claim to continue an earlier one is dropped. Left
    // standing, it would mark a note as a continuation although nothing before it leads there.
    EXPECT_FALSE(r.score.notes[0].tied_continuation);
    EXPECT_TRUE(r.score.notes[2].tied_continuation);  // <tied> where no <tie> is
    // D4 starts at 2 and its continuation ends at 8, which gives 6.
    EXPECT_EQ(r.score.notes[1].held, 6u);
}

// Two ties open on one pitch: a stop ends the one begun first.
TEST(PartwiseReader, ATieStopEndsTheOldestTieOfItsPitch) {
    const std::string start = "<tie type=\"start\"/>", stop = "<tie type=\"stop\"/>";
    // The four notes start at 0, 1, 2 and 3. The stop at 2 closes the tie from 0, and the stop at
    // 3 closes the one from 1.
    const read_result r =
        read(score("<measure number=\"1\">" + four_four + n("C4", 1, start) + n("C4", 1, start) +
                   n("C4", 1, stop) + n("C4", 1, stop) + "</measure>"));
    ASSERT_EQ(r.score.notes.size(), 4u);
    // The first chain runs from 0 to 3 and the second from 1 to 4, so both are 3 long. Closing the
    // newest tie first would give 4 and 2 instead, which is how these two lines tell the orders
    // apart.
    EXPECT_EQ(r.score.notes[0].held, 3u);
    EXPECT_EQ(r.score.notes[1].held, 3u);
    EXPECT_TRUE(r.score.notes[2].tied_continuation);
    EXPECT_TRUE(r.score.notes[3].tied_continuation);
}

// Triplet eighths in divisions 3 and sixteenths in divisions 4 of another
// part, then divisions 5 in a later measure: one division of 60 holds them all.
TEST(PartwiseReader, OneDivisionHoldsEveryPartAndChangeExactly) {
    // Two parts are needed because the common division has to cover divisions that differ between
    // parts as well as those that change within one.
    const std::string list =
        "<score-part id=\"P1\"><part-name>A</part-name></score-part>"
        "<score-part id=\"P2\"><part-name>B</part-name></score-part>";
    // Only C4 has a <time-modification>, and it is expected to last as long as D4 and E4. The
    // <duration> already holds the triplet's true length, so applying the ratio on top would
    // shorten the note twice.
    const std::string triplets =
        "<measure number=\"1\"><attributes><divisions>3</divisions></attributes>" +
        n("C4", 1,
          "<time-modification><actual-notes>3</actual-notes>"
          "<normal-notes>2</normal-notes></time-modification>") +
        n("D4", 1) + n("E4", 1) +
        "</measure><measure number=\"2\">"
        "<attributes><divisions>5</divisions></attributes>" +
        n("F4", 2) + n("G4", 3) + "</measure>";
    // This part has a single measure while P1 has two; the second bar takes its length from P1
    // alone.
    const std::string sixteenths =
        "<measure number=\"1\"><attributes><divisions>4</divisions></attributes>" + n("C5", 1) +
        n("D5", 1) + n("E5", 1) + n("F5", 1) + "</measure>";
    const read_result r = read(score(
        "<part id=\"P1\">" + triplets + "</part><part id=\"P2\">" + sixteenths + "</part>", list));
    ASSERT_EQ(r.status, read_status::read);
    // 60 is the least common multiple of 3, 4 and 5. One unit is then 60 / 3 = 20 ticks in the
    // triplets, 60 / 4 = 15 in the sixteenths and 60 / 5 = 12 in measure 2.
    EXPECT_EQ(r.score.division, 60u);
    EXPECT_EQ(r.score.exact_division, 60u);
    // Measure 1 is one quarter, 60 ticks, in both parts. In measure 2 F4 lasts 2 * 12 = 24 from
    // tick 60 and G4 3 * 12 = 36 from tick 84. At tick 0 both parts have a note, and P1's comes
    // first.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 20, 60},
                                                  {0, 15, 72},
                                                  {15, 15, 74},
                                                  {20, 20, 62},
                                                  {30, 15, 76},
                                                  {40, 20, 64},
                                                  {45, 15, 77},
                                                  {60, 24, 65},
                                                  {84, 36, 67}}));
    EXPECT_EQ(r.score.parts[1].notes, 4u);
    // Parts are named by their index in the list, counted from 0, so 1 is P2.
    EXPECT_EQ(r.score.notes[1].part, 1u);
}

TEST(PartwiseReader, ADivisionTooFineIsScaledDownAndSaid) {
    // The odd durations 3333 and 6667 are chosen so that halving the ticks cannot be exact, which
    // shows how the rounding is done.
    const read_result r =
        read(score("<measure number=\"1\"><attributes><divisions>10000</divisions>"
                   "</attributes>" +
                   n("C4", 10000) + n("D4", 3333) + n("E4", 6667) + "</measure>"));
    // Scaling is something the reading did and not a break of the rules, so it gives a notice and
    // the status stays `read`.
    ASSERT_EQ(r.status, read_status::read);
    // The exact division is the one the score would need without loss. Comparing it with
    // `division` is how a caller can tell that ticks were scaled, here by half.
    EXPECT_EQ(r.score.exact_division, 10000u);
    EXPECT_EQ(r.score.division, 5000u);
    // Starts and ends are rounded, and a duration is the distance between them. D4 runs from 10000
    // / 2 = 5000 to 13333 / 2, rounded to 6667, so it lasts 1667; E4 fills the rest up to 10000,
    // which is 3333. Rounding 6667 / 2 by itself would give 3334 and push the end to 10001.
    EXPECT_EQ(onsets(r.score),
              (std::vector<seen>{{0, 5000, 60}, {5000, 1667, 62}, {6667, 3333, 64}}));
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_NE(r.notices[0].find("scaled down to 5000"), std::string::npos);
}

TEST(PartwiseReader, GraceNotesTakeTheOnsetTheyLeadToAndCueNotesAreLeftOut) {
    // The grace note has no duration and the cue note has one. That decides what each does to the
    // time of the notes behind it.
    const read_result r = read(score(
        "<measure number=\"1\">" + four_four + n("C4", 1) +
        "<note><grace slash=\"yes\"/><pitch><step>E</step><octave>4</octave></pitch></note>" +
        n("D4", 1) +
        "<note><cue/><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration></note>" +
        n("F4", 1) + "</measure>"));
    ASSERT_EQ(r.status, read_status::read);
    // The grace E4 sits at tick 1 with length 0, ahead of the D4 it leads to. The cue note is
    // missing from the list but still uses up tick 2, so F4 starts at 3; skipping its duration too
    // would pull F4 forward to 2.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 1, 60}, {1, 0, 64}, {1, 1, 62}, {3, 1, 65}}));
    EXPECT_TRUE(r.score.notes[1].grace);
    EXPECT_FALSE(r.score.notes[2].grace);
}

TEST(PartwiseReader, ATransposingPartSoundsAtItsPitch) {
    // The name holds a flat sign in UTF-8, so the test also shows that text beyond ASCII comes
    // through unchanged.
    const std::string list =
        "<score-part id=\"P1\"><part-name>Clarinet in B\xE2\x99\xAD</part-name>"
        "<score-instrument id=\"P1-I1\"><instrument-name>Clarinet</instrument-name>"
        "</score-instrument></score-part>";
    // The first transposition gives steps and semitones, and the second, in measure 2, gives
    // semitones and an octave but no steps. No meter is written, so the bars are as long as their
    // notes: 2 ticks, then 1.
    const read_result r = read(
        score("<measure "
              "number=\"1\"><attributes><divisions>1</divisions><transpose><diatonic>-1</diatonic>"
              "<chromatic>-2</chromatic></transpose></attributes>" +
                  n("D4", 1) + n("F#4", 1) +
                  "</measure><measure number=\"2\"><attributes><transpose><chromatic>-2</chromatic>"
                  "<octave-change>-1</octave-change></transpose></attributes>" +
                  n("D4", 1) + "</measure>",
              list));
    ASSERT_EQ(r.status, read_status::read);
    // Sounding pitch is the written one plus the transposition in force: D4 is 62 - 2 = 60 and F#4
    // is 66 - 2 = 64. In measure 2 the octave change adds -12, so D4 is 62 - 14 = 48.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 1, 60}, {1, 1, 64}, {2, 1, 48}}));
    const part_info& part = r.score.parts[0];
    EXPECT_EQ(part.name, "Clarinet in B\xE2\x99\xAD");
    EXPECT_EQ(part.instrument, "Clarinet");
    // The part keeps the transposition it starts with; the change in measure 2 is seen only on the
    // notes it applies to.
    EXPECT_EQ(part.transpose_chromatic, -2);
    EXPECT_EQ(part.transpose_octave, 0);
    EXPECT_FALSE(part.unpitched);
    // Each note as written, and the transposition when it stands: steps and
    // semitones, octaves in both; semitones alone have no steps.
    struct written {
        char letter;
        int alter, steps, semitones;
        bool operator==(const written&) const = default;
    };
    // Built from each note's own fields, because a transposition can change in mid-part and the
    // part's fields hold just one.
    std::vector<written> notes;
    for (const note& x : r.score.notes)
        notes.push_back({x.letter, x.alter, x.transpose_steps, x.transpose_semitones});
    // Letters and alters stay as written, so the first note is a D although it sounds as C. The
    // last has -2 - 12 = -14 semitones, and `no_steps` marks that no step count was given, which
    // is not the same as a count of 0.
    EXPECT_EQ(notes,
              (std::vector<written>{{'D', 0, -1, -2}, {'F', 1, -1, -2}, {'D', 0, no_steps, -14}}));
}

TEST(PartwiseReader, ANoteKeepsItsLetterAndWholeAlter) {
    // Each pitch here sounds like a note of another spelling, so the letter cannot be worked out
    // from the MIDI number and has to be carried along.
    const read_result r =
        read(score("<measure number=\"1\">" + four_four + n("Cb4", 1) + n("E#4", 1) +
                   "<note><pitch><step>F</step><alter>2</alter><octave>4</octave></pitch>"
                   "<duration>1</duration></note>"
                   "<note><pitch><step>B</step><alter>-0.5</alter><octave>4</octave></pitch>"
                   "<duration>1</duration></note></measure>"));
    ASSERT_EQ(r.status, read_status::read);
    std::vector<std::pair<char, int>> notes;
    for (const note& x : r.score.notes) notes.push_back({x.letter, x.alter});
    // A quarter tone flat is read as the semitone the pitch is rounded to.
    EXPECT_EQ(notes, (std::vector<std::pair<char, int>>{{'C', -1}, {'E', 1}, {'F', 2}, {'B', -1}}));
    // The octave belongs to the written letter: Cb4 is 60 - 1 = 59 although B3 is in the octave
    // below. E#4 is 64 + 1 = 65 and F with alter 2 is 65 + 2 = 67. An alter of -0.5 rounds to -1
    // and not to 0, so B4 goes from 71 to 70, in step with its spelling.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 1, 59}, {1, 1, 65}, {2, 1, 67}, {3, 1, 70}}));
}

TEST(PartwiseReader, UnpitchedNotesAreDrumsByTheirInstrument) {
    const std::string list =
        "<score-part id=\"P1\"><part-name>Drumset</part-name>"
        "<score-instrument id=\"P1-I36\"><instrument-name>Bass "
        "Drum</instrument-name></score-instrument>"
        "<score-instrument "
        "id=\"P1-I39\"><instrument-name>Snare</instrument-name></score-instrument>"
        "<midi-instrument "
        "id=\"P1-I36\"><midi-channel>10</midi-channel><midi-unpitched>36</midi-unpitched></"
        "midi-instrument>"
        "<midi-instrument "
        "id=\"P1-I39\"><midi-channel>10</midi-channel><midi-unpitched>39</midi-unpitched></"
        "midi-instrument>"
        "</score-part>";
    // The display step and octave are where the note is drawn on the staff. With an empty
    // `instrument` the <instrument> element is left out, which is the unmapped case.
    const auto drum = [](const std::string& instrument, const std::string& step) {
        return "<note><unpitched><display-step>" + step +
               "</display-step><display-octave>4"
               "</display-octave></unpitched><duration>1</duration>" +
               (instrument.empty() ? "" : "<instrument id=\"" + instrument + "\"/>") + "</note>";
    };
    const read_result r = read(score("<measure number=\"1\">" + four_four + drum("P1-I36", "F") +
                                         drum("P1-I39", "C") + drum("", "E") + "</measure>",
                                     list));
    ASSERT_EQ(r.status, read_status::read);
    // MIDI's drums count from 0 here, from 1 in midi-unpitched; an unmapped one
    // keeps its place on the staff.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 1, 35}, {1, 1, 38}, {2, 1, 64}}));
    EXPECT_TRUE(r.score.notes[0].unpitched);
    EXPECT_TRUE(r.score.parts[0].unpitched);
    // With several instruments in a part, the first one listed gives the part its instrument name.
    EXPECT_EQ(r.score.parts[0].instrument, "Bass Drum");
}

TEST(PartwiseReader, BarsMetersAndKeysFollowTheMeasures) {
    // Divisions are 2, so a quarter is 2 ticks and an eighth is 1. The measures start at 0, 2, 10,
    // 15, 22, 33 and 36, each where the one before it ends.
    const read_result r = read(score(
        "<measure number=\"0\" implicit=\"yes\"><attributes><divisions>2</divisions>"
        "<key><fifths>-3</fifths><mode>minor</mode></key><time><beats>4</beats><beat-type>4</"
        "beat-type>"
        "</time></attributes>" +
        n("C4", 2) +
        "</measure>"
        "<measure number=\"1\">" +
        n("C4", 8) +
        "</measure>"
        "<measure number=\"2\"><attributes><key><fifths>2</fifths></key><time><beats>3+2</beats>"
        "<beat-type>8</beat-type></time></attributes>" +
        n("C4", 5) +
        "</measure>"
        "<measure "
        "number=\"3\"><attributes><time><beats>2</beats><beat-type>4</beat-type><beats>3</beats>"
        "<beat-type>8</beat-type></time></attributes>" +
        rest(7) +
        "</measure>"
        "<measure number=\"4\"><attributes><time><senza-misura/></time></attributes>" +
        n("C4", 11) + "</measure><measure number=\"4a\">" + n("C4", 3) +
        "</measure>"
        "<measure number=\"5\"><attributes><time><beats>3</beats><beat-type>4</beat-type></time>"
        "</attributes></measure>"));
    ASSERT_EQ(r.status, read_status::read);
    const auto& m = r.score.measures;
    ASSERT_EQ(m.size(), 7u);
    // An implicit first measure of 2 ticks under a 4/4 of 8 is a pickup. It keeps its short
    // length, so measure 1 starts at 2 and not at 8.
    EXPECT_TRUE(m[0].pickup);
    EXPECT_TRUE(m[0].implicit);
    EXPECT_EQ(m[0].length, 2u);
    EXPECT_EQ(m[1].tick, 2u);
    EXPECT_FALSE(m[1].pickup);
    std::vector<std::uint64_t> lengths;
    for (const measure& x : m) lengths.push_back(x.length);
    // Senza misura: as long as the measures' notes; an empty measure: its meter's.
    EXPECT_EQ(lengths, (std::vector<std::uint64_t>{2, 8, 5, 7, 11, 3, 6}));
    // A measure's number is held as text, since numbers such as "4a" are allowed and could not be
    // kept as integers.
    EXPECT_EQ(m[5].number, "4a");
    // Five meters for seven measures: an entry is made where a meter is written, and measures 1
    // and 4a go on under the one before.
    ASSERT_EQ(r.score.times.size(), 5u);
    const auto& t = r.score.times;
    EXPECT_EQ(t[1].tick, 10u);
    // The beats are summed for the numerator, 3 + 2 = 5, while the text keeps the grouping as
    // written.
    EXPECT_EQ(t[1].numerator, 5u);
    EXPECT_EQ(t[1].denominator, 8u);
    EXPECT_EQ(t[1].text, "3+2/8");
    // The two meters are brought to one denominator: 2/4 is 4/8, and with 3/8 that makes 7/8. This
    // matches the 7 ticks of the bar's rest.
    EXPECT_EQ(t[2].numerator, 7u);
    EXPECT_EQ(t[2].denominator, 8u);
    EXPECT_EQ(t[2].text, "2/4+3/8");
    EXPECT_TRUE(t[3].senza_misura);
    // `measure` is an index from 0 into the measures. It equals the printed number here only
    // because this score begins with measure 0.
    EXPECT_EQ(t[3].measure, 4u);
    ASSERT_EQ(r.score.keys.size(), 2u);
    EXPECT_EQ(r.score.keys[0].fifths, -3);
    EXPECT_EQ(r.score.keys[0].mode, "minor");
    EXPECT_EQ(r.score.keys[1].tick, 10u);
    EXPECT_EQ(r.score.keys[1].fifths, 2);
    // A key written without a mode has an empty one; "minor" from the key before is not carried
    // over.
    EXPECT_EQ(r.score.keys[1].mode, "");
}

TEST(PartwiseReader, VersesComeByTheirNumbers) {
    // Every note lasts one tick, so a lyric's tick tells which of the three notes it is sung on:
    // 0, 1 or 2.
    const auto sung = [](const std::string& pitch, const std::string& lyrics) {
        return n(pitch, 1, lyrics);
    };
    const read_result r = read(score(
        "<measure number=\"1\">" + four_four +
        sung("C4",
             "<lyric number=\"1\"><syllabic>begin</syllabic><text>Hap</text></lyric>"
             "<lyric number=\"2\"><syllabic>single</syllabic><text>Good</text></lyric>") +
        sung("D4",
             "<lyric number=\"1\"><syllabic>end</syllabic><text>py</text><extend/></lyric>"
             "<lyric number=\"iij\"><text>Three</text></lyric>") +
        sung("E4",
             "<lyric "
             "number=\"1\"><text>to</text><elision>\xE2\x80\xBF</elision><text>a</text></lyric>"
             "<lyric number=\"chorus\"><text>La</text></lyric>") +
        "</measure>"));
    ASSERT_EQ(r.status, read_status::read);
    const auto& l = r.score.lyrics;
    // Lyrics come by tick and, on one note, by verse: two on C4, two on D4 and two on E4. The
    // indexes below rely on that order.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].text, "Hap");
    EXPECT_EQ(l[0].syllabic, syllabic::begin);
    EXPECT_EQ(l[1].verse, 2u);
    EXPECT_EQ(l[2].tick, 1u);
    EXPECT_EQ(l[2].syllabic, syllabic::end);
    EXPECT_TRUE(l[2].extend);
    EXPECT_EQ(l[3].verse, 3u);  // "iij", as old editions number it
    // The elision in the file is an undertie character, and it is read as a plain space between
    // the two texts.
    EXPECT_EQ(l[4].text, "to a");
    // The highest numbered verse is 3, so "chorus" becomes 4.
    EXPECT_EQ(l[5].verse, 4u);  // a verse with a name follows those with numbers
    EXPECT_EQ(l[5].text, "La");
}

TEST(PartwiseReader, ElidedSyllablesJoinByTheFirstAndGoOnByTheLast) {
    // The first syllable tells whether a word was already under way before this note, and the last
    // whether one goes on after it. "end" with "begin" does both, so it is a middle; "begin" with
    // "end" does neither, so it stands as a single, just like two whole words.
    struct case_ {
        const char* first;
        const char* last;
        syllabic read;
    } cases[] = {
        {"single", "begin", syllabic::begin},  // "o ver-"
        {"end", "single", syllabic::end},     {"end", "begin", syllabic::middle},
        {"begin", "end", syllabic::single},   {"single", "single", syllabic::single},
    };
    for (const case_& c : cases) {
        const read_result r =
            read(score("<measure number=\"1\">" + four_four +
                       n("C4", 4,
                         std::string("<lyric><syllabic>") + c.first +
                             "</syllabic><text>o</text><elision>\xE2\x80\xBF</elision><syllabic>" +
                             c.last + "</syllabic><text>ver</text></lyric>") +
                       "</measure>"));
        // Two syllables on one note make a single lyric. This has to be an ASSERT, as the next
        // lines read element 0.
        ASSERT_EQ(r.score.lyrics.size(), 1u);
        EXPECT_EQ(r.score.lyrics[0].text, "o ver");
        EXPECT_EQ(r.score.lyrics[0].syllabic, c.read) << c.first << " + " << c.last;
    }
}

TEST(PartwiseReader, RepeatsEndingsTemposAndWordsStandWhereWritten) {
    // Four bars of 4 ticks, starting at 0, 4, 8 and 12. A direction has no duration and stands at
    // the position reached when it is written, so its place among the notes gives its tick.
    const read_result r = read(score(
        "<measure number=\"1\">" + four_four +
        "<direction><direction-type><rehearsal>A</rehearsal></direction-type></direction>"
        "<direction><direction-type><metronome><beat-unit>quarter</beat-unit><beat-unit-dot/>"
        "<per-minute>60</per-minute></metronome></direction-type></direction>" +
        n("C4", 4) +
        "</measure><measure number=\"2\"><barline location=\"left\"><repeat direction=\"forward\"/>"
        "</barline>" +
        n("C4", 2) +
        "<direction><direction-type><words>rit.</words></direction-type><sound "
        "tempo=\"80\"/></direction>" +
        n("C4", 2) +
        "</measure>"
        "<measure number=\"3\"><barline location=\"left\"><ending number=\"1\" "
        "type=\"start\"/></barline>" +
        n("C4", 4) +
        "<barline location=\"right\"><ending number=\"1\" type=\"stop\"/>"
        "<repeat direction=\"backward\" times=\"3\"/></barline></measure>"
        "<measure number=\"4\"><barline location=\"left\"><ending number=\"2, 3\" "
        "type=\"start\"/></barline>" +
        n("C4", 4) +
        "<direction><direction-type><words>D.C. al Fine</words></direction-type>"
        "<sound dacapo=\"yes\"/></direction><barline><ending number=\"2, 3\" type=\"discontinue\"/>"
        "</barline></measure>"));
    ASSERT_EQ(r.status, read_status::read);
    ASSERT_EQ(r.score.tempos.size(), 2u);
    EXPECT_EQ(r.score.tempos[0].tick, 0u);
    // The metronome mark counts dotted quarters: 60 of them a minute are 60 * 1.5 = 90 quarters.
    EXPECT_DOUBLE_EQ(r.score.tempos[0].quarters_per_minute, 90);
    // Two ticks into measure 2, 4 + 2 = 6. The words "rit." in the same direction share that tick
    // but go to the marks.
    EXPECT_EQ(r.score.tempos[1].tick, 6u);
    EXPECT_DOUBLE_EQ(r.score.tempos[1].quarters_per_minute, 80);
    // One rehearsal letter and two texts. The metronome gives a tempo and no mark of its own.
    ASSERT_EQ(r.score.marks.size(), 3u);
    EXPECT_EQ(r.score.marks[0].kind, mark_kind::rehearsal);
    EXPECT_EQ(r.score.marks[1].text, "rit.");
    EXPECT_EQ(r.score.marks[1].tick, 6u);
    EXPECT_EQ(r.score.marks[2].text, "D.C. al Fine");
    // Written after the last note, so it stands at the end of the bar, 12 + 4 = 16, which is also
    // the end of the score.
    EXPECT_EQ(r.score.marks[2].tick, 16u);
    ASSERT_EQ(r.score.repeats.size(), 2u);
    EXPECT_TRUE(r.score.repeats[0].forward);
    // A forward repeat stands at the left edge of measure 2 and a backward one at the right edge
    // of measure 3, so the repeated stretch is ticks 4 to 12.
    EXPECT_EQ(r.score.repeats[0].tick, 4u);
    EXPECT_FALSE(r.score.repeats[1].forward);
    EXPECT_EQ(r.score.repeats[1].tick, 12u);
    EXPECT_EQ(r.score.repeats[1].times, 3u);
    // Starts and ends are separate entries, two for each bracket; nothing here joins them, so a
    // user of the list pairs them itself.
    ASSERT_EQ(r.score.endings.size(), 4u);
    EXPECT_EQ(r.score.endings[0].tick, 8u);
    EXPECT_EQ(r.score.endings[1].type, ending_type::stop);
    EXPECT_EQ(r.score.endings[1].tick, 12u);
    // The numbers stay the text that was written, even where one bracket covers several passes.
    EXPECT_EQ(r.score.endings[2].numbers, "2, 3");
    // The index counts from 0, so 3 is the measure numbered 4.
    EXPECT_EQ(r.score.endings[2].measure, 3u);
    EXPECT_EQ(r.score.endings[3].type, ending_type::discontinue);
    EXPECT_EQ(r.score.endings[3].tick, 16u);
}

TEST(PartwiseReader, MetronomeMarksGiveQuartersAMinute) {
    struct case_ {
        const char* name;
        std::string mark;
        double quarters;
    };
    // Each dot adds half of what the last one added: one makes 1.5, two 1.75 and three 1.875. So
    // 60 * 1.75 = 105 for the quarter, 40 * 2 * 1.75 = 140 for the half, and 64 * 0.5 * 1.875 = 60
    // for the eighth. Counting only the first dot would give 90, 120 and 48.
    const case_ cases[] = {
        {"a quarter", "<beat-unit>quarter</beat-unit><per-minute>60</per-minute>", 60},
        {"a double-dotted quarter",
         "<beat-unit>quarter</beat-unit><beat-unit-dot/><beat-unit-dot/>"
         "<per-minute>60</per-minute>",
         105},
        {"a double-dotted half",
         "<beat-unit>half</beat-unit><beat-unit-dot/><beat-unit-dot/><per-minute>40</per-minute>",
         140},
        {"a triple-dotted eighth",
         "<beat-unit>eighth</beat-unit><beat-unit-dot/><beat-unit-dot/><beat-unit-dot/>"
         "<per-minute>64</per-minute>",
         60},
    };
    for (const case_& c : cases) {
        const read_result r = read(score(
            "<measure number=\"1\">" + four_four + "<direction><direction-type><metronome>" +
            c.mark + "</metronome></direction-type></direction>" + n("C4", 4) + "</measure>"));
        ASSERT_EQ(r.score.tempos.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(r.score.tempos[0].quarters_per_minute, c.quarters) << c.name;
    }
}

// An ending's bar line without a location is the measure's right one; an
// ending of a type the format does not have is no ending.
TEST(PartwiseReader, EndingsStandAtTheirBarLines) {
    // An empty location leaves the attribute out altogether, which is not the same input as an
    // empty attribute.
    const auto ending = [](const std::string& location, const std::string& type) {
        return "<barline" + (location.empty() ? "" : " location=\"" + location + "\"") +
               "><ending number=\"1\" type=\"" + type + "\"/></barline>";
    };
    struct case_ {
        const char* name;
        std::string barline;
        // How many endings are expected, 0 or 1. When it is 0 the tick is not looked at.
        std::size_t endings;
        std::uint64_t tick;
    };
    // The bar line is written at the front of measure 2, which runs from tick 4 to 8, so a result
    // of 8 cannot come from the place in the file. A discontinue on the left still goes to 8: an
    // ending closes at the end of its measure, as closing at 4 would leave it no length.
    const case_ cases[] = {
        {"a start on the left", ending("left", "start"), 1, 4},
        {"a start without a location", ending("", "start"), 1, 8},
        {"a stop on the right", ending("right", "stop"), 1, 8},
        {"a stop without a location", ending("", "stop"), 1, 8},
        {"a discontinue on the left", ending("left", "discontinue"), 1, 8},
        {"no type", "<barline><ending number=\"1\"/></barline>", 0, 0},
        {"a type of its own", ending("left", "begin"), 0, 0},
    };
    for (const case_& c : cases) {
        const read_result r =
            read(score("<measure number=\"1\">" + four_four + n("C4", 4) +
                       "</measure><measure number=\"2\">" + c.barline + n("D4", 4) + "</measure>"));
        ASSERT_EQ(r.score.endings.size(), c.endings) << c.name;
        // Without an ending there is no element 0 to read.
        if (c.endings > 0) {
            EXPECT_EQ(r.score.endings[0].tick, c.tick) << c.name;
            EXPECT_EQ(r.score.endings[0].measure, 1u) << c.name;
        }
    }
}

// A part that fills a bar short does not shift the others: each bar is as
// long as its longest part. Meter and tempo given by every part come once.
TEST(PartwiseReader, SeveralPartsShareTheBars) {
    const std::string list =
        "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
        "<score-part id=\"P2\"><part-name>Cello</part-name></score-part>";
    // The tempo is a <sound> directly in the measure, not inside a <direction>; both places are
    // read.
    const std::string head =
        "<attributes><divisions>1</divisions><time><beats>2</beats>"
        "<beat-type>4</beat-type></time></attributes><sound tempo=\"100\"/>";
    const read_result r = read(score("<part id=\"P1\"><measure number=\"1\">" + head + n("C5", 2) +
                                         "</measure><measure number=\"2\">" + n("D5", 2) +
                                         "</measure></part><part id=\"P2\"><measure number=\"1\">" +
                                         head + n("C3", 1) + "</measure><measure number=\"2\">" +
                                         n("D3", 2) + "</measure></part>",
                                     list));
    ASSERT_EQ(r.status, read_status::read);
    // The cello fills only 1 of the 2 ticks of bar 1, and its D3 still starts at 2 together with
    // the flute's D5. Adding up each part's own durations would put it at 1. Notes at the same
    // tick follow the order of the parts, not of pitch.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 2, 72}, {0, 1, 48}, {2, 2, 74}, {2, 2, 50}}));
    EXPECT_EQ(r.score.parts[1].name, "Cello");
    // Both parts write the same meter and tempo at tick 0, and one entry of each remains.
    EXPECT_EQ(r.score.times.size(), 1u);
    EXPECT_EQ(r.score.tempos.size(), 1u);
}

// What breaks the format's rules: a warning naming the part and the measure,
// and what was read before it.
TEST(PartwiseReader, RuleBreaksWarnAndKeepWhatWasRead) {
    struct rule_case {
        const char* name;
        std::string second_measure;
        // Counts measure 1's C4 as well, so 1 means that nothing of measure 2 was kept.
        std::size_t notes;
        const char* warning;
    };
    // The counts show two ways of going on. After a note without a pitch, or a duration that is
    // negative or too long, later times would be guesswork, so the part ends there and the notes
    // behind it are missing. A backup that goes too far, a bad step or unusable divisions leave
    // the times known, so reading continues: D4 and E4 around the backup are both kept, making 3.
    const std::vector<rule_case> cases = {
        {"no pitch", "<note><duration>1</duration></note>" + n("D4", 1), 1,
         "part P1 (Piano), measure 2: a note without pitch, unpitched or rest"},
        {"negative duration", n("D4", 1) + n("E4", -1) + n("F4", 1), 2,
         "part P1 (Piano), measure 2: a negative duration"},
        {"huge duration",
         n("D4", 1) + n("E4", 1) + "<note><rest/><duration>99999999999999999999</duration></note>",
         3, "measure 2: a duration too long to count"},
        {"duration past the ticks",
         n("D4", 1) + "<note><rest/><duration>1099511627777</duration></note>" + n("E4", 1), 2,
         "measure 2: a duration too long to count"},
        {"backup before the start",
         n("D4", 1) + "<backup><duration>3</duration></backup>" + n("E4", 1), 3,
         "measure 2: a backup goes before the measure's start"},
        {"divisions beyond",
         "<attributes><divisions>4294967296</divisions></attributes>" + n("D4", 1), 2,
         "measure 2: divisions of \"4294967296\" are not a whole number"},
        {"pitch beyond MIDI",
         n("D4", 1) + "<note><pitch><step>B</step><octave>10</octave></pitch>"
                      "<duration>1</duration></note>",
         2, "measure 2: a note beyond MIDI's notes"},
        {"step not a letter of the scale",
         n("D4", 1) + "<note><pitch><step>H</step><octave>4</octave></pitch>"
                      "<duration>1</duration></note>",
         2, "measure 2: a step that is not A to G: the note is left out"},
        {"octave too high",
         "<note><pitch><step>C</step><octave>100</octave></pitch><duration>1</duration></note>", 1,
         "measure 2: an octave that is not -1 to 10: the note is left out"},
        {"octave not a number",
         "<note><pitch><step>C</step><octave>x</octave></pitch><duration>1</duration></note>", 1,
         "measure 2: an octave that is not a number: the note is left out"},
        {"no octave", "<note><pitch><step>C</step></pitch><duration>1</duration></note>", 1,
         "measure 2: a pitch without a step or an octave: the note is left out"},
    };
    // Measure 1 is sound in every case, which shows that a break in measure 2 does not cost what
    // came before it.
    for (const rule_case& c : cases) {
        SCOPED_TRACE(c.name);
        const read_result r =
            read(score("<measure number=\"1\">" + four_four + n("C4", 4) +
                       "</measure><measure number=\"2\">" + c.second_measure + "</measure>"));
        EXPECT_EQ(r.status, read_status::warnings);
        EXPECT_EQ(r.score.notes.size(), c.notes);
        ASSERT_FALSE(r.warnings.empty());
        // Looks for part of the first warning only, so a case may leave out the front of the
        // message or its end, and further warnings do not fail it.
        EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
    }
}

// A time signature, key or tempo that cannot be read is left out, and the
// warning says what is wrong with it; keys of 8 to 11 sharps or flats are
// read (as their enharmonic keys, later on).
TEST(PartwiseReader, SignaturesAndTemposThatCannotBeReadAreLeftOutAndSaid) {
    // Placed in measure 2, so that the 4/4 of measure 1 is there to be told apart from it.
    struct mark_case {
        std::string element;  // in measure 2
        const char* warning;  // after "part P1 (Piano), measure 2: "; empty where it is read
    };
    // Takes text and not numbers, so that values such as "3+0", "x" and "-3" can be written.
    const auto time = [](const std::string& beats, const std::string& type) {
        return "<attributes><time><beats>" + beats + "</beats><beat-type>" + type +
               "</beat-type></time></attributes>";
    };
    const auto key = [](const std::string& fifths) {
        return "<attributes><key><fifths>" + fifths + "</fifths></key></attributes>";
    };
    const auto tempo = [](const std::string& value) {
        return "<direction><sound tempo=\"" + value + "\"/></direction>";
    };
    // Values on both sides of the limits are here: 1000 beats are read and 1001 are not, and keys
    // of 11 are read where 12 are not. Two meters can each be within the limits and still fail as
    // a sum: 1000/1023 + 1000/1021 needs a denominator of 1023 * 1021 = 1044483. The least 64-bit
    // number is tried as a key because its count of flats does not fit a signed 64-bit integer, so
    // plain negation would overflow.
    const std::vector<mark_case> cases = {
        {time("0", "4"), "a time signature of 0 beats: it is left out"},
        {time("-3", "4"), "a time signature of -3 beats: it is left out"},
        {time("3+0", "8"), "a time signature of 0 beats: it is left out"},
        {time("1001", "4"), "a time signature of over 1000 beats: it is left out"},
        {time("x", "4"), "a time signature whose beats are not whole numbers: it is left out"},
        {time("4", "0"), "a time signature of beat type 0: it is left out"},
        {time("4", "2147483648"), "a time signature of beat type over 1024: it is left out"},
        {time("4", "y"), "a time signature whose beat type is not a whole number: it is left out"},
        {"<attributes><time><beats>4</beats></time></attributes>",
         "a time signature without a beat type: it is left out"},
        {time("1000", "1024"), ""},
        {"<attributes><time><beats>1000</beats><beat-type>1023</beat-type><beats>1000</beats>"
         "<beat-type>1021</beat-type></time></attributes>",
         "a time signature too long to count: it is left out"},
        {key("99"), "a key of 99 sharps, beyond 11: it is left out"},
        {key("-12"), "a key of 12 flats, beyond 11: it is left out"},
        {key("-9223372036854775808"),
         "a key of 9223372036854775808 flats, beyond 11: it is left out"},
        {key("two"), "a key whose fifths are not a whole number: it is left out"},
        {"<attributes><key><key-step>F</key-step><key-alter>1</key-alter><key-step>C</key-step>"
         "<key-alter>1</key-alter><key-step>B</key-step><key-alter>-1</key-alter></key>"
         "</attributes>",
         "a key of its own steps, which no signature of sharps or flats writes: it is left out"},
        {key("11"), ""},
        {key("-11"), ""},
        {tempo("60.5"), ""},
        {tempo("0"), "a tempo of 0: it is left out"},
        {tempo("-60"), "a tempo below 0: it is left out"},
        {tempo("100001"), "a tempo of over 100000 quarter notes a minute: it is left out"},
        {tempo("fast"), "a tempo that is not a number: it is left out"},
        {"<direction><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>0"
         "</per-minute></metronome></direction-type></direction>",
         "a tempo of 0: it is left out"},
    };
    for (const mark_case& c : cases) {
        SCOPED_TRACE(c.element);
        const read_result r =
            read(score("<measure number=\"1\">" + four_four + n("C4", 4) +
                       "</measure><measure number=\"2\">" + c.element + n("D4", 4) + "</measure>"));
        // Both notes are there in each case: a mark that is left out does not stop the reading of
        // its measure.
        EXPECT_EQ(r.score.notes.size(), 2u);
        const bool read_all = std::string(c.warning).empty();
        EXPECT_EQ(r.status, read_all ? read_status::read : read_status::warnings);
        // The three lists are added up because a case may bring a meter, a key or a tempo, and one
        // sum serves them all.
        const std::size_t marks =
            r.score.times.size() + r.score.keys.size() + r.score.tempos.size();
        if (read_all) {
            EXPECT_TRUE(r.warnings.empty());
            EXPECT_EQ(marks, 2u);  // measure 1's meter and this
        } else {
            // Exactly one warning, compared as a whole, so that a bad mark is neither reported
            // twice nor followed by complaints that come from leaving it out.
            ASSERT_EQ(r.warnings.size(), 1u);
            EXPECT_EQ(r.warnings[0], std::string("part P1 (Piano), measure 2: ") + c.warning);
            EXPECT_EQ(marks, 1u);
        }
    }
}

TEST(PartwiseReader, AnUnknownPartIsLeftOutWithAWarning) {
    // The default list holds only P1. P9 has a sound measure and is still dropped, as its place in
    // the list of parts is what a note's `part` would refer to.
    const read_result r =
        read(score("<part id=\"P1\"><measure number=\"1\">" + four_four + n("C4", 4) +
                   "</measure></part><part id=\"P9\"><measure number=\"1\">" + four_four +
                   n("D4", 4) + "</measure></part>"));
    EXPECT_EQ(r.status, read_status::warnings);
    EXPECT_EQ(r.score.notes.size(), 1u);
    ASSERT_EQ(r.warnings.size(), 1u);
    // No name and no measure in the message: the name would come from the list, and the measures
    // are not gone into.
    EXPECT_EQ(r.warnings[0], "part P9 is not in the part list: it is left out");
}

// Every text the score brings is held as shown text, and so is said in
// the warnings; the parts are matched by their ids as written, and a name
// in another script is kept.
TEST(PartwiseReader, EveryTextIsHeldAsShownText) {
    using test::hostile_shown;
    using test::hostile_xml;
    // The flat sign is an ordinary character beyond ASCII. It must come through as it is, which
    // shows that the cleaning of texts does not simply drop what is not ASCII.
    const std::string trumpet = "B\xE2\x99\xAD Trumpet";
    const std::string list =
        "<score-part id=\"P1\"><part-name>" + trumpet +
        "</part-name><score-instrument id=\"I1\"><instrument-name>" + hostile_xml +
        "</instrument-name></score-instrument></score-part><score-part id=\"" + hostile_xml +
        "\"><part-name>" + hostile_xml + "</part-name></score-part>";
    // Puts the same text in each place of the part that holds text, and in the divisions, where it
    // cannot be a number and so ends up quoted in a warning.
    const std::string first =
        "<part id=\"P1\"><measure number=\"" + hostile_xml + "\"><attributes><divisions>" +
        hostile_xml + "</divisions><key><fifths>0</fifths><mode>" + hostile_xml +
        "</mode></key></attributes><direction><direction-type><words>" + hostile_xml +
        "</words><rehearsal>" + hostile_xml +
        "</rehearsal></direction-type></direction><barline location=\"left\"><ending number=\"" +
        hostile_xml + "\" type=\"start\"/></barline>" +
        n("C4", 4, "<lyric><text>" + hostile_xml + "</text></lyric>") + "</measure></part>";
    // The first of these ids equals the one in the list. The other has an "x" added and matches
    // nothing, so its part is left out and its id is shown in the warning.
    const std::string second = "<part id=\"" + hostile_xml + "\"><measure number=\"1\">" +
                               n("D4", 4) + "</measure></part><part id=\"" + hostile_xml +
                               "x\"><measure number=\"1\">" + n("E4", 4) + "</measure></part>";
    // Written out in full because the title stands before the part list, where `score` has no room
    // for it.
    const read_result r = read(
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><work>"
        "<work-title>" +
        hostile_xml + "</work-title></work><part-list>" + list + "</part-list>" + first + second +
        "</score-partwise>");
    const score_description& s = r.score;
    EXPECT_EQ(s.title, hostile_shown);
    ASSERT_EQ(s.parts.size(), 2u);
    EXPECT_EQ(s.parts[0].name, trumpet);
    EXPECT_EQ(s.parts[0].instrument, hostile_shown);
    EXPECT_EQ(s.parts[1].id, hostile_shown);
    EXPECT_EQ(s.parts[1].name, hostile_shown);
    // D4 was found for this part, so the ids were compared as written even though the one kept in
    // the description is the shown form.
    EXPECT_EQ(s.parts[1].notes, 1u);
    ASSERT_EQ(s.measures.size(), 1u);
    // Both parts have a first measure, and the number comes from the first part; the second calls
    // its own "1".
    EXPECT_EQ(s.measures[0].number, hostile_shown);
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys[0].mode, hostile_shown);
    ASSERT_EQ(s.marks.size(), 2u);
    EXPECT_EQ(s.marks[0].text, hostile_shown);
    EXPECT_EQ(s.marks[1].text, hostile_shown);
    ASSERT_EQ(s.endings.size(), 1u);
    EXPECT_EQ(s.endings[0].numbers, hostile_shown);
    ASSERT_EQ(s.lyrics.size(), 1u);
    EXPECT_EQ(s.lyrics[0].text, hostile_shown);
    // The whole list is compared, so any further warning would fail the test. The message takes
    // its upper limit from `max_divisions` and so follows a change of that constant.
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{
                  "part P1 (" + trumpet + "), measure " + hostile_shown + ": divisions of \"" +
                      hostile_shown + "\" are not a whole number from 1 to " +
                      std::to_string(max_divisions) + ": the previous ones are kept",
                  "part " + hostile_shown + "x is not in the part list: it is left out"}));
}

// Divisions whose common multiple is beyond what is held: durations are
// rounded to a division of their own, and the reading says so.
TEST(PartwiseReader, DivisionsWithoutACommonMultipleInReachAreRounded) {
    // 2147483647 is a prime and larger than the other number, so the two share no factor and their
    // least common multiple is their product, about 4.6 * 10^18. Each measure holds one note of
    // exactly one quarter.
    const read_result r = read(
        score("<measure number=\"1\"><attributes><divisions>2147483647</divisions></attributes>" +
              n("C4", 2147483647) +
              "</measure><measure number=\"2\"><attributes><divisions>2147483629"
              "</divisions></attributes>" +
              n("D4", 2147483629) + "</measure>"));
    ASSERT_EQ(r.status, read_status::read);
    EXPECT_EQ(r.score.exact_division, 7560u);
    // Each note is one quarter in its own divisions and so becomes 7560 ticks. Being whole
    // quarters, these two lose nothing by the rounding.
    EXPECT_EQ(onsets(r.score), (std::vector<seen>{{0, 7560, 60}, {7560, 7560, 62}}));
    // One notice for the whole score, although the divisions change in the middle of it.
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_NE(r.notices[0].find("rounded"), std::string::npos);
}

}  // namespace
}  // namespace vemra::musicxml
