#include "smf/problem.hpp"

namespace vemra::smf {

std::string describe(const problem& found) {
    return found.what + " at byte offset " + std::to_string(found.offset);
}

}  // namespace vemra::smf
