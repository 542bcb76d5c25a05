// A name a file gives (a track's, a part's, an instrument's), as vemra-midi
// lists it and as --part takes it.
#pragma once

#include <string>
#include <string_view>

namespace vemra {

// The name as shown_text shows it (UTF-8, each control and broken byte as
// '?', a line break as a blank); without blanks at either end; cut to 29
// characters and "..." where longer than 32; "-" where nothing is left.
std::string listed_name(std::string_view raw);

}  // namespace vemra
