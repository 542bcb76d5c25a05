// Files for tests that need real ones: written into a fresh directory under the test
// temporary directory.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "midi/tests/smf_writer.hpp"

namespace vemra::midi::test {

inline std::string temp_path(const std::string& name) {
    static const std::string dir = [] {
        std::string pattern = ::testing::TempDir() + "vemra-midi-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern : ::testing::TempDir());
    }();
    return dir + "/" + name;
}

inline std::string write_file(const std::string& name, const Bytes& bytes) {
    const std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vemra::midi::test
