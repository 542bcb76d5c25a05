// vemra's command line: the six settings, each an option letter and a number.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/out_buffer.hpp"
#include "staff/settings.hpp"

namespace vemra {

struct argument_result {
    settings values;
    bool usage = false;  // an unrecognised option: the run ends with the usage text
};

// Reads the arguments after the program name in order. Each key option
// writes its "Key is:" line to `out` at once. Arguments that are not options
// are skipped; reading stops at the first unrecognised option.
argument_result read_arguments(std::span<const std::string> args, out_buffer& out);

// The usage text, CR LF line ends included.
inline constexpr char usage_text[] =
    "vemra Text->Score by Taloberinth \r\n"
    "Options are: \r\n"
    "\tTn: TickPerQuart \r\n"
    "\tBn: Beat(Quart)PerBar \r\n"
    "\tDn: DisplayResolution \r\n"
    "\tKn: Key \r\n"
    "\tLn: set start Location by bar \r\n"
    "\tCn: set Center C octave \r\n";

}  // namespace vemra
