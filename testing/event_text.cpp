#include "testing/event_text.hpp"

namespace vemra::test {

std::string event_text::time_text() {
    // Mostly rising, with chords, late events, gaps, and values that wrap
    // (to times already passed, so that the output stays small).
    switch (below(20)) {
        case 0:
            time_ -= below(500);
            break;
        case 1:
            time_ += below(2000);
            break;
        case 2:
            return std::to_string(4294967296ull * (1 + below(3)) + below(1000));
        case 3:
            return "-" + std::to_string(below(3000));
        default:
            if (below(2) == 0) time_ += 24 * below(5);
            break;
    }
    if (time_ < 0) time_ = 0;
    return std::to_string(time_);
}

std::string event_text::note_text() {
    static const char* const names[] = {"C4", "G#3", "b2", "E", "A#", "H4", "c-1", "F 5", "D\t3"};
    switch (below(10)) {
        case 0:
            return names[below(9)];
        case 1:
            return std::to_string(below(70000));
        default:
            return std::to_string(20 + below(90));
    }
}

std::string event_text::odd_line() {
    const std::string time = time_text();
    switch (below(18)) {
        case 0:
            return " \t " + time + " 60";  // blanks and tabs before the time
        case 1:
            return (below(2) ? "-" : "+") + time + " 62";  // a sign
        case 2:
            return time + "\t" + note_text();  // a tab
        case 3:
            return time + "  \v" + note_text() + " x";  // more white space
        case 4:  // times of many digits, which wrap to times already passed
            return (below(2) ? "18446744073709551712 " : "0000000000000000000000") +
                   std::to_string(below(100)) + " " + note_text();
        case 5:
            return std::string(1 + below(200), ' ') + time + " 64";  // runs of blanks
        case 6:
            return time + " " + note_text() + std::string(80 + below(300), ' ');
        case 7: {
            std::string line = time + " " + note_text();
            while (line.size() < 300) line += " 1234";  // columns of numbers
            return line.substr(0, 90 + below(300));
        }
        case 8:
            return time + " 6\r0";  // a carriage return
        case 9:
            return time + std::string("\0 60", 4);  // a NUL
        case 10:
            return time;  // no note
        case 11:
            return "";  // an empty line
        case 12:
            return "x" + time + " 60";  // no digits
        case 13:
            return time + " 00000000000000000060";  // a long note number
        case 14:
            return time + "C#" + std::to_string(below(20000)) + "5";
        case 15:
            return std::string(97 + below(3), '0');  // around the cut at 98
        case 16:                                     // a long note number
            return time + " " + std::string(20 + below(100), '0') + "72";
        default:
            return time + " " + note_text() + "\r";  // CR LF
    }
}

std::string event_text::lines(std::size_t size, unsigned plain) {
    std::string text;
    while (text.size() < size) {
        text += below(100) < plain ? time_text() + " " + std::to_string(below(128)) : odd_line();
        text += '\n';
    }
    return text;
}

}  // namespace vemra::test
