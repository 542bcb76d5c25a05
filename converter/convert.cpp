#include "converter/convert.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

#include "converter/arguments.hpp"
#include "converter/fast_loop.hpp"
#include "converter/repeated_time.hpp"
#include "converter/row_page.hpp"
#include "converter/timeline.hpp"
#include "io/out_buffer.hpp"
#include "io/piece_reader.hpp"
#include "staff/spelling.hpp"
#include "staff/staff_row.hpp"
#include "text/decimal.hpp"
#include "text/wrap.hpp"

namespace vemra {

namespace {

struct negative_row_length {
    std::int16_t row_ticks;
};

// Ticks in one row: (4 x T) / D in 16 bits.
std::int16_t row_length(const settings& s) {
    const std::int16_t whole = wrap16(4u * static_cast<std::uint16_t>(s.ticks_per_quarter));
    if (s.display_resolution == 0 || (whole == -32768 && s.display_resolution == -1)) {
        throw division_by_zero{};
    }
    const auto ticks = static_cast<std::int16_t>(whole / s.display_resolution);
    if (ticks < 0) throw negative_row_length{ticks};
    return ticks;
}

// Time of the first row: (L - 1) x row_ticks x B, wrapping in 32 bits.
std::int32_t first_row_time(const settings& s, std::int16_t row_ticks) {
    const auto bars = static_cast<std::uint32_t>(std::int32_t{s.start_bar} - 1);
    return wrap32(bars * static_cast<std::uint32_t>(row_ticks) *
                  static_cast<std::uint32_t>(std::int32_t{s.beats_per_bar}));
}

// The event loop: every piece of input is a time and a note token.
void convert(const settings& s, byte_source& in, out_buffer& out, byte_sink& sink,
             const loop_choice& loop) {
    const std::int16_t row_ticks = row_length(s);
    staff_row row;
    init_row(row, s.centre_c_octave);
    clear_row(row);
    select_spelling(row, s.key);
    const std::int32_t row_time = first_row_time(s, row_ticks);
    const auto bar_rows = static_cast<std::uint32_t>(std::abs(int{s.beats_per_bar}));
    if (loop.fast && row_page::fits(row_ticks, bar_rows, row_time)) {
        fast_event_loop(row, row_ticks, bar_rows, row_time, in, out, sink, loop.level);
        return;
    }
    timeline rows(row, out, row_ticks, s.beats_per_bar, row_time);

    repeated_time chord;
    piece_reader reader(in);
    while (const char* line = reader.next()) {
        // The note token follows the digits that open the line, if any, and
        // the white space after them.
        const char* token = line;
        if (const std::size_t digits = chord.match(line); digits != 0) {
            token += digits;
        } else {
            std::int32_t time;
            if (is_digit(*line)) {
                time = static_cast<std::int32_t>(read_digits32(token));
            } else {
                time = read_decimal32(line);
            }
            rows.take(time);
            chord.remember(line, static_cast<std::size_t>(token - line));
        }
        // A piece ends at its line feed: past it there is no token.
        while (is_space(*token) && *token != '\n') ++token;
        place_note(row, token);
    }
    rows.finish();
}

void say(byte_sink& err, const std::string& text) {
    err.write(text.data(), text.size());
}

std::string error_line(const char* what, int error) {
    return std::string("vemra: ") + what + ": " + std::strerror(error) + "\r\n";
}

// Ends a run with a message: what is buffered goes out first, so the
// message follows it when both streams share one file.
int stop_with(out_buffer& out, byte_sink& err, const std::string& message) {
    try {
        out.flush();
    } catch (const io_failure& failure) {
        say(err, error_line("write error", failure.error));
        return 1;
    }
    say(err, message);
    return 1;
}

}  // namespace

int run(std::span<const std::string> args, byte_source& in, byte_sink& out, byte_sink& err) {
    return run(args, in, out, err, loop_choice{});
}

int run(std::span<const std::string> args, byte_source& in, byte_sink& out_sink, byte_sink& err,
        const loop_choice& loop) {
    out_buffer out(out_sink);
    try {
        const argument_result arguments = read_arguments(args, out);
        if (arguments.usage) {
            out.flush();
            err.write(usage_text, sizeof usage_text - 1);
            return 0;
        }
        convert(arguments.values, in, out, out_sink, loop);
        out.flush();
        return 0;
    } catch (const io_failure& failure) {
        if (failure.direction == io_failure::writing) {
            say(err, error_line("write error", failure.error));
            return 1;
        }
        return stop_with(out, err, error_line("read error", failure.error));
    } catch (const division_by_zero&) {
        return stop_with(out, err, "\r\nDivision by 0\r\n");
    } catch (const negative_row_length& negative) {
        return stop_with(
            out, err,
            "vemra: row length is negative (4 x T / D = " + std::to_string(negative.row_ticks) +
                " ticks): change -T or -D (T from 1 to 8191, D above 0)\r\n");
    }
}

}  // namespace vemra
