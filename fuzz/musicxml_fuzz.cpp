// libFuzzer target over the MusicXML reader with plain XML: any bytes, read
// as a score, and what must hold of any reading checked.
#include <cstddef>
#include <cstdint>

#include "fuzz/musicxml_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vemra::fuzz::check_reading(data, size);
    return 0;
}
