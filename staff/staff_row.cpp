#include "staff/staff_row.hpp"

namespace vemra {

// Bass staff lines in columns 20 to 28, treble in 32 to 40, middle C at 30.
const char blank_line[row_line_size + 1] =
    "                    "
    "| | | | |   | | | | |"
    "                     \r\n";

// Staff lines as "+", the F and G clef lines named, dots on even columns.
const char bar_line[row_line_size + 1] =
    ". . . . . . . . . . "
    "+-+-+-F-+---+-G-+-+-+"
    " . . . . . . . . . . \r\n";

static_assert(sizeof blank_line == row_line_size + 1 && sizeof bar_line == row_line_size + 1);

void init_row(staff_row& row, std::int16_t centre_c_octave) {
    row.centre_octave = centre_c_octave;
    row.centre_column = 30;
    row.cells[row_width] = '\0';
}

void write_row_line(out_buffer& out, const char* cells, std::string_view words) {
    std::size_t end = words.size();
    while (end > 0 && words[end - 1] == ' ') --end;
    out.put(cells, row_width);
    if (end > 0) {
        out.put(" ", 1);
        out.put(words.data(), end);
    }
    out.put("\r\n", 2);
}

}  // namespace vemra
