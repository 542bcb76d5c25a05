// Where each note is drawn with the selected key and centre: a table for the
// note numbers of up to three digits, which event lines mostly hold, and
// place_of for the rest.
#pragma once

#include <cstdint>

#include "converter/note_token.hpp"
#include "converter/spelling.hpp"
#include "converter/staff_row.hpp"

namespace vemra {

// A placement that draws nothing.
inline constexpr placement nowhere{-1, ' '};

class note_places {
  public:
    // `spelling` has its centre and its key's spelling selected.
    explicit note_places(const staff_row& spelling) : spelling_(spelling) {
        for (std::int16_t number = 0; number < table_size; ++number)
            by_number_[number] = work_out(number);
    }

    static constexpr std::int16_t table_size = 1000;

    // Note number `number`, 0 or more.
    placement of_number(std::int16_t number) const {
        return number < table_size ? by_number_[number] : work_out(number);
    }
    placement of(pitch note) const { return place_of(spelling_, note); }

    // Note number `number`, 0 to 999.
    placement of_small_number(std::uint32_t number) const { return by_number_[number]; }

  private:
    placement work_out(std::int16_t number) const {
        return of(
            {static_cast<std::int16_t>(number % 12), static_cast<std::int16_t>(number / 12 - 1)});
    }

    staff_row spelling_;
    placement by_number_[table_size];
};

}  // namespace vemra
