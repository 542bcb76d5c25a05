/*
 * Turns arguments that start with - or / into 16-bit settings chosen by the letter that follows,
 * and passes over the others.
 */
#include "converter/arguments.hpp"

#include <cstring>

#include "text/decimal.hpp"

namespace vemra {

namespace {

// The size less one leaves the label's terminating zero out of the output.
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
        // An empty argument is skipped here too, as its first character is the terminator; past
        // this line arg[1] can be read.
        if (arg[0] != '-' && arg[0] != '/') continue;
        const char letter = to_upper(arg[1]);
        // The value starts at the third character, which only exists after a letter.
        const char* text = letter == '\0' ? arg + 1 : arg + 2;
        const std::int16_t value = read_decimal16(text);
        const int index = setting_index(letter);
        if (index < 0) {
            // An unknown letter ends the reading at once: values stored before it stay in the
            // result, and later arguments are not looked at.
            result.usage = true;
            return result;
        }
        setting_at(s, index) = value;
        if (letter == 'K') echo_key(text, out);
    }
    return result;
}

}  // namespace vemra
