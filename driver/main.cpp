// vemra: timed note events on standard input, a text score on standard output.
#include "driver/vemra.hpp"
#include "io/fd_io.hpp"

int main(int argc, char** argv) {
    vemra::fd_source in(0);
    vemra::fd_sink out(1);
    vemra::fd_sink err(2);
    const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0);
    return vemra::run(args, in, out, err);
}
