// The zip reader on archives made in memory: stored and deflated entries, and
// each way an archive can be damaged or lie about its sizes.
#include "musicxml/zip_archive.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "testing/zip_writer.hpp"

namespace vemra::musicxml {
namespace {

using test::make_zip;
using test::zip_file;

std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string error_of(const std::string& archive, const std::string& entry) {
    try {
        const zip_archive zip(bytes_of(archive));
        const zip_entry* found = zip.find(entry);
        if (!found) return "no entry";
        zip.read(*found);
        return "";
    } catch (const zip_error& error) {
        return error.what;
    }
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntries) {
    const std::string big(100000, 'x');
    const std::string archive =
        make_zip({{"a.txt", "stored text", false}, {"dir/b.xml", big}, {"empty", ""}});
    const zip_archive zip(bytes_of(archive));
    ASSERT_EQ(zip.entries().size(), 3u);
    EXPECT_EQ(zip.entries()[1].method, 8);
    EXPECT_LT(zip.entries()[1].compressed_size, 1000u);
    EXPECT_EQ(zip.read(*zip.find("a.txt")), "stored text");
    EXPECT_EQ(zip.read(*zip.find("dir/b.xml")), big);
    EXPECT_EQ(zip.read(*zip.find("empty")), "");
    EXPECT_EQ(zip.find("b.xml"), nullptr);
}

// Info-ZIP's zip writes longer extra fields in the local headers than in the
// central directory: each entry's data starts after its local header's own.
TEST(ZipArchive, LocalExtraFieldsOfTheirOwnLengthAreSkipped) {
    std::vector<zip_file> files{{"mimetype", "application/vnd.recordare.musicxml", false},
                                {"score.xml", std::string(3000, 'y')},
                                {"stored.xml", "<score/>", false}};
    for (zip_file& f : files) {
        f.local_extra = test::info_zip_local_extra();
        f.central_extra = test::info_zip_central_extra();
    }
    files[2].central_extra.clear();  // and none in the directory
    const std::string archive = make_zip(files);
    const zip_archive zip(bytes_of(archive));
    ASSERT_EQ(zip.entries().size(), 3u);
    for (const zip_file& f : files) {
        SCOPED_TRACE(f.name);
        const zip_entry* entry = zip.find(f.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(zip.read(*entry), f.data);
    }
}

TEST(ZipArchive, DamageAndLiesAreRefused) {
    const std::string text(5000, 'a');
    const std::string good = make_zip({{"e", text}});
    std::string flipped = good;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x55);  // inside the deflate data
    struct damage_case {
        const char* name;
        std::string archive;
        const char* message;
    };
    const damage_case cases[] = {
        {"cut before its end record", good.substr(0, good.size() - 10),
         "cut short (no end record)"},
        {"cut inside the data", good.substr(0, 35) + good.substr(good.size() - 22),
         "its directory lies beyond its end"},
        {"a wrong CRC-32", make_zip({{"e", text, true, 0x12345678u}}), "CRC-32 does not match"},
        {"a stored wrong CRC-32", make_zip({{"e", text, false, 0u}}), "CRC-32 does not match"},
        {"more data than stated", make_zip({{"e", text, true, std::nullopt, 100u}}),
         "more than its stated size"},
        {"less data than stated", make_zip({{"e", text, true, std::nullopt, 4000u + 1001u}}),
         "another size than it states"},
        {"a size beyond deflate's reach", make_zip({{"e", text, true, std::nullopt, 100000000u}}),
         "states a size its data cannot have"},
        {"a size beyond the cap", make_zip({{"e", text, true, std::nullopt, 0xfffffff0u}}),
         "more than the 268435456 read"},
        {"damaged deflate data", flipped, ""},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = error_of(c.archive, "e");
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Zeros inflate a thousandfold: a cap below their size stops the read as
// soon as the output passes it.
TEST(ZipArchive, ACapStopsALargeInflation) {
    const std::string zeros(std::size_t{8} << 20, '\0');
    const std::string archive = make_zip({{"zeros", zeros}});
    const zip_archive zip(bytes_of(archive));
    try {
        zip.read(zip.entries()[0], 1 << 20);
        FAIL() << "read past the cap";
    } catch (const zip_error& error) {
        EXPECT_NE(error.what.find("more than the 1048576 read"), std::string::npos) << error.what;
    }
    EXPECT_EQ(zip.read(zip.entries()[0]).size(), zeros.size());
}

}  // namespace
}  // namespace vemra::musicxml
