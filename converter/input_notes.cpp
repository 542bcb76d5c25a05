#include "converter/input_notes.hpp"

#include "converter/arguments.hpp"
#include "io/out_buffer.hpp"

namespace vemra {

namespace {

#ifdef _WIN32
constexpr char end_of_input_keys[] = "Ctrl-Z then Enter";
#else
constexpr char end_of_input_keys[] = "Ctrl-D";
#endif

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

}  // namespace

void note_the_input(std::span<const std::string> args, bool input_is_terminal, file_system& files,
                    byte_sink& err) {
    for (const std::string& arg : args) {
        if (arg.empty() || arg[0] == '-' || arg[0] == '/' || !files.names_a_file(arg)) continue;
        say(err, "vemra: " + arg + " is not read: vemra reads standard input only (vemra < " + arg +
                     ")\r\n");
    }
    if (input_is_terminal && reads_input(args)) {
        say(err, std::string("vemra: reading note events from standard input; end them with ") +
                     end_of_input_keys + "\r\n");
    }
}

}  // namespace vemra
