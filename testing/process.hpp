// Runs the real programs as processes, for the tests that need them: exit
// statuses, signals, the two streams kept apart, files and pipes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vemra::test {

struct process_exit {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

struct process_streams {
    std::string in = "/dev/null";
    int in_fd = -1;        // used instead of `in` when not -1
    std::string out_path;  // empty: captured into process_exit::out
    int out_fd = -1;       // used instead of `out_path` when not -1
};

// Runs `argv` (argv[0] is the program's path) with SIGPIPE at its default,
// as from a shell.
process_exit run_process(const std::vector<std::string>& argv, const process_streams& streams = {});

// Runs a shell script in which $VEMRA and $VEMRA_MIDI name the two programs
// and $SAMPLES the folder of samples.
process_exit run_shell(const std::string& script);

// A pseudo-terminal at which `typed` is already typed, for a program's
// standard input (`fd`); closed when it goes. `open` is false where the
// system gives none.
class typed_terminal {
  public:
    explicit typed_terminal(std::string_view typed);
    ~typed_terminal();
    typed_terminal(const typed_terminal&) = delete;
    typed_terminal& operator=(const typed_terminal&) = delete;

    bool open() const { return terminal_ >= 0; }
    int fd() const { return terminal_; }

  private:
    int master_ = -1;
    int terminal_ = -1;
};

}  // namespace vemra::test
