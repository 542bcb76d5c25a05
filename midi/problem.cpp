#include "midi/problem.hpp"

namespace vemra::midi {

std::string describe(const Problem& problem) {
    return problem.what + " at byte offset " + std::to_string(problem.offset);
}

}  // namespace vemra::midi
