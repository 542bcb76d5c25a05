#include "converter/arguments.hpp"

#include <cstring>

#include "text/decimal.hpp"

namespace vemra {

namespace {

void echo_key(const char* text, out_buffer& out) {
    static constexpr char label[] = "Key is:";
    out.put(label, sizeof label - 1);
    out.put(text, std::strlen(text));
    out.put("\r\n", 2);
}

}  // namespace

argument_result read_arguments(std::span<const std::string> args, out_buffer& out) {
    argument_result result;
    settings& s = result.values;
    for (const std::string& argument : args) {
        const char* const arg = argument.c_str();
        if (arg[0] != '-' && arg[0] != '/') continue;
        const char letter = to_upper(arg[1]);
        // The value starts at the third character, which only exists after a letter.
        const char* text = letter == '\0' ? arg + 1 : arg + 2;
        const std::int16_t value = read_decimal16(text);
        switch (letter) {
            case 'T':
                s.ticks_per_quarter = value;
                break;
            case 'B':
                s.beats_per_bar = value;
                break;
            case 'D':
                s.display_resolution = value;
                break;
            case 'L':
                s.start_bar = value;
                break;
            case 'C':
                s.centre_c_octave = value;
                break;
            case 'K':
                s.key = value;
                echo_key(text, out);
                break;
            default:
                result.usage = true;
                return result;
        }
    }
    return result;
}

}  // namespace vemra
