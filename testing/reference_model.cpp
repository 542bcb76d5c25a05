#include "testing/reference_model.hpp"

#include <cstring>

#include "text/wrap.hpp"

namespace vemra::reference {

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;

i16 w16(long long v) {
    return wrap16(v);
}
i32 w32(long long v) {
    return wrap32(v);
}

long long decimal(const char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    bool minus = false;
    if (*s == '+' || *s == '-') minus = *s++ == '-';
    unsigned long long v = 0;
    while (*s >= '0' && *s <= '9') v = (v * 10 + static_cast<unsigned>(*s++ - '0')) & 0xffffffffu;
    return minus ? static_cast<long long>((0 - v) & 0xffffffffu) : static_cast<long long>(v);
}

struct stop {};  // output limit reached

struct model {
    std::size_t limit;
    outcome result;

    void put(const std::string& line) {
        for (char c : line) {
            if (result.out.size() == limit) {
                result.cut = true;
                throw stop{};
            }
            result.out += c;
        }
    }
};

const char* const spellings[13] = {
    "<D<E<FG<A<BC", "CD<E<FG<A<B<", "CD<E<FbGA<B<", "CbDE<FbGA<B<", "CbDE<FbGbAB<",
    "CbDbEFbGbAB<", "C#D#EF#G#A#B", "C#D#E>FG#A#B", ">CD#E>FG#A#B", ">CD#E>F>GA#B",
    ">C>DE>F>GA#B", ">C>DE>F>G>AB", ">C>D>EF>G>AB",
};

void place(std::string& cells, const char* spelling, i16 centre, const char* t) {
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};
    static const int step[7] = {5, 6, 0, 1, 2, 3, 4};
    int pc;
    int octave;
    if (*t >= '0' && *t <= '9') {
        const i16 n = w16(decimal(t));
        if (n < 0) return;
        octave = n / 12 - 1;
        pc = n % 12;
    } else if ((*t >= 'A' && *t <= 'Z') || (*t >= 'a' && *t <= 'z')) {
        const char up = (*t >= 'a') ? static_cast<char>(*t - 32) : *t;
        pc = semitone[(up - 'A') % 7];
        ++t;
        if (*t == '#') {
            ++pc;
            ++t;
        }
        octave = w16(decimal(t));
    } else {
        return;
    }
    const int i = pc % 12;
    char letter = spelling[i];
    char mark = 'o';
    if (letter == '#')
        letter = spelling[(i + 11) % 12], mark = '#';
    else if (letter == 'b')
        letter = spelling[(i + 1) % 12], mark = 'b';
    else if (letter == '>')
        letter = spelling[(i + 1) % 12], mark = 'n';
    else if (letter == '<')
        letter = spelling[(i + 11) % 12], mark = 'n';
    const i16 column = w16(30 + 7 * (octave - centre) + step[letter - 'A']);
    if (column >= 0 && column < 62) cells[static_cast<std::size_t>(column)] = mark;
}

}  // namespace

outcome run(const std::vector<std::string>& args, std::string_view input, std::size_t out_limit) {
    model m{out_limit, {}};
    const std::string blank = "                    | | | | |   | | | | |                     ";
    const std::string bar = ". . . . . . . . . . +-+-+-F-+---+-G-+-+-+ . . . . . . . . . . ";
    try {
        i16 t = 96, b = 4, d = 4, k = 0, l = 1, c = 4;
        for (const std::string& a : args) {
            if (a.empty() || (a[0] != '-' && a[0] != '/')) continue;
            const char letter = a.size() > 1 ? a[1] : '\0';
            const char up =
                (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
            const std::string text = a.size() > 2 ? a.substr(2) : "";
            const i16 v = w16(decimal(text.c_str()));
            if (up == 'T')
                t = v;
            else if (up == 'B')
                b = v;
            else if (up == 'D')
                d = v;
            else if (up == 'L')
                l = v;
            else if (up == 'C')
                c = v;
            else if (up == 'K') {
                k = v;
                m.put("Key is:" + std::string(text.c_str()) + "\r\n");
            } else {
                m.result.err = "vemra Text->Score by Taloberinth \r\n";
                return m.result;  // the usage text itself is checked elsewhere
            }
        }
        const i16 whole = w16(4 * t);
        if (d == 0 || (whole == -32768 && d == -1)) {
            m.result.status = 1;
            m.result.err = "\r\nDivision by 0\r\n";
            return m.result;
        }
        const i16 row_ticks = w16(whole / d);
        if (row_ticks < 0) {
            m.result.status = 1;
            m.result.err = "negative";
            return m.result;
        }
        i32 row_time = w32(static_cast<long long>(l - 1) * row_ticks * b);
        const char* spelling = spellings[(k > 6 || k < -6) ? 6 : k + 6];
        std::string cells = blank;
        auto division_by_zero = [&] {
            m.result.status = 1;
            m.result.err = "\r\nDivision by 0\r\n";
            return m.result;
        };
        auto bar_test = [&](i32 time) { return static_cast<long long>(time / row_ticks) % b == 0; };

        std::size_t at = 0;
        bool ended = false;
        for (;;) {
            // One read of at most 98 characters, as a text-mode stream gives them.
            std::string piece;
            while (!ended && piece.size() < 98 && at < input.size()) {
                const char ch = input[at++];
                if (ch == '\r') continue;
                if (ch == 26) {
                    ended = true;
                    break;
                }
                piece += ch;
                if (ch == '\n') break;
            }
            if (piece.empty()) break;
            if (row_ticks == 0) return division_by_zero();
            const i32 sum =
                w32(static_cast<long long>(w32(decimal(piece.c_str()))) + row_ticks / 2);
            const i32 event_time = sum - sum % row_ticks;
            while (row_time < event_time) {
                if (b == 0) return division_by_zero();
                if (bar_test(row_time)) m.put(bar + "\r\n");
                m.put(cells + "\r\n");
                cells = blank;
                row_time = w32(static_cast<long long>(row_time) + row_ticks);
            }
            const char* token = piece.c_str();
            while (*token >= '0' && *token <= '9') ++token;
            while (*token != '\0' && std::strchr(" \t\n\v\f\r", *token)) ++token;
            place(cells, spelling, c, token);
        }
        if (row_ticks == 0 || b == 0) return division_by_zero();
        if (bar_test(row_time)) m.put(bar + "\r\n");
        m.put(cells + "\r\n");
    } catch (const stop&) {
    }
    return m.result;
}

}  // namespace vemra::reference
