// Reading the tag at the end of a file: short, odd and missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tags/tag_record.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"

using namespace corvane;

namespace {

// The test body compares a found record with exactly these fields, so a case that expects a record
// has to end its file with this tag.
std::vector<uint8_t> Tag()
{
    return tagblock::Make("Song", "Singer", "Record", "2001", "Note", 12);
}

// `a` is taken by value, so the caller's bytes stay as they were while the copy grows.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FileCase {
    const char* name;
    // Writes the file at the path; leaves it out for a missing file.
    std::function<void(const std::string&)> make;
    // False means that ReadFileTag must return null, whether the file lacks a tag or cannot be
    // read as a file at all.
    bool expectRecord;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ReadTag : public testing::TestWithParam<FileCase> {};

TEST_P(ReadTag, FindsATagOnlyInTheLast128Bytes)
{
    fixtures::TempDir dir;
    const std::string path = dir.file("song.mp3");
    // An ASSERT inside `make` returns from the lambda only; the test goes on and the failure is
    // still recorded.
    GetParam().make(path);
    const std::unique_ptr<TagRecord> record = ReadFileTag(path);
    // Stops on a mismatch, so the field checks below run only for a record that was expected.
    ASSERT_EQ(record != nullptr, GetParam().expectRecord);
    if (record) {
        EXPECT_EQ(record->present, 1);
        EXPECT_STREQ(record->title, "Song");
        EXPECT_STREQ(record->artist, "Singer");
        EXPECT_STREQ(record->album, "Record");
        EXPECT_STREQ(record->year, "2001");
        EXPECT_STREQ(record->comment, "Note");
        EXPECT_EQ(record->genre, 12);
    }
}

// The refused cases each break one condition. With one byte after the tag the file is 129 bytes
// long, and its last 128 start at the "A" of "TAG". The link to /dev/zero leads to a source
// without an end, where reading on until the end would not finish.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadTag,
    testing::Values(
        FileCase{"Exactly128Bytes", [](const std::string& p) { fixtures::WriteBytes(p, Tag()); },
                 true},
        FileCase{"TagAfterAudio",
                 [](const std::string& p) {
                     // The tag starts at byte 5000 of 5128, so it is found only by counting from
                     // the end.
                     fixtures::WriteBytes(p, Concat(std::vector<uint8_t>(5000, 0x33), Tag()));
                 },
                 true},
        FileCase{"Only127Bytes",
                 [](const std::string& p) {
                     // Dropping the genre byte leaves 127 bytes that still start with "TAG": the
                     // length alone must rule the file out.
                     auto t = Tag();
                     t.pop_back();
                     fixtures::WriteBytes(p, t);
                 },
                 false},
        FileCase{"TagOneByteBeforeTheEnd",
                 [](const std::string& p) { fixtures::WriteBytes(p, Concat(Tag(), {0x00})); },
                 false},
        FileCase{"LowercaseTag",
                 [](const std::string& p) {
                     // Size and position are right here, so the case of the identifier is the only
                     // ground for refusal.
                     fixtures::WriteBytes(p, tagblock::Make("Song", "", "", "", "", 0, "tag"));
                 },
                 false},
        FileCase{
            "NoTag",
            [](const std::string& p) { fixtures::WriteBytes(p, std::vector<uint8_t>(4000, 0x41)); },
            false},
        FileCase{"EmptyFile", [](const std::string& p) { fixtures::WriteBytes(p, {}); }, false},
        FileCase{"MissingFile", [](const std::string&) {}, false},
        FileCase{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); },
                 false},
        // Opening a FIFO with no writer would wait for ever; the test's TIMEOUT catches that.
        FileCase{"FifoWithoutWriter",
                 [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        FileCase{"LinkToZeroDevice",
                 [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                 false},
        FileCase{"LinkToTaggedFile",
                 [](const std::string& p) {
                     // The target lies beside the link in the temporary folder, so both go when
                     // the folder is removed.
                     fixtures::WriteBytes(p + ".real", Tag());
                     std::filesystem::create_symlink(p + ".real", p);
                 },
                 true}),
    fixtures::CaseName());

}  // namespace
