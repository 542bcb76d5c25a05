// A name a file gives (a track's, a part's, an instrument's), as vemra-midi
// lists it and as --part takes it.
#pragma once

#include <string>
#include <string_view>

namespace vemra {

// The name as UTF-8, one '?' in place of each control character (C0, DEL
// and C1, U+0080 to U+009F) and each byte that is no part of a well-formed
// UTF-8 character; without blanks at either end; cut to 29 characters and
// "..." where longer than 32; "-" where nothing is left.
std::string listed_name(std::string_view raw);

}  // namespace vemra
