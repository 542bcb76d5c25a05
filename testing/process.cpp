#include "testing/process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "testing/temp_dir.hpp"

namespace vemra::test {

process_exit run_process(const std::vector<std::string>& argv, const process_streams& streams) {
    static int runs = 0;
    ++runs;
    const bool capture = streams.out_path.empty() && streams.out_fd < 0;
    const std::string out_path =
        capture ? temp_path("out" + std::to_string(runs)) : streams.out_path;
    const std::string err_path = temp_path("err" + std::to_string(runs));
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);  // whatever the test runner does
        const int in = streams.in_fd >= 0 ? streams.in_fd : ::open(streams.in.c_str(), O_RDONLY);
        const int out = streams.out_fd >= 0
                            ? streams.out_fd
                            : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(120);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    process_exit result;
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
    if (capture) result.out = read_file(out_path);
    result.err = read_file(err_path);
    ::unlink(err_path.c_str());
    if (capture) ::unlink(out_path.c_str());
    return result;
}

process_exit run_shell(const std::string& script) {
    const std::string prelude = "VEMRA='" VEMRA_BINARY "' VEMRA_MIDI='" VEMRA_MIDI_BINARY
                                "' SAMPLES='" VEMRA_SAMPLES "'; export VEMRA VEMRA_MIDI SAMPLES; ";
    return run_process({"/bin/sh", "-c", prelude + script});
}

typed_terminal::typed_terminal(std::string_view typed) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal_ >= 0 &&
        ::write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        ::close(terminal_);
        terminal_ = -1;
    }
}

typed_terminal::~typed_terminal() {
    if (terminal_ >= 0) ::close(terminal_);
    if (master_ >= 0) ::close(master_);
}

}  // namespace vemra::test
