#include "converter/input_notes.hpp"

#include <cctype>

#include "converter/arguments.hpp"
#include "io/os_calls.hpp"
#include "io/out_buffer.hpp"
#include "text/decimal.hpp"

namespace vemra {

namespace {

void say(byte_sink& err, const std::string& text) {
    (void)err.write(text.data(), text.size());
}

class discard final : public byte_sink {
  public:
    int write(const char*, std::size_t) override { return 0; }
};

// Whether the run reads standard input: it does unless an option ends it
// with the usage text. The "Key is:" lines the options echo go nowhere here.
bool reads_input(std::span<const std::string> args) {
    discard nowhere;
    out_buffer echoes(nowhere);
    return !read_arguments(args, echoes).usage;
}

bool is_option(const std::string& arg) {
    return !arg.empty() && (arg[0] == '-' || arg[0] == '/');
}

// A number as one writes it after an option letter: digits, perhaps after '+'.
bool is_number(const std::string& arg) {
    const std::size_t digits = arg.starts_with('+') ? 1 : 0;
    if (arg.size() == digits) return false;
    for (std::size_t i = digits; i < arg.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(arg[i]))) return false;
    return true;
}

}  // namespace

void note_the_input(std::span<const std::string> args, bool input_is_terminal, file_system& files,
                    byte_sink& err) {
    // The options are read up to the first that is not one of vemra's.
    bool reading = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!is_option(arg)) {
            if (!arg.empty() && files.names_a_file(arg))
                say(err, "vemra: " + arg +
                             " is not read: vemra reads standard input only (vemra < " + arg +
                             ")\r\n");
            continue;
        }
        if (!reading) continue;
        if (setting_index(to_upper(arg[1])) < 0) {
            reading = false;
        } else if (arg.size() == 2 && i + 1 < args.size() && is_number(args[i + 1])) {
            say(err, "vemra: " + args[i + 1] + " is skipped and " + arg +
                         " is read without a number: vemra's options take their number with no "
                         "blank (" +
                         arg + args[i + 1] + ")\r\n");
        }
        if (arg[0] == '/' && files.names_a_file(arg))
            say(err, "vemra: " + arg +
                         " is read as options, not as a file: vemra reads standard "
                         "input only (vemra < " +
                         arg + ")\r\n");
    }
    if (input_is_terminal && reads_input(args)) {
        say(err, std::string("vemra: reading note events from standard input; end them with ") +
                     os::end_of_input_keys + "\r\n");
    }
}

}  // namespace vemra
