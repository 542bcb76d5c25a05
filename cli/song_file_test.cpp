// A song file is read in proportion to what it is: its first bytes tell the
// format, any other file is refused on them, and a song is read up to a cap.
#include "cli/song_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "cli/vemra_midi.hpp"
#include "io/memory_stream.hpp"

namespace vemra::cli {
namespace {

// Endless bytes, as /dev/zero gives, after a start; counts what is read.
class endless_source final : public byte_source {
  public:
    explicit endless_source(std::string start, char fill = 0, std::size_t size = 0)
        : start_(std::move(start)), fill_(fill), size_(size) {}
    long read(char* buffer, std::size_t capacity) override {
        capacity = std::min<std::size_t>(capacity, 1 << 16);
        std::memset(buffer, fill_, capacity);
        const std::size_t from_start =
            std::min(capacity, start_.size() - std::min(read_, start_.size()));
        std::memcpy(buffer, start_.data() + read_, from_start);
        read_ += capacity;
        return static_cast<long>(capacity);
    }
    // A sparse file's size, where given.
    std::size_t size_hint() const override { return size_ > read_ ? size_ - read_ : 0; }
    std::size_t read_ = 0;

  private:
    std::string start_;
    char fill_;
    std::size_t size_;
};

TEST(SongFile, TheFormatIsToldByTheFirstBytes) {
    struct format_case {
        std::string start;
        bool whole;
        std::optional<song_format> format;
    };
    const format_case cases[] = {
        {"", true, song_format::empty},
        {"MThd\0\0\0\6", false, song_format::midi},
        {"RIFF", true, song_format::midi},  // its own reader says what is wrong
        {std::string("RIFF\4\0\0\0RMID", 12), false, song_format::midi},
        {std::string("RIFF\4\0\0\0WAVEfmt ", 16), false, song_format::neither},
        {"PK\3\4", false, song_format::musicxml},
        {"\xEF\xBB\xBF  \n<?xml", false, song_format::musicxml},
        {"\xFF\xFE<\0", false, song_format::musicxml},
        {std::string(5000, ' '), false, std::nullopt},  // a '<' may follow
        {"\xEF\xBB\xBF    ", false, std::nullopt},
        {"MTh", false, std::nullopt},
        {"MTh", true, song_format::neither},
        {std::string(5000, ' '), true, song_format::neither},
        {std::string(5000, '\0'), false, song_format::neither},
        {"ID3\3", false, song_format::neither},
    };
    for (const format_case& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.start.data());
        EXPECT_EQ(format_of({bytes, c.start.size()}, c.whole), c.format) << c.start.size();
    }
}

TEST(SongFile, AnyOtherFileIsRefusedOnItsFirstBytesHoweverLong) {
    endless_source zeros("");
    const song_file zero = read_song(zeros);
    EXPECT_EQ(zero.format, song_format::neither);
    EXPECT_LE(zeros.read_, std::size_t{1} << 16);
    // A sparse file of 8 GiB that tells its size.
    endless_source sparse("", 0, std::size_t{8} << 30);
    EXPECT_EQ(read_song(sparse).format, song_format::neither);
    EXPECT_LE(sparse.read_, std::size_t{1} << 16);
}

TEST(SongFile, ASongIsReadWholeUpToTheCap) {
    const std::string midi = "MThd" + std::string(300000, 'x');
    string_source pipe(midi, 1000);
    const song_file song = read_song(pipe);
    EXPECT_EQ(song.format, song_format::midi);
    EXPECT_EQ(std::string(song.bytes.bytes().begin(), song.bytes.bytes().end()), midi);
    string_source exact(midi, 777);
    EXPECT_EQ(read_song(exact, midi.size()).bytes.size(), midi.size());
    // Endless, or past the cap: refused when the cap is passed, or at once
    // where the size is told.
    for (const std::string start : {"MThd", "<score-partwise>", "   "}) {
        endless_source endless(start, start == "   " ? ' ' : 'x');
        EXPECT_THROW(read_song(endless, 1 << 20), input_too_large) << start;
        EXPECT_LE(endless.read_, (std::size_t{1} << 20) + (1 << 16)) << start;
    }
    endless_source sized("MThd", 'x', std::size_t{8} << 30);
    EXPECT_THROW(read_song(sized), input_too_large);
    EXPECT_LE(sized.read_, std::size_t{1} << 16);
    string_source one_more(midi, 1000, 0, true);
    EXPECT_THROW(read_song(one_more, midi.size() - 1), input_too_large);
}

// The program on what is no song: refused at once, with status 2, or for
// --textconv in its text with status 0; an empty file says so by any name.
TEST(SongFile, TheProgramRefusesWhatIsNoSongAtOnce) {
    struct refusal_case {
        std::string start;
        std::size_t told_size;
        std::string name;
        std::string message;
    };
    const std::string big =
        "the file is larger than 256 MiB, more than a song file holds: it is "
        "not read";
    const refusal_case cases[] = {
        {"", 0, "/dev/zero", "not a MIDI file (no MThd header) at byte offset 0"},
        {"", std::size_t{8} << 30, "big.mid", "not a MIDI file (no MThd header) at byte offset 0"},
        {"MThd", std::size_t{8} << 30, "big.mid", big},
        {std::string("RIFF\xFF\xFF\xFF\xFFWAVE", 12), 0, "a.wav",
         "not a MIDI file (a RIFF file, but not of form RMID) at byte offset 8"},
        {"<score-partwise>", std::size_t{1} << 40, "big.musicxml", big},
    };
    memory_files files;
    for (const char* name : {"a.musicxml", "a.mxl", "a.xml", "a.mid"}) files.files[name] = "";
    for (const bool textconv : {false, true}) {
        for (const refusal_case& c : cases) {
            endless_source in(c.start, c.start.empty() ? 0 : 'x', c.told_size);
            string_sink out, err;
            const std::vector<std::string> args = textconv
                                                      ? std::vector<std::string>{"--textconv", "-"}
                                                      : std::vector<std::string>{"--score", "-"};
            const int status = run(args, files, in, out, err);
            EXPECT_EQ(status, textconv ? 0 : 2) << c.name;
            EXPECT_EQ(
                textconv ? out.text : err.text,
                "vemra-midi: " + std::string(textconv ? "" : "standard input: ") + c.message + "\n")
                << c.name;
            EXPECT_LE(in.read_, std::size_t{1} << 16) << c.name;
        }
        for (const auto& [name, bytes] : files.files) {
            string_source none("");
            string_sink out, err;
            const int status =
                run(std::vector<std::string>{textconv ? "--textconv" : "--list", name}, files, none,
                    out, err);
            EXPECT_EQ(status, textconv ? 0 : 2) << name;
            EXPECT_EQ(textconv ? out.text : err.text,
                      "vemra-midi: " + (textconv ? std::string() : name + ": ") + "empty file\n")
                << name;
        }
    }
}

}  // namespace
}  // namespace vemra::cli
