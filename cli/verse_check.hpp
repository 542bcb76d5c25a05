// --verse N of a song whose words have no verse N: what to say of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vemra::cli {

// Nothing where `verse` (from 1) is among `verses` (the numbers the song's
// words have, in any order, repeats allowed); otherwise the warning that
// there is no such verse, and which verses there are.
std::optional<std::string> missing_verse(unsigned verse, std::vector<unsigned> verses);

}  // namespace vemra::cli
