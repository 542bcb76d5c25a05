// A pipe whose reader has gone, for tests of a failed write. On Linux,
// SIGPIPE is ignored while it lives, so the write fails with EPIPE instead of
// ending the test program; Windows has no such signal.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace vemra::test {

class broken_pipe {
  public:
    broken_pipe() {
        int ends[2] = {-1, -1};
#ifdef _WIN32
        _pipe(ends, 4096, _O_BINARY);
#else
        old_handler_ = std::signal(SIGPIPE, SIG_IGN);
        if (::pipe(ends) != 0) ends[0] = ends[1] = -1;
#endif
        if (ends[0] >= 0) ::close(ends[0]);
        write_end = ends[1];
    }
    ~broken_pipe() {
        if (write_end >= 0) ::close(write_end);
#ifndef _WIN32
        std::signal(SIGPIPE, old_handler_);
#endif
    }
    broken_pipe(const broken_pipe&) = delete;
    broken_pipe& operator=(const broken_pipe&) = delete;

    int write_end;

  private:
#ifndef _WIN32
    void (*old_handler_)(int);
#endif
};

}  // namespace vemra::test
