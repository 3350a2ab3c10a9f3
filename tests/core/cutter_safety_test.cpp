// What a cut must never do: write over its own source, report a failure as
// success, leave half a file or a stray temporary behind, replace a device,
// or lose its place in a source beyond 2 GiB.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/fixed_rate/segment_cutter.h"
#include "core/fixed_rate/segment_cutter_internal.h"
#include "tests/support/case_name.h"
#include "tests/core/cut_fixture.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace fs = std::filesystem;

namespace {

using cutfixture::Expected;
using cutfixture::FileSizeCap;
using cutfixture::Listing;
using cutfixture::SampleTag;
using cutfixture::Source417;

// Stands in a target before a cut is tried. It is ten bytes that no cut could produce, so reading
// them back proves the target was never opened for writing or replaced.
const std::vector<uint8_t> OLD_TARGET = {'o', 'l', 'd', ' ', 't', 'a', 'r', 'g', 'e', 't'};

// ---- The target names the source itself --------------------------------

struct SameFileCase {
    // Becomes the readable suffix of the test's name through CaseName, and is what PrintTo shows.
    const char* name;
    // Makes, inside the folder, another name for "src/in.mp3"; returns it.
    std::function<std::string(const fixtures::TempDir&)> otherName;
};

// GoogleTest prints a failing parameter through this overload, found because it sits in the same
// namespace as the type. Without it the report would show the raw bytes of the struct, since a
// std::function has no printed form.
void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class TargetIsSource : public testing::TestWithParam<SameFileCase> {};

// Both entry points run on the same files one after the other, so the checks on the source at the
// end cover the pair. The expected error is one the caller can tell apart from an unwritable
// target.
TEST_P(TargetIsSource, IsRefusedAndTheSourceStaysWhole)
{
    fixtures::TempDir dir;
    fs::create_directory(dir.file("src"));
    const std::string sourcePath = dir.file("src/in.mp3");
    const std::vector<uint8_t> source = Source417(400000);
    fixtures::WriteBytes(sourcePath, source);
    const std::string target = GetParam().otherName(dir);
    const Id3v1Block tag = SampleTag();

    EXPECT_EQ(CutSegmentWithReason(sourcePath, target, 1, 5, &tag), CutResult::TargetIsSource);
    EXPECT_FALSE(CutSegment(sourcePath, target, 1, 5, &tag));
    EXPECT_EQ(fixtures::ReadBytes(sourcePath), source);
    // Only the source's own folder is listed. The aliases are made outside it, so a second entry
    // here could only be something the cut left behind.
    EXPECT_EQ(Listing(dir.file("src")), std::vector<std::string>{"in.mp3"});
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, TargetIsSource,
    testing::Values(SameFileCase{"IdenticalPath",
                                 [](const fixtures::TempDir& d) { return d.file("src/in.mp3"); }},
                    SameFileCase{"DotDotSpelling",
                                 [](const fixtures::TempDir& d) {
                                     // The folder has to exist although the path leaves it again
                                     // at once: the system walks through "other" before it applies
                                     // "..", and would otherwise report a missing path instead of
                                     // reaching the source.
                                     fs::create_directory(d.file("other"));
                                     return d.file("other/../src/./in.mp3");
                                 }},
                    SameFileCase{"Symlink",
                                 [](const fixtures::TempDir& d) {
                                     // A relative link is resolved from the folder that holds the
                                     // link, not from the working directory, so "src/in.mp3" is
                                     // right for a link placed at the top of the temporary folder.
                                     fs::create_symlink("src/in.mp3", d.file("link.mp3"));
                                     return d.file("link.mp3");
                                 }},
                    SameFileCase{"HardLink",
                                 [](const fixtures::TempDir& d) {
                                     // A hard link has no path to resolve: both names are equal
                                     // entries for one inode. Comparing paths, even fully resolved
                                     // ones, would miss this case; it takes the identity of the
                                     // file itself.
                                     fs::create_hard_link(d.file("src/in.mp3"), d.file("hard.mp3"));
                                     return d.file("hard.mp3");
                                 }}),
    fixtures::CaseName());

// ---- Failed cuts change nothing ------------------------------------------

struct FailedCutCase {
    const char* name;
    // Puts whatever the case needs at the source path, or nothing at all for a missing source. It
    // may be a FIFO, a link or a folder as well as a regular file.
    std::function<void(const std::string& sourcePath)> makeSource;
    // Both tests ask for ten seconds from here. A start of -3 therefore ends at 7, inside the
    // file, and is still expected to copy nothing: the range is refused, not trimmed to begin at
    // 0. A start of 60 falls at byte 957796 with 417-byte frames at 38.28125 a second.
    int32_t startSeconds;
    CutResult expected;
};

void PrintTo(const FailedCutCase& c, std::ostream* os) { *os << c.name; }

class FailedCut : public testing::TestWithParam<FailedCutCase> {};

TEST_P(FailedCut, KeepsAnExistingTargetAndCreatesNothing)
{
    const FailedCutCase& c = GetParam();
    fixtures::TempDir dir;
    c.makeSource(dir.file("in.mp3"));
    fixtures::WriteBytes(dir.file("out.mp3"), OLD_TARGET);
    // Taken after the source and the old target are in place, so one comparison fits every case,
    // including those where the source is missing or is a folder. An extra name afterwards is a
    // stray temporary.
    const std::vector<std::string> before = Listing(dir.path());
    const Id3v1Block tag = SampleTag();

    EXPECT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file("out.mp3"), c.startSeconds,
                                   c.startSeconds + 10, &tag),
              c.expected);
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")), OLD_TARGET);
    EXPECT_EQ(Listing(dir.path()), before);
}

// The same failures with no target beforehand and no tag, through the call that returns only a
// bool. Here the unchanged listing also proves that no empty or partial target appeared.
TEST_P(FailedCut, CreatesNoTarget)
{
    const FailedCutCase& c = GetParam();
    fixtures::TempDir dir;
    c.makeSource(dir.file("in.mp3"));
    const std::vector<std::string> before = Listing(dir.path());

    EXPECT_FALSE(CutSegment(dir.file("in.mp3"), dir.file("out.mp3"), c.startSeconds,
                            c.startSeconds + 10, nullptr));
    EXPECT_EQ(Listing(dir.path()), before);
}

// The expected results draw a line between a source that cannot serve as a file (missing, FIFO,
// device, folder), which is SourceUnreadable, and a regular file without usable audio, which is
// NoFrame. /dev/zero matters because reading it never reaches an end, so a search for a frame
// there might not stop.
INSTANTIATE_TEST_SUITE_P(
    Sources, FailedCut,
    testing::Values(
        FailedCutCase{"MissingSource", [](const std::string&) {}, 0, CutResult::SourceUnreadable},
        FailedCutCase{"EmptySource", [](const std::string& p) { fixtures::WriteBytes(p, {}); }, 0,
                      CutResult::NoFrame},
        FailedCutCase{
            "NotAnMp3",
            [](const std::string& p) { fixtures::WriteBytes(p, std::vector<uint8_t>(5000, 'x')); },
            0, CutResult::NoFrame},
        FailedCutCase{"StartBeyondTheEnd",
                      [](const std::string& p) { fixtures::WriteBytes(p, Source417(100000)); }, 60,
                      CutResult::NothingToCopy},
        FailedCutCase{"StartBeforeTheFile",
                      [](const std::string& p) { fixtures::WriteBytes(p, Source417(100000)); }, -3,
                      CutResult::NothingToCopy},
        // A FIFO with no writer would block the open for ever; the test's TIMEOUT catches that.
        FailedCutCase{"FifoWithoutWriter",
                      [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 0,
                      CutResult::SourceUnreadable},
        FailedCutCase{"LinkToZeroDevice",
                      [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, 0,
                      CutResult::SourceUnreadable},
        FailedCutCase{"Folder", [](const std::string& p) { fs::create_directory(p); }, 0,
                      CutResult::SourceUnreadable}),
    fixtures::CaseName());

// The counterpart of the /dev/zero link above: a link as such is no reason to refuse a source,
// only what it leads to. Ten seconds in is 417 x 10 x 38.28125 = 159632.8, cut down to byte
// 159632; twenty seconds gives 319265, so 159633 bytes are copied.
TEST(SourcePlace, SymlinkedSourceIsCut)
{
    fixtures::TempDir dir;
    const std::vector<uint8_t> source = Source417(400000);
    fixtures::WriteBytes(dir.file("real.mp3"), source);
    fs::create_symlink("real.mp3", dir.file("in.mp3"));
    ASSERT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file("out.mp3"), 10, 20, nullptr),
              CutResult::Ok);
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")), Expected(source, 159632, 159633, nullptr));
}

TEST(TargetPlace, MissingFolderIsUnwritable)
{
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(100000));
    EXPECT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file("none/out.mp3"), 0, 1, nullptr),
              CutResult::TargetUnwritable);
    // The missing folder must not be created on the way to the failure either.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"in.mp3"});
}

TEST(TargetPlace, NamesWithoutAFileAreUnwritable)
{
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(100000));
    // A target without a folder part would put its temporary file in the working directory, so
    // that folder is compared before and after as well as the test's own.
    const std::vector<std::string> here = Listing(".");
    for (const std::string& target : {std::string(), dir.path() + "/"}) {
        EXPECT_EQ(CutSegmentWithReason(dir.file("in.mp3"), target, 0, 1, nullptr),
                  CutResult::TargetUnwritable)
            << "'" << target << "'";
    }
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"in.mp3"});
    EXPECT_EQ(Listing("."), here);
}

// Runs `job` where file permissions bind: in a child process under the
// nobody user (65534) when this process is root, which permissions never
// stop, else right here. Returns what `job` returned, or -1.
int WithoutRootPowers(const std::function<int()>& job)
{
    // Root passes the permission checks this helper is meant to exercise, so only root needs the
    // child process. Any other user is already bound by them.
    if (geteuid() != 0)
        return job();
    // The job runs in a copy of this process. Test assertions made inside it would be lost to the
    // parent, so it must report through its return value alone, and that value has to fit an exit
    // status: 0 to 254, with 255 kept for a failed change of user.
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The order matters: dropping groups and changing the group both need root, which setuid
        // gives up for good. With setuid first, the other two calls would fail.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(255);
        // _exit skips the exit handlers and the flushing of stdio buffers inherited from the
        // parent. A plain exit would run the test program's cleanup a second time and could print
        // its buffered output twice.
        _exit(job());
    }
    int status = 0;
    // A child killed by a signal has no exit status to read, so it counts as not run.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(TargetPlace, ReadOnlyTargetIsRefusedThoughItsFolderIsWritable)
{
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(400000));
    fixtures::WriteBytes(dir.file("out.mp3"), OLD_TARGET);
    // The folder is opened to everyone so that the nobody user can reach the files and could
    // create or rename entries here. Replacing a file by rename needs only the folder's
    // permission, so a cutter that never looked at the target's own mode would succeed.
    fs::permissions(dir.path(), fs::perms::all);
    // The source stays readable to others; otherwise the cut would stop at the source and the
    // target would never be tested.
    fs::permissions(dir.file("in.mp3"),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.file("out.mp3"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const int result = WithoutRootPowers([&] {
        return static_cast<int>(
            CutSegmentWithReason(dir.file("in.mp3"), dir.file("out.mp3"), 1, 2, nullptr));
    });
    // The result is compared as a number because it may have come through an exit status. -1 and
    // 255 are no CutResult, so the message describes the value only between them.
    EXPECT_EQ(result, static_cast<int>(CutResult::TargetUnwritable))
        << (result >= 0 && result < 255 ? DescribeCutResult(static_cast<CutResult>(result))
                                        : "not run");
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")), OLD_TARGET);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.mp3", "out.mp3"}));
}

TEST(TargetPlace, FolderAsTargetStaysAFolder)
{
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(100000));
    // The folder is empty, which makes it the easiest kind to remove by mistake; it has to survive
    // as a folder under the same name.
    fs::create_directory(dir.file("out.mp3"));
    EXPECT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file("out.mp3"), 0, 1, nullptr),
              CutResult::TargetUnwritable);
    EXPECT_TRUE(fs::is_directory(dir.file("out.mp3")));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.mp3", "out.mp3"}));
}

// ---- Short writes are failures -------------------------------------------

struct ShortWriteCase {
    const char* name;
    // The largest size in bytes a file may grow to while the cut runs.
    rlim_t cap;
    int32_t endSeconds;  // from 0 s; 1 s = 15963 bytes
};

void PrintTo(const ShortWriteCase& c, std::ostream* os) { *os << c.name; }

class ShortWrite : public testing::TestWithParam<ShortWriteCase> {};

TEST_P(ShortWrite, FailsAndKeepsTheOldTarget)
{
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(1000000));
    fixtures::WriteBytes(dir.file("out.mp3"), OLD_TARGET);
    const Id3v1Block tag = SampleTag();
    // Declared outside the block so that the cap is gone before anything is checked: the limit
    // holds for the whole process and could also hit a test log being written.
    CutResult result;
    {
        FileSizeCap cap(GetParam().cap);
        result = CutSegmentWithReason(dir.file("in.mp3"), dir.file("out.mp3"), 0,
                                      GetParam().endSeconds, &tag);
    }
    EXPECT_EQ(result, CutResult::WriteFailed) << DescribeCutResult(result);
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")), OLD_TARGET);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.mp3", "out.mp3"}));
}

// Five seconds make 79816 bytes of audio, and the ID3v1 tag adds 128, 79944 in all. A cap of 79916
// lets all the audio and 100 bytes of the tag through, so only a cutter that checks its very last
// write notices. Fifty seconds make 798164 bytes, far past the cap of 100000.
INSTANTIATE_TEST_SUITE_P(
    Caps, ShortWrite,
    testing::Values(
        // Everything fits the stream's buffer: the failure shows when it is flushed.
        ShortWriteCase{"FailsOnFlush", 50000, 5},
        // The buffer spills during the copy loop.
        ShortWriteCase{"FailsInTheLoop", 100000, 50},
        // Only the last bytes of the tag pass the cap.
        ShortWriteCase{"CapFallsInsideTheTag", 79816 + 100, 5}),
    fixtures::CaseName());

// /dev/full accepts being opened but answers every write with "no space left". The device must be
// written directly: replacing it by rename, as for a regular file, would report success and, for
// root, turn the device into an ordinary file.
TEST(DeviceTarget, FullDeviceFailsAndStaysADevice)
{
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(400000));
    const Id3v1Block tag = SampleTag();
    EXPECT_EQ(CutSegmentWithReason(dir.file("in.mp3"), "/dev/full", 1, 2, &tag),
              CutResult::WriteFailed);
    EXPECT_FALSE(CutSegment(dir.file("in.mp3"), "/dev/full", 1, 2, &tag));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // Other processes may add or remove devices meanwhile, so the check looks for the temporary's
    // name part instead of comparing two whole listings.
    for (const std::string& name : Listing("/dev"))
        EXPECT_EQ(name.find(".corvane-"), std::string::npos) << "stray temporary /dev/" << name;
}

// ---- Where the result lands ----------------------------------------------

TEST(TargetPlace, SymlinkedTargetReplacesThePointedFileAndKeepsTheLink)
{
    fixtures::TempDir dir;
    fs::create_directory(dir.file("links"));
    fs::create_directory(dir.file("files"));
    const std::vector<uint8_t> source = Source417(400000);
    fixtures::WriteBytes(dir.file("in.mp3"), source);
    fixtures::WriteBytes(dir.file("files/real.mp3"), OLD_TARGET);
    // The link text is relative to "links", not to the working directory. A cutter that read the
    // link and used its text as it stands would look in the wrong place.
    fs::create_symlink("../files/real.mp3", dir.file("links/out.mp3"));
    const Id3v1Block tag = SampleTag();

    ASSERT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file("links/out.mp3"), 10, 20, &tag),
              CutResult::Ok);
    EXPECT_TRUE(fs::is_symlink(dir.file("links/out.mp3")));
    EXPECT_EQ(fs::read_symlink(dir.file("links/out.mp3")), fs::path("../files/real.mp3"));
    EXPECT_EQ(fixtures::ReadBytes(dir.file("files/real.mp3")),
              Expected(source, 159632, 159633, &tag));
    // Link and file lie in different folders, so both are listed: a temporary could be left beside
    // either.
    EXPECT_EQ(Listing(dir.file("links")), std::vector<std::string>{"out.mp3"});
    EXPECT_EQ(Listing(dir.file("files")), std::vector<std::string>{"real.mp3"});
}

TEST(TargetPlace, LongestNamesAreCutAndReplaced)
{
    const std::vector<uint8_t> source = Source417(400000);
    // Up to the 255 bytes a file name may hold; the temporary file beside it
    // must fit as well.
    for (const size_t length : {241u, 250u, 255u}) {
        SCOPED_TRACE(length);
        fixtures::TempDir dir;
        fixtures::WriteBytes(dir.file("in.mp3"), source);
        // The length counts the four bytes of ".mp3". At 255 there is no room to form a temporary
        // name by adding anything to the target's full name.
        const std::string name = std::string(length - 4, 'n') + ".mp3";
        ASSERT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file(name), 10, 20, nullptr),
                  CutResult::Ok);
        // The first cut creates the target and this puts old bytes in its place, so the second cut
        // takes the replacing path with the same long name.
        fixtures::WriteBytes(dir.file(name), OLD_TARGET);
        ASSERT_EQ(CutSegmentWithReason(dir.file("in.mp3"), dir.file(name), 10, 20, nullptr),
                  CutResult::Ok);
        EXPECT_EQ(fixtures::ReadBytes(dir.file(name)), Expected(source, 159632, 159633, nullptr));
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.mp3", name}));
    }
}

TEST(TargetPlace, DanglingSymlinkCreatesThePointedFile)
{
    fixtures::TempDir dir;
    fs::create_directory(dir.file("files"));
    const std::vector<uint8_t> source = Source417(400000);
    fixtures::WriteBytes(dir.file("in.mp3"), source);
    // The link leads to a name that does not exist yet, though its folder does. The new file has
    // to appear there, with the link left as it was.
    fs::create_symlink("files/new.mp3", dir.file("out.mp3"));

    ASSERT_TRUE(CutSegment(dir.file("in.mp3"), dir.file("out.mp3"), 10, 20, nullptr));
    EXPECT_TRUE(fs::is_symlink(dir.file("out.mp3")));
    EXPECT_EQ(fixtures::ReadBytes(dir.file("files/new.mp3")),
              Expected(source, 159632, 159633, nullptr));
}

// A replaced file is a new inode, so its mode has to be carried over on purpose. The set-user,
// set-group and sticky bits are dropped: 06775 becomes 0775. That row also shows the mode does not
// pass through the umask, since a common 022 would leave 0755.
TEST(TargetPlace, ReplacedTargetKeepsItsPermissionsButNoSpecialBits)
{
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {
        {0640, 0640}, {0755, 0755}, {04755, 0755}, {02750, 0750}, {01644, 0644}, {06775, 0775},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.before);
        fixtures::TempDir dir;
        fixtures::WriteBytes(dir.file("in.mp3"), Source417(400000));
        fixtures::WriteBytes(dir.file("out.mp3"), OLD_TARGET);
        ASSERT_EQ(chmod(dir.file("out.mp3").c_str(), c.before), 0);

        ASSERT_TRUE(CutSegment(dir.file("in.mp3"), dir.file("out.mp3"), 1, 2, nullptr));
        struct stat info {};
        ASSERT_EQ(stat(dir.file("out.mp3").c_str(), &info), 0);
        // The mask keeps the twelve permission and special bits and removes the file type, which
        // st_mode also holds.
        EXPECT_EQ(info.st_mode & 07777, c.after) << std::oct << (info.st_mode & 07777);
        EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")).size(), 15963u);
    }
}

TEST(TargetPlace, ReplacedTargetKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    fixtures::TempDir dir;
    fixtures::WriteBytes(dir.file("in.mp3"), Source417(400000));
    fixtures::WriteBytes(dir.file("out.mp3"), OLD_TARGET);
    // The target is given away before the cut, so a file newly made by root would show root as
    // owner unless the cut hands it on.
    ASSERT_EQ(chown(dir.file("out.mp3").c_str(), 65534, 65534), 0);

    ASSERT_TRUE(CutSegment(dir.file("in.mp3"), dir.file("out.mp3"), 1, 2, nullptr));
    struct stat info {};
    ASSERT_EQ(stat(dir.file("out.mp3").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")).size(), 15963u);
}

TEST(TargetPlace, FifoIsWrittenInPlace)
{
    fixtures::TempDir dir;
    const std::vector<uint8_t> source = Source417(400000);
    fixtures::WriteBytes(dir.file("in.mp3"), source);
    const std::string fifo = dir.file("out.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // Polled by this thread while the reader sets it, hence atomic. The received bytes need no
    // such care because they are read only after the join.
    std::atomic<bool> done{false};
    std::vector<uint8_t> received;
    // The reader has to be running before the cut starts, because opening a FIFO for writing waits
    // until someone opens it for reading, and the other way round.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        done = true;
    });
    const Id3v1Block tag = SampleTag();
    // More than a pipe holds, so the cut only ends while someone reads.
    const CutResult result = CutSegmentWithReason(dir.file("in.mp3"), fifo, 10, 20, &tag);
    // Should the cut have failed before opening the pipe, a writer of our own
    // lets the reader see the end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        // With O_NONBLOCK this open fails at once when nobody is reading, instead of hanging. When
        // the reader is still waiting for a writer, it succeeds and releases it, and the close
        // then gives it an end of file. No byte is written, so the received data stays as the cut
        // left it.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();

    EXPECT_EQ(result, CutResult::Ok) << DescribeCutResult(result);
    EXPECT_EQ(received, Expected(source, 159632, 159633, &tag));
    struct stat info {};
    // lstat looks at the name itself, so a link put in the FIFO's place would not pass for it.
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.mp3", "out.mp3"}));
}

// ---- Sources beyond 2 GiB ------------------------------------------------

TEST(LargeSource, CutsBeyondTwoGibibytesAtTheRightBytes)
{
    fixtures::TempDir dir;
    const std::string path = dir.file("big.mp3");
    // Nothing is stored for the holes, which read as zeros, so the file takes hardly any disk
    // space where the file system supports them.
    const int64_t size = int64_t{5} << 29;  // 2.5 GiB, sparse
    // 417 x 140000 x 38.28125 = 2234859375, past 2^31.
    const int64_t startOffset = 2234859375;
    const int64_t stretch = 15963;  // one second
    const std::vector<uint8_t> marker = {'m', 'a', 'r', 'k', 'e', 'r', ' ', 'p', 'a',
                                         's', 't', ' ', '2', ' ', 'G', 'i', 'B'};
    {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The only frame header in the file, and it gives frames of 417 bytes. Zeros follow, so
        // second 140000 can be found only by calculating from this header, not by stepping from
        // frame to frame.
        const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
        ASSERT_EQ(pwrite(fd, header, 4, 0), 4);
        ASSERT_EQ(pwrite(fd, marker.data(), marker.size(), startOffset),
                  static_cast<ssize_t>(marker.size()));
        // The 17-byte marker is written again so that it ends exactly where the cut should. With
        // one at each end, a start or an end that is off by a single byte breaks the comparison.
        ASSERT_EQ(pwrite(fd, marker.data(), marker.size(), startOffset + stretch - 17),
                  static_cast<ssize_t>(marker.size()));
        // Extends the file past the last marker, which ends at byte 2234875338, below the
        // 2684354560 set here, so nothing written is cut off.
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }

    ASSERT_EQ(CutSegmentWithReason(path, dir.file("out.mp3"), 140000, 140001, nullptr),
              CutResult::Ok);
    std::vector<uint8_t> expected(static_cast<size_t>(stretch), 0);
    std::copy(marker.begin(), marker.end(), expected.begin());
    std::copy(marker.begin(), marker.end(), expected.end() - 17);
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")), expected);

    // The last second of the file: from its offset to the end.
    const int64_t lastStart = 417 * int64_t{167000} * 1225 / 32;  // 2665867968
    ASSERT_LT(lastStart, size);
    // Second 170000 would fall at byte 2713757812, past the end of the file, so the cut has to
    // stop at the end: 2684354560 - 2665867968 = 18486592 bytes.
    ASSERT_TRUE(CutSegment(path, dir.file("tail.mp3"), 167000, 170000, nullptr));
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(dir.file("tail.mp3"))), size - lastStart);
}

}  // namespace
