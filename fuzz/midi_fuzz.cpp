// libFuzzer target over the reader: any bytes, read as a file in the three ways the
// program reads one (all notes, the vemra options, one track with filters), checking
// what must hold whatever the input: a known exit status, no output when nothing was
// read, and lines in time order with notes from 0 to 127.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/memory_stream.hpp"
#include "midi/vemra_midi.hpp"

namespace {

using vemra::byte_sink;

// Checks each line as it comes, keeping nothing but the last tick.
class checking_sink final : public byte_sink {
  public:
    int write(const char* data, std::size_t size) override {
        for (const char c : std::string_view(data, size)) {
            if (c == '\n') {
                if (field_ != 1 || note_ > 127 || tick_ < last_tick_) std::abort();
                last_tick_ = tick_;
                tick_ = note_ = 0;
                field_ = 0;
            } else if (c == ' ') {
                ++field_;
            } else if (c >= '0' && c <= '9') {
                unsigned long long& n = field_ == 0 ? tick_ : note_;
                n = n * 10 + static_cast<unsigned>(c - '0');
            }
        }
        written_ += size;
        return 0;
    }
    std::size_t written_ = 0;

  private:
    unsigned long long tick_ = 0, note_ = 0, last_tick_ = 0;
    int field_ = 0;
};

class null_sink final : public byte_sink {
  public:
    int write(const char*, std::size_t) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vemra::memory_files files;
    files.files["fuzz.mid"] = std::string(reinterpret_cast<const char*>(data), size);
    const std::vector<std::vector<std::string>> runs = {
        {"fuzz.mid"},
        {"--options", "fuzz.mid"},
        {"--track", "1", "--channel", "1", "--transpose", "-12", "fuzz.mid"},
    };
    for (const std::vector<std::string>& args : runs) {
        vemra::string_source in("");
        null_sink err;
        if (args.size() == 2) {
            null_sink out;
            const int status = vemra::midi::run(args, files, in, out, err);
            if (status < 0 || status > 2) std::abort();
            continue;
        }
        checking_sink out;
        const int status = vemra::midi::run(args, files, in, out, err);
        if (status < 0 || status > 2 || (status == 2 && out.written_ != 0)) std::abort();
    }
    return 0;
}
