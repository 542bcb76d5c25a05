// Where each note is drawn with the selected key and centre: a table for the
// note numbers of up to three digits, which event lines mostly hold, the
// range of larger numbers that can reach the row at all, and place_of for
// the rest.
#pragma once

#include <cstdint>

#include "staff/note_token.hpp"
#include "staff/spelling.hpp"
#include "staff/staff_row.hpp"
#include "text/wrap.hpp"

namespace vemra {

// A placement that draws nothing.
inline constexpr placement nowhere{-1, ' '};

class note_places {
  public:
    static constexpr std::int16_t table_size = 1000;

    // `spelling` has its centre and its key's spelling selected.
    explicit note_places(const staff_row& spelling) : spelling_(spelling) {
        for (std::int16_t number = 0; number < table_size; ++number) {
            by_number_[number] = work_out(number);
        }
        // A note number's octave, from -1 to 2729, moves its column by 7 an
        // octave (in 16 bits), and its letter by 0 to 6 more. Over those
        // octaves the column never comes round again, so the octaves whose
        // notes can lie in the row make one run.
        for (int octave = -1; octave <= 32767 / 12 - 1; ++octave) {
            const auto octaves = static_cast<std::uint16_t>(octave - spelling.centre_octave);
            const std::int16_t column =
                wrap16(static_cast<unsigned>(spelling.centre_column) + 7u * octaves);
            if (column < -6 || column >= row_width) continue;
            if (near_from_ > near_to_) near_from_ = 12 * (octave + 1);
            near_to_ = 12 * (octave + 2) - 1;
        }
    }

    // Note number `number`, 0 or more.
    placement of_number(std::int16_t number) const {
        if (number < table_size) return by_number_[number];
        if (number < near_from_ || number > near_to_) return nowhere;
        return work_out(number);
    }
    placement of(pitch note) const { return place_of(spelling_, note); }

    // Note number `number`, 0 to 999.
    placement of_small_number(std::uint32_t number) const { return by_number_[number]; }
    // The table itself, by note number from 0 to 999.
    const placement* small_numbers() const { return by_number_; }

  private:
    placement work_out(std::int16_t number) const {
        return of(
            {static_cast<std::int16_t>(number % 12), static_cast<std::int16_t>(number / 12 - 1)});
    }

    staff_row spelling_;
    placement by_number_[table_size];
    // The note numbers whose octave can reach the row; none if from > to.
    int near_from_ = 1;
    int near_to_ = 0;
};

}  // namespace vemra
