// vemra: timed note events on standard input, a text score on standard output.
#include <string>
#include <vector>

#include "converter/convert.hpp"
#include "io/fd_stream.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    vemra::fd_source in(0);
    vemra::fd_sink out(1);
    vemra::fd_sink err(2);
    return vemra::run(args, in, out, err);
}
