// The fast scanner behind scan_events (event_scan.hpp), written once as
// templates over a set of byte classes, `Bytes`: a type with the functions
// of portable_bytes (text/byte_classes.hpp).
//
// Contract: every event written is the one read_event gives for the piece
// piece_reader cuts there, but for the events scan_events may leave out; it
// stops where scan_events says. Bits for bytes past a piece's end are looked
// at only where they cannot matter: a piece that ends at its line feed has
// it at `size`, which ends any run of digits or blanks, and a run of white
// space that crosses it puts the token past the end, which is no token.
//
// Held by: event_scan_test (every level that runs here against piece_reader
// and read_event, on lines of every shape), fast_loop_test and the vemra fuzz
// target (the whole fast loop against the plain one). Run them after any
// change; a shape of line the scanner reads on its own wants a case there.
//
// Instruction sets: event_scan.cpp builds scan and parse_piece once per set
// (portable, SSE2, AVX2), each flattened into a function of that set's target,
// and scan_events picks one by vector_level. A new set is a Bytes type that
// gives portable_bytes' bits (byte_classes_test holds it there), its pair of
// functions in event_scan.cpp and a case in scan_events.
//
// The path of a block (scan): scan_blocks takes whole 64-byte blocks of line
// feeds, the common line (a time, a blank, a note number) by the set's
// common_line or, two lines at once, common_lines; read_long_lines takes
// long lines of the last one's length and quiet_piece passes over their
// later pieces that change nothing; only_blanks and blank_run_end pass over
// blanks; letter_line reads letter names; parse_piece reads any other piece
// from the classes of its first 32 bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "converter/event_scan.hpp"
#include "staff/note_places.hpp"
#include "staff/note_token.hpp"
#include "text/byte_classes.hpp"
#include "text/decimal.hpp"

namespace vemra::scan_kernel {

inline constexpr std::size_t max_piece = 98;  // as piece_reader cuts lines

// The first 32 bytes of a piece, classified, and where runs of a class end.
template <typename Bytes>
class piece_view {
  public:
    piece_view(const Bytes& bytes, const char* text, std::size_t size)
        : bytes_(bytes), text_(text), size_(size), first_(bytes.classify(text)) {}

    // Where the run of the class `member` that starts at `at` ends: at most
    // at the end of the piece, or past it for a run of white space that
    // crosses the line feed.
    template <std::uint32_t byte_classes::*member>
    std::size_t run_end(std::size_t at) const {
        if (at < 32) {
            // Bits of the class from `at` on; the top `at` bits come in clear.
            at += static_cast<std::size_t>(std::countr_one(first_.*member >> at));
            if (at < 32) return at;
        }
        while (at < size_) {
            const auto run = static_cast<std::size_t>(
                std::countr_one(first_bits32(bytes_.classify(text_ + at).*member, size_ - at)));
            at += run;
            if (run < 32) break;
        }
        return at < size_ ? at : size_;
    }

    char operator[](std::size_t at) const { return at < size_ ? text_[at] : '\0'; }

    // The value of the digits in [from, to), modulo 2^32.
    std::uint32_t value(std::size_t from, std::size_t to) const {
        const std::size_t count = to - from;
        if (count == 0) return 0;
        if (count <= 16) return bytes_.digits_value(text_ + from, count);
        return portable_bytes().digits_value(text_ + from, count);
    }

  private:
    const Bytes& bytes_;
    const char* text_;
    std::size_t size_;
    byte_classes first_;
};

// The decimal reader's value from `at`: blanks and tabs, one sign, digits.
template <typename Bytes>
std::uint32_t signed_value(const piece_view<Bytes>& piece, std::size_t at) {
    at = piece.template run_end<&byte_classes::blanks>(at);
    const char sign = piece[at];
    if (sign == '+' || sign == '-') ++at;
    const std::uint32_t value = piece.value(at, piece.template run_end<&byte_classes::digits>(at));
    return sign == '-' ? 0u - value : value;
}

// The event of any piece of `size` characters at `text`, none of them a
// stop.
template <typename Bytes>
event parse_piece(const Bytes& bytes, const char* text, std::size_t size,
                  const note_places& notes) {
    const piece_view<Bytes> piece(bytes, text, size);
    event e{0, nowhere};
    // The note token follows the digits that open the line, if any, and the
    // white space after them. `from` to `to` are the time's digits.
    std::size_t from = 0;
    std::size_t to;
    std::size_t token;
    std::uint32_t time;
    if (is_digit(piece[0])) {
        to = piece.template run_end<&byte_classes::digits>(0);
        time = piece.value(0, to);
        token = piece.template run_end<&byte_classes::spaces>(to);
    } else {
        // Blanks and tabs, one sign, then digits. Blanks and tabs are white
        // space too: the token's white space runs on from where they end.
        const std::size_t blanks = piece.template run_end<&byte_classes::blanks>(0);
        if (blanks == size) return e;  // nothing else: time 0 and no token
        const char sign = piece[blanks];
        from = sign == '+' || sign == '-' ? blanks + 1 : blanks;
        to = piece.template run_end<&byte_classes::digits>(from);
        time = piece.value(from, to);
        if (sign == '-') time = 0u - time;
        // Digits right after the blanks are the token too.
        token = from == blanks && from != to
                    ? blanks
                    : piece.template run_end<&byte_classes::spaces>(blanks);
    }
    e.time = static_cast<std::int32_t>(time);
    const char first = piece[token];
    if (is_digit(first)) {
        // Digits that are the time's own (a line opening with blanks) are
        // not read again.
        const std::uint32_t number =
            token == from && from != to
                ? time
                : piece.value(token, piece.template run_end<&byte_classes::digits>(token));
        if (static_cast<std::int16_t>(number) >= 0) {
            e.note = notes.of_number(static_cast<std::int16_t>(number));
        }
    } else if (is_letter(first)) {
        pitch note{letter_semitone[(to_upper(first) - 'A') % 7], 0};
        std::size_t at = token + 1;
        if (piece[at] == '#') {
            ++note.pitch_class;
            ++at;
        }
        note.octave = static_cast<std::int16_t>(signed_value(piece, at));
        e.note = notes.of(note);
    }
    return e;
}

// What reads any piece: parse_piece for the same set, built as a function
// of its own so that the loops stay small.
template <typename Bytes>
using piece_parser = event (*)(const Bytes& bytes, const char* text, std::size_t size,
                               const note_places& notes);

// Whether text[0, size) is all blanks and tabs. The first window is looked
// at alone, to be done at once with a piece that has more; the others apart
// and their bits joined, so that no window waits on the one before.
template <typename Bytes>
bool only_blanks(const Bytes& bytes, const char* text, std::size_t size) {
    constexpr std::uint32_t all = ~std::uint32_t{0};
    if (size <= 32) return (bytes.blank_bits(text) | ~first_bits32(all, size)) == all;
    if (bytes.blank_bits(text) != all) return false;
    std::uint32_t joined = all;
    std::size_t at = 32;
    for (; at + 32 <= size; at += 32) joined &= bytes.blank_bits(text + at);
    if (at < size) joined &= bytes.blank_bits(text + at) | ~first_bits32(all, size - at);
    return joined == all;
}

// A line with a letter name: 1 to 10 digits, a blank, a letter, an optional
// "#", then one or two digits of octave and no third, or no digit at all
// and no blank or sign (octave 0). The event if so, read as place_note
// reads the token; else false.
template <typename Bytes>
bool letter_line(const Bytes& bytes, const char* text, std::size_t size, const note_places& notes,
                 event& e) {
    std::size_t digits = 0;
    while (digits < 11 && is_digit(text[digits])) ++digits;
    if (digits == 0 || digits > 10 || digits + 2 > size || text[digits] != ' ' ||
        !is_letter(text[digits + 1])) {
        return false;
    }
    pitch note{letter_semitone[(to_upper(text[digits + 1]) - 'A') % 7], 0};
    std::size_t at = digits + 2;
    if (text[at] == '#') {
        ++note.pitch_class;
        ++at;
    }
    // What follows the piece is its line feed, which is no digit.
    const char c = at < size ? text[at] : '\n';
    if (is_digit(c)) {
        const char next = at + 1 < size ? text[at + 1] : '\n';
        if (!is_digit(next)) {
            note.octave = static_cast<std::int16_t>(c - '0');
        } else if (at + 2 >= size || !is_digit(text[at + 2])) {
            note.octave = static_cast<std::int16_t>((c - '0') * 10 + (next - '0'));
        } else {
            return false;
        }
    } else if (c == ' ' || c == '\t' || c == '+' || c == '-') {
        return false;
    }
    e = {static_cast<std::int32_t>(bytes.digits_value(text, digits)), notes.of(note)};
    return true;
}

// The event of the common line.
inline event common_event(two_numbers both, const note_places& notes) {
    if (both.second < note_places::table_size) [[likely]] {
        return {static_cast<std::int32_t>(both.first), notes.of_small_number(both.second)};
    }
    return {static_cast<std::int32_t>(both.first),
            notes.of_number(static_cast<std::int16_t>(both.second))};
}

// The event of a piece. The shapes that long lines are cut into are read
// here, without a call: the common line, blanks and a number (whose digits
// are then both the time and the note token), and nothing but blanks.
// `kept` is a copy of `bytes` whose address is never taken, for all but the
// call of the parser: so that a loop's constants can stay in registers.
template <typename Bytes, piece_parser<Bytes> parse>
event read_piece(const Bytes& kept, const Bytes& bytes, const char* text, std::size_t size,
                 const note_places& notes) {
    if (is_digit(*text)) {
        two_numbers both;
        if (kept.common_line(text, both)) return common_event(both, notes);
    } else if (*text == ' ' || *text == '\t') {
        std::uint32_t number;
        if (kept.blanks_then_number(text, number)) {
            return {static_cast<std::int32_t>(number),
                    static_cast<std::int16_t>(number) >= 0
                        ? notes.of_number(static_cast<std::int16_t>(number))
                        : nowhere};
        }
        if (only_blanks(kept, text, size)) return {0, nowhere};
    }
    event e;
    if (letter_line(kept, text, size, notes, e)) return e;
    return parse(bytes, text, size, notes);
}

// The pieces of whole 64-byte blocks with line feeds and no other stop,
// while each piece is shorter than 98: the loop most input takes. Returns
// where it stopped, at the start of a piece.
template <typename Bytes, piece_parser<Bytes> parse>
std::size_t scan_blocks(const Bytes& bytes, const char* text, std::size_t size,
                        const note_places& notes, event* events, std::size_t capacity,
                        std::size_t& count) {
    // A copy whose address is never taken, so that its constants can stay
    // in registers; `bytes` goes to the parser. The note table's address
    // too.
    const Bytes kept = bytes;
    const placement* const small_numbers = notes.small_numbers();
    event* out = events + count;
    event* const last_block_room = events + capacity - 64;  // a block holds at most 64 line ends
    // Pointers rather than places in the text: one register and one add
    // fewer a line. `line` is where the next piece starts; `ends` holds the
    // line feeds of the block at `block` from `line` on; `next` is the next
    // block.
    const char* line = text;
    const char* block = text;
    const char* next = text;
    const char* const end = text + size;
    std::uint64_t ends = 0;
    const char* stop = text;
    const auto stopped = [&] {
        count = static_cast<std::size_t>(out - events);
        return static_cast<std::size_t>(line - text);
    };
    // The events of two common lines, moved as words: as a struct, the
    // placement goes a field at a time.
    const auto put_two = [&](two_numbers a, two_numbers b) {
        const auto time_a = static_cast<std::int32_t>(a.first);
        const auto time_b = static_cast<std::int32_t>(b.first);
        std::memcpy(&out[0].time, &time_a, sizeof time_a);
        std::memcpy(&out[0].note, &small_numbers[a.second], sizeof out->note);
        std::memcpy(&out[1].time, &time_b, sizeof time_b);
        std::memcpy(&out[1].note, &small_numbers[b.second], sizeof out->note);
        out += 2;
    };
    for (;;) {
        // Common lines, with no call in the loop: the set's constants stay
        // in registers.
        for (;;) {
            if (ends == 0) {
                if (end - next < 64 || out > last_block_room) return stopped();
                const stop_masks stops = kept.split_stops(next);
                block = next;
                next += 64;
                ends = stops.line_feeds;
                // Only the first line ending in a block can be longer than 64.
                if (stops.others != 0 ||
                    (ends != 0 && block + std::countr_zero(ends) - line >=
                                      static_cast<std::ptrdiff_t>(max_piece))) {
                    return stopped();
                }
                continue;
            }
            stop = block + std::countr_zero(ends);
            // Two lines of the block at once, where the set reads two as
            // cheaply as one.
            const std::uint64_t rest = ends & (ends - 1);
            if (rest == 0 && end - next >= 64 && out < last_block_room) {
                // The block's last line end: the line after it ends in the
                // next block, whose line feeds are found now, so that the two
                // lines are still read at once. Only if it is plain and
                // shorter than a piece; else the block loop goes on as if
                // this had not been looked at.
                const stop_masks stops = kept.split_stops(next);
                two_numbers a;
                two_numbers b;
                if (stops.others == 0 && stops.line_feeds != 0 &&
                    next + std::countr_zero(stops.line_feeds) - stop <=
                        static_cast<std::ptrdiff_t>(max_piece) &&
                    kept.common_lines(line, stop + 1, a, b)) [[likely]] {
                    put_two(a, b);
                    block = next;
                    next += 64;
                    line = block + std::countr_zero(stops.line_feeds) + 1;
                    ends = stops.line_feeds & (stops.line_feeds - 1);
                    continue;
                }
            }
            if (rest != 0) {
                two_numbers a;
                two_numbers b;
                static_assert(note_places::table_size >= 1000);
                if (kept.common_lines(line, stop + 1, a, b)) [[likely]] {
                    put_two(a, b);
                    line = block + std::countr_zero(rest) + 1;
                    ends = rest & (rest - 1);
                    continue;
                }
            }
            two_numbers both;
            if (!kept.common_line(line, both) || both.second >= note_places::table_size)
                [[unlikely]] {
                break;
            }
            const auto time = static_cast<std::int32_t>(both.first);
            std::memcpy(&out->time, &time, sizeof time);
            std::memcpy(&out->note, &small_numbers[both.second], sizeof out->note);
            ++out;
            line = stop + 1;
            ends &= ends - 1;
        }
        const auto length = static_cast<std::size_t>(stop - line);
        if (!letter_line(bytes, line, length, notes, *out))
            *out = parse(bytes, line, length, notes);
        ++out;
        line = stop + 1;
        ends &= ends - 1;
    }
}

// Where the run of blanks and tabs from text[at] ends, 64 bytes at a time:
// at the first other byte, which lies before `size` if the run ends within
// the data, else at `size` or past it.
template <typename Bytes>
std::size_t blank_run_end(const Bytes& bytes, const char* text, std::size_t at, std::size_t size) {
    constexpr std::uint32_t all = ~std::uint32_t{0};
    for (; at < size; at += 64) {
        if (bytes.all_blanks(text + at)) continue;
        const std::uint32_t low = bytes.blank_bits(text + at);
        if (low != all) return at + static_cast<std::size_t>(std::countr_one(low));
        return at + 32 +
               static_cast<std::size_t>(std::countr_one(bytes.blank_bits(text + at + 32)));
    }
    return at;
}

// Whether event `e` can change nothing after `before`, the event given
// just before it: it draws nothing, and its time lies from 0 up to the time
// of `before`, which the rows have reached already, since they only move
// forward. Most later pieces of long lines are such. Times near the 32-bit
// limit are left out: snapped, they could wrap round.
inline constexpr std::int32_t latest_limit = 2147483647 - 32768;
inline bool quiet_after(const event& before, const event& e) {
    return static_cast<std::uint16_t>(e.note.column) >= row_width && e.time >= 0 &&
           e.time <= before.time && before.time <= latest_limit;
}

// The largest number of `count` digits, 0 to 9.
inline constexpr std::int32_t most_of_digits[10] = {0,     9,      99,      999,      9999,
                                                    99999, 999999, 9999999, 99999999, 999999999};

// The value of the `count` digits at `text`, 1 to 4, in one 32-bit word:
// shifted to its top, the bytes below are leading zeros; then neighbours
// are joined, and the two pairs.
inline std::uint32_t four_digits(const char* text, std::size_t count) {
    std::uint32_t word;
    std::memcpy(&word, text, sizeof word);
    word -= 0x30303030u;  // borrows only run upward, away from the digits
    word <<= 8 * (4 - count);
    word = word * 10 + (word >> 8);  // bytes 0 and 2: digits 0 and 1, 2 and 3
    return (word & 0xffu) * 100 + ((word >> 16) & 0xffu);
}

// Whether the piece at `text` (a piece of 98, or one that ends at its line
// feed) is, as read_piece reads it, quiet after `before`: told where it can
// be from the counts of the digits and blanks that open it and its note
// number, without reading its time, as a time of d digits lies from 0 to
// the largest of d digits. The shapes told: a time of up to 9 digits, a
// blank and a note number of up to 4 digits, or blanks and tabs and up to
// 4 digits, which are both. False wherever that does not tell: read_piece
// then reads the piece. Most later pieces of long lines of numbers are
// passed over so, with a shorter chain of work than reading them takes.
template <typename Bytes>
bool quiet_piece(const Bytes& kept, const char* text, const event& before,
                 const note_places& notes) {
    if (before.time > latest_limit) return false;
    const byte_classes c = kept.classify(text);
    std::size_t time_digits;
    std::size_t number_at;
    std::size_t number_digits;
    if (is_digit(text[0])) {
        // A piece that ends at its line feed has it at its end, which ends
        // the runs below within the piece.
        time_digits = static_cast<std::size_t>(std::countr_one(c.digits));
        if (time_digits > 9 || text[time_digits] != ' ') return false;
        number_at = time_digits + 1;
        number_digits = static_cast<std::size_t>(std::countr_one(c.digits >> number_at));
        if (number_digits - 1 >= 4) return false;  // 1 to 4
    } else {
        number_at = static_cast<std::size_t>(std::countr_one(c.blanks));
        if (number_at == 0 || number_at > 27) return false;
        number_digits = static_cast<std::size_t>(std::countr_one(c.digits >> number_at));
        if (number_digits - 1 >= 4) return false;
        time_digits = number_digits;
    }
    if (most_of_digits[time_digits] > before.time) return false;
    const placement at =
        notes.of_number(static_cast<std::int16_t>(four_digits(text + number_at, number_digits)));
    return static_cast<std::uint16_t>(at.column) >= row_width;
}

// Gives event `e` after the ones in events[0, count), unless it is quiet.
inline void give(event* events, std::size_t& count, const event& e) {
    if (count == 0 || !quiet_after(events[count - 1], e)) events[count++] = e;
}

// Reads lines of `length` characters (98 or more) from text[pos], while
// each has its line feed at `length` and no other stop before it, and ends
// within the data, and there is room for its events. Returns where it
// stopped, at the start of a line. The long lines of an input mostly have
// one length, so the scan asks this first at the length of the last: told
// where a line ends, it looks at each byte once to see that no stop comes
// before, with no search for the end, and takes its pieces where they lie.
// A rest of blanks and tabs after the first piece is looked at only for
// being so, which tells that it holds no stop too.
template <typename Bytes, piece_parser<Bytes> parse>
std::size_t read_long_lines(const Bytes& bytes, const char* text, std::size_t pos, std::size_t size,
                            std::size_t length, const note_places& notes, event* events,
                            std::size_t capacity, std::size_t& count) {
    // As in scan_blocks: a copy whose address is never taken.
    const Bytes kept = bytes;
    const std::size_t rest = length - max_piece;
    // Events of a line: its pieces of 98, and one more (maybe empty) that
    // ends at the line feed.
    const std::size_t most = length / max_piece + 1;
    for (; pos + length < size && count + most <= capacity; pos += length + 1) {
        const char* const line = text + pos;
        if (line[length] != '\n' || kept.may_stop(line, max_piece)) break;
        // Written before the rest is known to be plain, and given only then.
        events[count] = read_piece<Bytes, parse>(kept, bytes, line, max_piece, notes);
        // A rest of blanks and tabs begins and ends with one: most other
        // rests are told by those two bytes, before all of it is looked at.
        const char next = line[max_piece];
        const char last = line[length - 1];
        if ((next == ' ' || next == '\t') && (last == ' ' || last == '\t') &&
            (rest < 32 ? only_blanks(kept, line + max_piece, rest)
                       : kept.all_blanks(line + max_piece, rest))) {
            ++count;
            continue;
        }
        // A rest shorter than 32 is looked at with the end of the first
        // piece, which holds no stop.
        if (rest < 32 ? kept.may_stop(line + length - 32, 32)
                      : kept.may_stop(line + max_piece, rest)) {
            break;
        }
        ++count;
        // The later pieces: while they are quiet, with no call; from the
        // first that may not be, read one by one.
        const event before = events[count - 1];
        std::size_t at = max_piece;
        while (length - at >= max_piece && quiet_piece(kept, line + at, before, notes)) {
            at += max_piece;
        }
        if (length - at < max_piece && quiet_piece(kept, line + at, before, notes)) continue;
        for (; length - at >= max_piece; at += max_piece) {
            give(events, count, read_piece<Bytes, parse>(kept, bytes, line + at, max_piece, notes));
        }
        give(events, count, read_piece<Bytes, parse>(kept, bytes, line + at, length - at, notes));
    }
    return pos;
}

// The loop over the pieces of `text`; see scan_events.
template <typename Bytes, piece_parser<Bytes> parse>
scan_result scan(const char* text, std::size_t size, const note_places& notes, event* events,
                 std::size_t capacity) {
    const Bytes bytes;
    std::size_t count = 0;
    std::size_t pos = scan_blocks<Bytes, parse>(bytes, text, size, notes, events, capacity, count);
    // Stopped for want of room for a block's events: the caller takes these
    // and calls again, which goes on in the block loop, rather than reading
    // the last few dozen lines of the run line by line. Where most input
    // stops; so marked, it keeps GCC from spilling the block loop's values
    // to give registers to the long-line code below.
    if (count != 0 && count + 64 > capacity) [[likely]] {
        return {pos, count, true};
    }
    // The rest, line by line: long lines, and up to the first piece that is
    // not plain or runs past the data. The stops of text[base, base + 64) at
    // pos or later, one bit each; none lies in text[pos, base). Where a line
    // was read by read_long_lines, they are found again from pos.
    std::size_t base = pos;
    // A quicker test comes first: the blocks within a long line mostly hold
    // none.
    const auto stops_from = [&](std::size_t at) {
        return at >= size || !bytes.may_stop(text + at)
                   ? 0
                   : first_bits64(bytes.stops(text + at), size - at);
    };
    std::uint64_t stops = stops_from(pos);
    bool stops_stale = false;
    // The length of the last long line read, 0 before one.
    std::size_t long_length = 0;
    while (count < capacity) {
        if (long_length != 0) {
            const std::size_t end = read_long_lines<Bytes, parse>(
                bytes, text, pos, size, long_length, notes, events, capacity, count);
            if (end != pos) {
                pos = end;
                stops_stale = true;
            }
            if (count == capacity) break;
        }
        if (stops_stale) {
            base = pos;
            stops = stops_from(pos);
            stops_stale = false;
        }
        const std::size_t line = pos;
        // The next stop, as far as a piece reaches, or the end of the data.
        while (stops == 0 && base + 64 < size && base + 64 < pos + max_piece) {
            base += 64;
            stops = stops_from(base);
        }
        if (stops == 0 && base + 64 < size) {
            // No stop in the next 98 characters: a piece of 98, read where
            // it lies.
            events[count++] = read_piece<Bytes, parse>(bytes, bytes, text + pos, max_piece, notes);
            pos += max_piece;
            // The rest of a line that is nothing but blanks and tabs says
            // nothing (time 0 and no note), however it is cut: passed over
            // up to its line feed, with no scan for stops. (Its first
            // character tells most lines that are not.)
            if (text[pos] == ' ' || text[pos] == '\t') {
                const std::size_t end = blank_run_end(bytes, text, pos, size);
                if (end < size && text[end] == '\n') {
                    long_length = end - line;
                    pos = end + 1;
                    stops_stale = true;
                    continue;
                }
            }
            // Else the stop that ends the rest.
            while (stops == 0 && base + 64 < size) {
                base += 64;
                stops = stops_from(base);
            }
        }
        const std::size_t stop =
            stops != 0 ? base + static_cast<std::size_t>(std::countr_zero(stops)) : size;
        // Pieces of 98 before a stop that lies 98 or more ahead.
        while (stop - pos >= max_piece && count < capacity) {
            give(events, count,
                 read_piece<Bytes, parse>(bytes, bytes, text + pos, max_piece, notes));
            pos += max_piece;
        }
        // A piece that runs past the data, or that a carriage return or a
        // Ctrl-Z breaks: the plain reader's.
        if (stops == 0 || text[stop] != '\n' || count == capacity) break;
        give(events, count, read_piece<Bytes, parse>(bytes, bytes, text + pos, stop - pos, notes));
        if (stop - line >= max_piece) long_length = stop - line;
        pos = stop + 1;
        stops &= stops - 1;
    }
    return {pos, count, count == capacity};
}

}  // namespace vemra::scan_kernel
