// The notes on standard error for a user at a terminal, or one who names a
// file: when each is given, and what the system calls under them tell.
#include "converter/input_notes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/fd_stream.hpp"
#include "io/memory_stream.hpp"
#include "io/os_calls.hpp"
#include "testing/temp_dir.hpp"

namespace vemra::test {
namespace {

#ifdef _WIN32
const std::string waiting =
    "vemra: reading note events from standard input; end them with Ctrl-Z then Enter\r\n";
#else
const std::string waiting =
    "vemra: reading note events from standard input; end them with Ctrl-D\r\n";
#endif

std::string notes(const std::vector<std::string>& args, bool terminal) {
    memory_files files;
    files.files["song.txt"] = "0 60\n";
    files.files["/song.txt"] = "0 60\n";
    string_sink err;
    note_the_input(args, terminal, files, err);
    return err.text;
}

TEST(InputNotes, WaitingOnATerminalAndFilesThatAreNotRead) {
    const std::string not_read =
        "vemra: song.txt is not read: vemra reads standard input only (vemra < song.txt)\r\n";
    const std::string as_options =
        "vemra: /song.txt is read as options, not as a file: vemra reads standard input only "
        "(vemra < /song.txt)\r\n";
    const std::string skipped =
        "vemra: 480 is skipped and -T is read without a number: vemra's options take their "
        "number with no blank (-T480)\r\n";
    const struct {
        std::vector<std::string> args;
        bool terminal;
        std::string err;
    } cases[] = {
        {{}, true, waiting},
        {{}, false, ""},
        {{"-K2", "/T48"}, true, waiting},
        {{"song.txt"}, false, not_read},
        {{"-K2", "song.txt", "-T48", "song.txt"}, true, not_read + not_read + waiting},
        // Arguments that name no file are skipped silently, as always.
        {{"missing.txt", ""}, false, ""},
        // A path that starts with '/' is options, not a file: here the usage
        // text. It is said where the path names a file and is read.
        {{"/song.txt"}, false, as_options},
        {{"/missing.txt"}, false, ""},
        {{"-X", "/song.txt"}, false, ""},
        // A number apart from its option letter is skipped, and the letter
        // taken for 0, unless the options are read no further.
        {{"-T", "480"}, false, skipped},
        {{"/K", "+2", "-T48"},
         true,
         "vemra: +2 is skipped and /K is read without a number: "
         "vemra's options take their number with no blank (/K+2)\r\n" +
             waiting},
        {{"-K", "-1"}, false, ""},
        {{"-T"}, false, ""},
        {{"-T48", "480"}, false, ""},
        {{"-X", "-T", "480"}, false, ""},
        {{"-T", "48x"}, false, ""},
        // The usage text ends the run before it reads anything.
        {{"--help"}, true, ""},
        {{"-K1", "-X"}, true, ""},
        {{"song.txt", "-X"}, true, not_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + (c.terminal ? " on a terminal" : ""));
        EXPECT_EQ(notes(c.args, c.terminal), c.err);
    }
}

TEST(InputNotes, TheDiskNamesFilesButNotFoldersAndAFileIsNoTerminal) {
    const std::string file = write_file("notes.txt", "0 60\n");
    disk files;
    EXPECT_TRUE(files.names_a_file(file));
    EXPECT_FALSE(files.names_a_file(temp_path("missing.txt")));
    EXPECT_FALSE(files.names_a_file(file.substr(0, file.rfind('/'))));
    const int fd = os::open_for_reading(file.c_str());
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(os::is_terminal(fd));
    os::close_fd(fd);
}

}  // namespace
}  // namespace vemra::test
