// Files for tests that need real ones: written into a fresh directory under the test
// temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "midi/tests/smf_writer.hpp"

namespace vemra::midi::test {

// A directory made on first use and removed with everything in it when the tests end.
class TempDir {
  public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "vemra-midi-XXXXXX";
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

inline std::string temp_path(const std::string& name) {
    static const TempDir dir;
    return dir.path + "/" + name;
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
