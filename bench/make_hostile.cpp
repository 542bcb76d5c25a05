// Writes hostile song files for bench/hostile, each small and each made to
// hurt a reader: far-apart notes, texts that would drive a terminal, a zip
// of millions of empty elements, floods of lyrics, keys and verses. With
// --check FILE it counts the bytes of FILE no terminal should be sent.
//
// Usage: vemra-hostile-gen DIR         writes the files into DIR
//        vemra-hostile-gen --check FILE  prints the count of bad bytes
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "bench/smf_bytes.hpp"

namespace {

using vemra::bench::bytes;
using vemra::bench::put_be;
using vemra::bench::put_header;
using vemra::bench::put_track;
using vemra::bench::put_varlen;

// What a terminal must never see from a file: an OSC that sets the window
// title, a clear of the screen, a C1 CSI (raw and as UTF-8), a right-to-left
// override, broken UTF-8 and a line break.
const std::string nasty =
    "\x1b]0;owned\x07\x1b[2J\x9b"
    "2J\xc2\x9b"
    "2J\xe2\x80\xae"
    "evil\xc3\x28\n. . forged";
// The same as XML text: the line break as a character reference, the
// controls XML 1.0 forbids left out (pugixml takes them, but no editor
// writes them); the C1 and the override as UTF-8.
const std::string nasty_xml =
    "\xc2\x9b"
    "2J\xe2\x80\xae"
    "evil&#10;. . forged\xe2\x81\xa6x";

void put_meta(bytes& track, std::uint32_t delta, std::uint8_t type, const std::string& data) {
    put_varlen(track, delta);
    track.push_back(0xFF);
    track.push_back(type);
    put_varlen(track, static_cast<std::uint32_t>(data.size()));
    track.insert(track.end(), data.begin(), data.end());
}

void put_note(bytes& track, std::uint32_t delta, std::uint8_t status, std::uint8_t note,
              std::uint8_t velocity) {
    put_varlen(track, delta);
    track.push_back(status);
    track.push_back(note);
    track.push_back(velocity);
}

bytes one_track(bytes events) {
    bytes file;
    put_header(file, 0, 1);
    put_track(file, std::move(events));
    return file;
}

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool write(const std::string& path, const bytes& file) {
    return vemra::bench::write_file(path.c_str(), file) == 0;
}

// Two notes 2^28 ticks apart: 45 bytes.
bytes far_notes() {
    bytes t;
    put_note(t, 0, 0x90, 60, 64);
    put_note(t, 96, 0x80, 60, 0);
    put_note(t, (1u << 28) - 1, 0x90, 62, 64);
    put_note(t, 96, 0x80, 62, 0);
    return one_track(t);
}

// A note held past tick 2^31: deltas of 2^28 - 1, one after another.
bytes held_far() {
    bytes t;
    put_note(t, 0, 0x90, 60, 64);
    for (int i = 0; i < 9; ++i) put_meta(t, (1u << 28) - 1, 0x01, "on");
    put_note(t, 0, 0x80, 60, 0);
    return one_track(t);
}

// Every text a MIDI file brings, nasty.
bytes controls_midi() {
    bytes t;
    put_meta(t, 0, 0x03, nasty);  // track name
    put_meta(t, 0, 0x04, nasty);  // instrument
    put_meta(t, 0, 0x06, nasty);  // marker
    put_meta(t, 0, 0x01, nasty);  // text
    for (int i = 0; i < 4; ++i) {
        put_meta(t, 0, 0x05, nasty);  // lyric
        put_note(t, 0, 0x90, static_cast<std::uint8_t>(60 + i), 64);
        put_note(t, 96, 0x80, static_cast<std::uint8_t>(60 + i), 0);
    }
    return one_track(t);
}

// A million one-letter lyrics, one a sixteenth: about 5 MB.
bytes lyrics(std::uint32_t count, std::uint32_t step) {
    bytes t;
    put_note(t, 0, 0x90, 60, 64);
    for (std::uint32_t i = 0; i < count; ++i) put_meta(t, i == 0 ? 0 : step, 0x05, "a");
    put_note(t, 96, 0x80, 60, 0);
    return one_track(t);
}

// Key changes, one a quarter, around the circle of fifths.
bytes keys(std::uint32_t count) {
    bytes t;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string key{static_cast<char>(static_cast<int>(i % 13) - 6), 0};
        put_meta(t, i == 0 ? 0 : 96, 0x59, key);
        put_note(t, 0, 0x90, static_cast<std::uint8_t>(60 + i % 12), 64);
        put_note(t, 0, 0x80, static_cast<std::uint8_t>(60 + i % 12), 0);
    }
    return one_track(t);
}

// Notes in running status, on and off, a sixteenth apart: 8 bytes a note.
bytes notes(std::uint32_t count) {
    bytes t;
    t.reserve(count * 8u + 16);
    put_varlen(t, 0);
    t.push_back(0x90);
    t.push_back(60);
    t.push_back(64);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto note = static_cast<std::uint8_t>(48 + i % 37);
        if (i > 0) {
            put_varlen(t, 0);
            t.push_back(note);
            t.push_back(64);
        }
        put_varlen(t, 24);
        t.push_back(note);
        t.push_back(0);
    }
    return one_track(t);
}

// Grace notes: each pair a note of 3 ticks, then a note of 20 four ticks
// after it, an eighth apart in running status: about 12 bytes a pair.
bytes graces(std::uint32_t count) {
    bytes t;
    t.reserve(count * 13u + 16);
    put_varlen(t, 0);
    t.push_back(0x90);
    t.push_back(62);
    t.push_back(64);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto main = static_cast<std::uint8_t>(48 + i % 37);
        const auto grace = static_cast<std::uint8_t>(main + 2);
        if (i > 0) {
            put_varlen(t, 24);
            t.push_back(grace);
            t.push_back(64);
        }
        for (const auto& [delta, note, velocity] :
             {std::tuple<std::uint32_t, std::uint8_t, std::uint8_t>{3, grace, 0},
              {1, main, 64},
              {20, main, 0}}) {
            put_varlen(t, delta);
            t.push_back(note);
            t.push_back(velocity);
        }
    }
    return one_track(t);
}

std::string score(const std::string& part_name, const std::string& part_id,
                  const std::string& measures) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">"
           "<part-list><score-part id=\"" +
           part_id + "\"><part-name>" + part_name +
           "</part-name></score-part></part-list><part id=\"" + part_id + "\">" + measures +
           "</part></score-partwise>\n";
}

std::string note(const std::string& step, int duration, const std::string& inside = "") {
    return "<note><pitch><step>" + step + "</step><octave>4</octave></pitch><duration>" +
           std::to_string(duration) + "</duration>" + inside + "</note>";
}

// Every text a score brings, nasty: the part's name and id, a measure
// number, the divisions, words, a rehearsal mark, an ending, lyrics.
std::string controls_score() {
    const std::string lyric = "<lyric number=\"1\"><text>" + nasty_xml + "</text></lyric>";
    return score(nasty_xml, "P" + nasty_xml,
                 "<measure number=\"1" + nasty_xml + "\"><attributes><divisions>1" + nasty_xml +
                     "</divisions></attributes><attributes><divisions>1</divisions><time><beats>4"
                     "</beats><beat-type>4</beat-type></time></attributes>"
                     "<direction><direction-type><words>" +
                     nasty_xml +
                     "</words></direction-type></direction><direction><direction-type>"
                     "<rehearsal>" +
                     nasty_xml + "</rehearsal></direction-type></direction>" + note("C", 2, lyric) +
                     note("D", 2, lyric) + "<barline location=\"right\"><ending number=\"1" +
                     nasty_xml + "\" type=\"start\">" + nasty_xml +
                     "</ending></barline></measure><measure number=\"2\">" + note("E", 4, lyric) +
                     note("Q", 4) + "</measure>");
}

// A note, then a <forward> of 2^31 - 1 divisions, then a note.
std::string forward_score() {
    return score("Piano", "P1",
                 "<measure number=\"1\"><attributes><divisions>1</divisions></attributes>" +
                     note("C", 4) + "<forward><duration>2147483647</duration></forward>" +
                     note("D", 4) + "</measure>");
}

// `count` verses on one note.
std::string verses_score(std::uint32_t count) {
    std::string lyrics;
    for (std::uint32_t v = 1; v <= count; ++v)
        lyrics += "<lyric number=\"" + std::to_string(v) + "\"><text>a</text></lyric>";
    return score("Voice", "P1",
                 "<measure number=\"1\"><attributes><divisions>1</divisions></attributes>" +
                     note("C", 4, lyrics) + "</measure>");
}

// The CRC-32 and the raw deflate of `data`.
bool deflated(const std::string& data, std::string& out, std::uint32_t& crc) {
    crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, data.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return status == Z_STREAM_END;
}

void put_le(std::string& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zip of deflated entries, each {name, data}.
std::string zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string file, central;
    for (const auto& [name, data] : entries) {
        std::string packed;
        std::uint32_t crc = 0;
        if (!deflated(data, packed, crc)) return {};
        const auto offset = static_cast<std::uint32_t>(file.size());
        auto fields = [&](std::string& out) {
            put_le(out, 20, 2);  // version needed
            put_le(out, 0, 2);   // flags
            put_le(out, 8, 2);   // deflated
            put_le(out, 0, 4);   // time and date
            put_le(out, crc, 4);
            put_le(out, static_cast<std::uint32_t>(packed.size()), 4);
            put_le(out, static_cast<std::uint32_t>(data.size()), 4);
            put_le(out, static_cast<std::uint32_t>(name.size()), 2);
            put_le(out, 0, 2);  // extra
        };
        put_le(file, 0x04034b50, 4);
        fields(file);
        file += name + packed;
        put_le(central, 0x02014b50, 4);
        put_le(central, 20, 2);  // made by
        fields(central);
        put_le(central, 0, 2);  // comment
        put_le(central, 0, 2);  // disk
        put_le(central, 0, 2);  // internal
        put_le(central, 0, 4);  // external
        put_le(central, offset, 4);
        central += name;
    }
    const auto at = static_cast<std::uint32_t>(file.size());
    file += central;
    put_le(file, 0x06054b50, 4);
    put_le(file, 0, 4);
    put_le(file, static_cast<std::uint32_t>(entries.size()), 2);
    put_le(file, static_cast<std::uint32_t>(entries.size()), 2);
    put_le(file, static_cast<std::uint32_t>(central.size()), 4);
    put_le(file, at, 4);
    put_le(file, 0, 2);
    return file;
}

std::string mxl(const std::string& root, const std::string& text) {
    const std::string container =
        "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"" + root +
        "\"/></rootfiles></container>";
    return zip({{"META-INF/container.xml", container}, {root, text}});
}

// Counts the bytes no terminal should be sent: C0 controls but tab, line
// feed and carriage return, DEL, bytes of no well-formed UTF-8 character,
// and the characters U+0080 to U+009F, U+202A to U+202E and U+2066 to U+2069.
int check(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) ++bad;
            ++i;
            continue;
        }
        const int length = b >= 0xF0 && b < 0xF5   ? 4
                           : b >= 0xE0             ? 3
                           : b >= 0xC2 && b < 0xE0 ? 2
                                                   : 0;
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
        std::uint32_t code = length == 2 ? b & 0x1Fu : length == 3 ? b & 0x0Fu : b & 0x07u;
        for (int k = 1; whole && k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            whole = (c & 0xC0) == 0x80;
            code = code << 6 | (c & 0x3Fu);
        }
        if (whole && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                      (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF))
            whole = false;
        if (!whole) {
            ++bad;
            ++i;
            continue;
        }
        if ((code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
            (code >= 0x2066 && code <= 0x2069))
            ++bad;
        i += static_cast<std::size_t>(length);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(bad));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vemra-hostile-gen DIR | --check FILE\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = write(dir + "/far_notes.mid", far_notes()) &&
              write(dir + "/held_far.mid", held_far()) &&
              write(dir + "/controls.mid", controls_midi()) &&
              write(dir + "/lyrics_1m.mid", lyrics(1000000, 24)) &&
              write(dir + "/syllables_at_one_tick.mid", lyrics(200000, 0)) &&
              write(dir + "/keys_200k.mid", keys(200000)) &&
              write(dir + "/notes_1m.mid", notes(1000000)) &&
              write(dir + "/graces_80k.mid", graces(80000)) &&
              write(dir + "/controls.musicxml", controls_score()) &&
              write(dir + "/forward.musicxml", forward_score()) &&
              write(dir + "/verses_100k.musicxml", verses_score(100000)) &&
              write(dir + "/empty.musicxml", std::string()) &&
              write(dir + "/controls.mxl", mxl("score" + nasty + ".musicxml", controls_score()));
    // 65 million empty elements in a zip of about 255 KB.
    std::string empties = "<?xml version=\"1.0\"?><score-partwise>";
    empties.reserve(260000100);
    for (int i = 0; i < 65000000; ++i) empties += "<a/>";
    empties += "</score-partwise>";
    ok = ok && write(dir + "/empty_elements.mxl", mxl("score.musicxml", empties));
    if (!ok) std::fprintf(stderr, "vemra-hostile-gen: could not write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
