#include "staff/staff_row.hpp"

#include <gtest/gtest.h>

#include "io/memory_stream.hpp"

namespace vemra {
namespace {

TEST(RowImages, StaffLinesClefsAndDotsStandInTheirColumns) {
    const std::string blank(blank_line, row_width);
    const std::string bar(bar_line, row_width);
    for (std::size_t column = 0; column < row_width; ++column) {
        const bool treble_line = column >= 32 && column <= 40 && column % 2 == 0;
        const bool bass_line = column >= 20 && column <= 28 && column % 2 == 0;
        EXPECT_EQ(blank[column], treble_line || bass_line ? '|' : ' ') << column;
        char expected;
        if (column == 26)
            expected = 'F';
        else if (column == 34)
            expected = 'G';
        else if (treble_line || bass_line)
            expected = '+';
        else if (column >= 20 && column <= 40)
            expected = '-';
        else
            expected = (column % 2 == 0 && column != 20 && column <= 60) ? '.' : ' ';
        EXPECT_EQ(bar[column], expected) << column;
    }
    EXPECT_EQ(std::string(blank_line + row_width), "\r\n");
    EXPECT_EQ(std::string(bar_line + row_width), "\r\n");
}

TEST(StaffRow, EmitWritesAllColumnsThenStartsBlank) {
    string_sink sink;
    out_buffer out(sink);
    staff_row row;
    init_row(row, 4);
    clear_row(row);
    EXPECT_EQ(row.centre_column, 30);
    EXPECT_EQ(row.centre_octave, 4);
    row.cells[0] = 'o';
    row.cells[61] = '#';
    emit_row(row, out);
    emit_row(row, out);  // marks never carry over
    print_bar_row(out);
    out.flush();
    std::string marked(blank_line);
    marked[0] = 'o';
    marked[61] = '#';
    EXPECT_EQ(sink.text, marked + blank_line + bar_line);
}

TEST(OutBuffer, WritesInBlocksAndReportsTheFirstFailure) {
    string_sink sink(100);
    out_buffer out(sink);
    const std::string line(64, 'x');
    out.put(line.data(), line.size());
    EXPECT_TRUE(sink.text.empty());  // nothing goes out before a flush
    out.put(line.data(), line.size());
    try {
        out.flush();
        FAIL() << "a full sink must fail the flush";
    } catch (const io_failure& failure) {
        EXPECT_EQ(failure.error, ENOSPC);
    }
    EXPECT_EQ(sink.text.size(), 100u);
}

}  // namespace
}  // namespace vemra
