#include "io/whole_input.hpp"

namespace vemra {

std::vector<std::uint8_t> read_whole(byte_source& source) {
    std::vector<std::uint8_t> bytes;
    // A regular file is read in one go (one byte spare to see its end); a
    // pipe in blocks that double.
    const std::size_t hint = source.size_hint();
    bytes.resize(hint > 0 ? hint + 1 : std::size_t{1} << 16);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const long got =
            source.read(reinterpret_cast<char*>(bytes.data() + used), bytes.size() - used);
        if (got < 0) throw io_failure{io_failure::reading, static_cast<int>(-got)};
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace vemra
