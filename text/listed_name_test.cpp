// Names as listed: UTF-8 kept, control characters and broken bytes as '?',
// trimmed and cut by characters.
#include "text/listed_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vemra {
namespace {

TEST(ListedName, KeepsUtf8AndReplacesControlsAndBrokenBytes) {
    struct name_case {
        std::string raw;
        std::string listed;
    };
    const name_case cases[] = {
        {"Piano", "Piano"},
        {"  Flute  ", "Flute"},
        {"B\xE2\x99\xAD Trumpet", "B\xE2\x99\xAD Trumpet"},  // B, the flat sign
        {"Fl\xC3\xBBte \xF0\x9F\x8E\xBA", "Fl\xC3\xBBte \xF0\x9F\x8E\xBA"},
        {"a\tb\x1F"
         "c\x7F"
         "d",
         "a?b?c?d"},
        {"x\xC2\x80y\xC2\x9Fz\xC2\xA0", "x?y?z\xC2\xA0"},  // C1 controls; no-break space kept
        {"bad \xFF\xC0\xAF end", "bad ??? end"},           // no UTF-8; an overlong slash
        {"cut \xE2\x99", "cut ??"},                        // a character cut short
        {"\xED\xA0\x80", "???"},                           // a surrogate
        {"\xF4\x90\x80\x80", "????"},                      // past U+10FFFF
        {"\xE2\x80\xAEPiano", "?Piano"},                   // a bidirectional override
        {"\nPiano\r\nright hand\n", "Piano right hand"},   // line breaks as blanks
        {"   ", "-"},
        {"", "-"},
        {std::string(32, 'x'), std::string(32, 'x')},
        {std::string(33, 'x'), std::string(29, 'x') + "..."},
    };
    for (const name_case& c : cases) EXPECT_EQ(listed_name(c.raw), c.listed) << c.raw;
    // Cut by characters, never inside one.
    std::string flats;
    for (int i = 0; i < 40; ++i) flats += "\xE2\x99\xAD";
    std::string expected;
    for (int i = 0; i < 29; ++i) expected += "\xE2\x99\xAD";
    EXPECT_EQ(listed_name(flats), expected + "...");
    EXPECT_EQ(listed_name(flats.substr(0, 32 * 3)), flats.substr(0, 32 * 3));
}

}  // namespace
}  // namespace vemra
