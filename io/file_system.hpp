// Named files, opened for reading. The programs open real files; tests
// serve bytes from memory under a name.
#pragma once

#include <memory>
#include <string>

#include "io/byte_stream.hpp"

namespace vemra {

class file_system {
  public:
    virtual ~file_system() = default;
    // A source over the named file; throws io_failure (reading) when it
    // cannot be opened.
    virtual std::unique_ptr<byte_source> open(const std::string& name) = 0;
    // Whether `name` names a file that could be read (not a directory). By
    // default, whether it opens.
    virtual bool names_a_file(const std::string& name) {
        try {
            open(name);
            return true;
        } catch (const io_failure&) {
            return false;
        }
    }
};

}  // namespace vemra
