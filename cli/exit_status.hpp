// The exit statuses of vemra-midi.
#pragma once

namespace vemra::cli {

constexpr int exit_ok = 0;
constexpr int exit_damaged = 1;  // a damaged file read in part, or a write error
constexpr int exit_failed = 2;   // nothing read: bad command line, unreadable file, not MIDI

}  // namespace vemra::cli
