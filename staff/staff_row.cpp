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

}  // namespace vemra
