// The file-descriptor streams and the disk: bytes pass unchanged whatever the
// system does to text, a pipe whose reader has gone is EPIPE, and a file that
// cannot be opened says why.
#include "io/fd_stream.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "io/whole_input.hpp"
#include "testing/broken_pipe.hpp"
#include "testing/temp_dir.hpp"

namespace vemra {
namespace {

// Every byte value, then those a text mode changes: CR LF, a lone LF and CR,
// a Ctrl-Z with more after it.
std::string every_byte() {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    return bytes + "\r\n\n\r\x1a" + "after";
}

TEST(FdStreams, EveryByteGoesThroughUnchanged) {
    const std::string bytes = every_byte();
    const std::string path = test::temp_path("bytes");

    // Descriptors opened the plain way, which on Windows is text mode.
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    EXPECT_EQ(fd_sink(out).write(bytes.data(), bytes.size()), 0);
    ::close(out);
    EXPECT_EQ(test::read_file(path), bytes);

    const int in = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    fd_source source(in);
    EXPECT_EQ(source.size_hint(), bytes.size());
    std::string got;
    char block[7];
    for (long n; (n = source.read(block, sizeof block)) > 0;)
        got.append(block, static_cast<std::size_t>(n));
    ::close(in);
    EXPECT_EQ(got, bytes);

    disk files;
    const byte_block whole = read_whole(*files.open(path));
    EXPECT_EQ(std::string(whole.bytes().begin(), whole.bytes().end()), bytes);
}

TEST(FdStreams, APipeWithoutReaderIsABrokenPipe) {
    const test::broken_pipe pipe;
    ASSERT_GE(pipe.write_end, 0);
    EXPECT_EQ(fd_sink(pipe.write_end).write("0 60\n", 5), EPIPE);
}

TEST(Disk, AFileThatCannotBeReadSaysWhy) {
    // The errno value of opening and reading `name` whole, 0 if it all worked.
    const auto error_reading = [](const std::string& name) {
        disk files;
        try {
            read_whole(*files.open(name));
        } catch (const io_failure& failure) {
            EXPECT_EQ(failure.direction, io_failure::reading);
            return failure.error;
        }
        return 0;
    };
    EXPECT_EQ(error_reading(test::temp_path("missing.mid")), ENOENT);
    // Linux opens a folder and fails to read it; Windows fails to open it.
    EXPECT_EQ(error_reading(test::temp_path("")), EISDIR);
}

}  // namespace
}  // namespace vemra
