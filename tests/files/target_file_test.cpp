// A target is written where no one sees it until it is complete, and
// nothing of it stays when it is not: abandoned, refused by a full disk, or
// cut short by a signal. The program runs these tests twice, the second
// time with CORVANE_NO_TMPFILE=1, for the named temporary files used where
// a file cannot be made without a name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/live_temporaries.h"
#include "files/platform_files.h"
#include "files/target_check.h"
#include "files/target_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/scratch_mount.h"

using namespace corvane;

namespace {

namespace fs = std::filesystem;
using fixtures::TempDir;

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string Text(const std::string& path)
{
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text)
{
    fixtures::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool NamedTemporariesAsked()
{
    const char* value = std::getenv("CORVANE_NO_TMPFILE");
    return value && std::strcmp(value, "1") == 0;
}

// Whether files in `folder` can be made without a name in this run.
bool UnnamedIn(const std::string& folder)
{
    bool supported = false;
    std::FILE* file = OpenUnnamedFile(folder, supported);
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// The names `folder` holds while a target is written: what it held before,
// and one temporary name more where the file cannot be unnamed.
void ExpectWritingShows(const std::string& folder, const std::set<std::string>& before,
                        bool unnamed)
{
    const std::set<std::string> now = Entries(folder);
    if (unnamed) {
        EXPECT_EQ(now, before) << "an unnamed file shows no name";
        return;
    }
    ASSERT_EQ(now.size(), before.size() + 1);
    for (const std::string& name : now) {
        if (!before.count(name)) {
            EXPECT_EQ(name.rfind(".corvane-", 0), 0u) << name;
        }
    }
}

TEST(TargetFile, NoOneSeesItBeforeItIsCompleteAndNothingStaysWhenAbandoned)
{
    const struct {
        const char* name;
        bool existing;  // "target.mp3" holds "old", mode 0640
        bool viaLink;   // written through "link.mp3", a symlink to it
        bool commit;
    } cases[] = {
        {"new, committed", false, false, true},
        {"new, abandoned", false, false, false},
        {"existing, committed", true, false, true},
        {"existing, abandoned", true, false, false},
        {"through a link, committed", true, true, true},
        {"through a link to a new file, committed", false, true, true},
        {"through a link, abandoned", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.file("target.mp3");
        if (c.existing) {
            WriteText(target, "old");
            ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        }
        if (c.viaLink)
            fs::create_symlink("target.mp3", dir.file("link.mp3"));
        const std::set<std::string> before = Entries(dir.path());
        const bool unnamed = UnnamedIn(dir.path());
        EXPECT_EQ(unnamed, !NamedTemporariesAsked()) << "O_TMPFILE as this run asks for it";
        {
            TargetFile file(c.viaLink ? dir.file("link.mp3") : target);
            ASSERT_TRUE(file.Open()) << std::strerror(file.error());
            EXPECT_EQ(file.unnamed(), unnamed);
            ASSERT_EQ(std::fputs("new", file.get()), 1);
            ASSERT_EQ(std::fflush(file.get()), 0);
            ExpectWritingShows(dir.path(), before, unnamed);
            if (c.commit) {
                ASSERT_TRUE(file.Commit()) << std::strerror(file.error());
            }
        }
        std::set<std::string> after = before;
        if (c.commit)
            after.insert("target.mp3");
        EXPECT_EQ(Entries(dir.path()), after);
        if (c.viaLink) {
            EXPECT_TRUE(fs::is_symlink(dir.file("link.mp3"))) << "the link stays a link";
        }
        if (c.commit || c.existing) {
            EXPECT_EQ(Text(target), c.commit ? "new" : "old");
        }
        if (c.existing) {
            struct stat info {};
            ASSERT_EQ(stat(target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";
        }
    }
}

// A target made under the name meanwhile, by someone else, is replaced as
// an existing one is, not refused.
TEST(TargetFile, ATargetMadeWhileItWasWrittenIsReplaced)
{
    TempDir dir;
    const std::string target = dir.file("target.mp3");
    TargetFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_EQ(std::fputs("new", file.get()), 1);
    WriteText(target, "someone else's");
    ASSERT_TRUE(file.Commit()) << std::strerror(file.error());
    EXPECT_EQ(Text(target), "new");
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"target.mp3"});
}

// A full disk fails the write or the commit with the system's reason, and
// leaves nothing: neither the target nor a temporary file.
TEST(TargetFile, AFullDiskFailsWithItsReasonAndLeavesNothing)
{
    TempDir dir;
    const std::string folder = dir.file("small");
    fs::create_directory(folder);
    fixtures::ScratchMount small(folder, 64 * 1024, false);
    if (!small.mounted())
        GTEST_SKIP() << small.why();
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "a new file");
        const std::string target = folder + "/target.mp3";
        if (existing)
            WriteText(target, "old");
        const std::set<std::string> before = Entries(folder);
        {
            TargetFile file(target);
            ASSERT_TRUE(file.Open()) << std::strerror(file.error());
            // More than the disk holds, in pieces the stream's buffer may
            // keep till the commit: the failure comes at a write or there.
            const std::vector<char> block(16 * 1024, 'x');
            bool written = true;
            for (int i = 0; i < 16 && written; ++i)
                written = std::fwrite(block.data(), 1, block.size(), file.get()) == block.size();
            const int writeError = errno;
            EXPECT_FALSE(file.Commit());
            EXPECT_EQ(written ? file.error() : writeError, ENOSPC)
                << std::strerror(written ? file.error() : writeError);
        }
        EXPECT_EQ(Entries(folder), before);
        if (existing) {
            EXPECT_TRUE(Text(target) == "old") << "the old file stays as it was";
        }
    }
}

// Ended by a signal while it writes, the program removes what it was
// writing, says what that was and exits with 128 + the signal; exit()
// removes it too.
TEST(TargetFileDeathTest, AProgramEndedWhileWritingLeavesNothing)
{
    const struct {
        const char* name;
        int signal;  // 0: exit(3) instead
        int status;
    } cases[] = {
        {"SIGINT", SIGINT, 130},
        {"SIGTERM", SIGTERM, 143},
        {"SIGHUP", SIGHUP, 129},
        {"exit()", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.file("target.mp3");
        const auto writeAndEnd = [&] {
            if (c.signal != 0)
                std::signal(c.signal, SIG_DFL);  // as a shell's background job may not have it
            RemoveTemporariesOnSignals();
            SetInterruptionNote("test: interrupted while writing target.mp3");
            TargetFile file(target);
            if (!file.Open())
                std::_Exit(100);
            std::fputs("half", file.get());
            std::fflush(file.get());
            if (fs::is_empty(dir.path()) == file.unnamed() && c.signal != 0)
                std::raise(c.signal);
            else if (c.signal == 0)
                std::exit(3);
            std::_Exit(101);  // the folder did not show what was expected
        };
        EXPECT_EXIT(writeAndEnd(), testing::ExitedWithCode(c.status),
                    c.signal ? "test: interrupted while writing target.mp3\n" : "");
        EXPECT_TRUE(fs::is_empty(dir.path())) << "no temporary file stays";
    }
}

// A signal after the target is in place ends the program as before, but
// says nothing of an interruption: the file it named is whole.
TEST(TargetFileDeathTest, AProgramEndedAfterTheTargetIsInPlaceSaysNothingOfIt)
{
    TempDir dir;
    const std::string target = dir.file("target.mp3");
    const auto writeCommitAndEnd = [&] {
        std::signal(SIGTERM, SIG_DFL);
        RemoveTemporariesOnSignals();
        SetInterruptionNote("test: interrupted while writing target.mp3");
        TargetFile file(target);
        if (!file.Open())
            std::_Exit(100);
        std::fputs("whole", file.get());
        if (!file.Commit())
            std::_Exit(101);
        std::raise(SIGTERM);
        std::_Exit(102);
    };
    EXPECT_EXIT(writeCommitAndEnd(), testing::ExitedWithCode(143), "^$");
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(target);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "whole");
}

TEST(CheckTarget, FindsWhatTheWriteWouldMeetAndLeavesNothing)
{
    TempDir dir;
    WriteText(dir.file("file.txt"), "x");
    WriteText(dir.file("existing.mp3"), "x");
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("missing/x.mp3", dir.file("dangling.mp3"));
    const struct {
        const char* name;
        std::string target;
        TargetFault fault;
        int error;
        std::string folder;
    } cases[] = {
        {"new", dir.file("new.mp3"), TargetFault::None, 0, dir.path()},
        {"existing", dir.file("existing.mp3"), TargetFault::None, 0, dir.path()},
        {"in a subfolder", dir.file("sub/new.mp3"), TargetFault::None, 0, dir.file("sub")},
        {"folder missing", dir.file("missing/x.mp3"), TargetFault::FolderMissing, ENOENT,
         dir.file("missing")},
        {"folder is a file", dir.file("file.txt/x.mp3"), TargetFault::NotAFolder, ENOTDIR,
         dir.file("file.txt")},
        {"target is a folder", dir.file("sub"), TargetFault::IsFolder, EISDIR, dir.path()},
        {"no name", dir.file("sub") + "/", TargetFault::NoName, EISDIR, dir.file("sub")},
        {"a link into a missing folder", dir.file("dangling.mp3"), TargetFault::FolderMissing,
         ENOENT, dir.file("missing")},
        {"a device, written in place", "/dev/null", TargetFault::None, 0, "/dev"},
    };
    const std::set<std::string> before = Entries(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetCheck check = CheckTarget(c.target);
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.systemError, c.error) << std::strerror(check.systemError);
        EXPECT_EQ(check.folder, c.folder);
    }
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_TRUE(fs::is_empty(dir.file("sub")));
}

// A folder no file can be made in: read-only for root too when mounted so,
// or closed by its permission bits to anyone else.
TEST(CheckTarget, FindsAFolderNoFileCanBeMadeIn)
{
    TempDir dir;
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    int expected = EACCES;
    std::unique_ptr<fixtures::ScratchMount> readOnly;
    if (geteuid() == 0) {
        readOnly = std::make_unique<fixtures::ScratchMount>(folder, 64 * 1024, true);
        if (!readOnly->mounted())
            GTEST_SKIP() << "root writes in any folder; " << readOnly->why();
        expected = EROFS;
    } else {
        WriteText(folder + "/existing.mp3", "x");
        ASSERT_EQ(chmod((folder + "/existing.mp3").c_str(), 0444), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    }
    const TargetCheck check = CheckTarget(folder + "/new.mp3");
    EXPECT_EQ(check.fault, TargetFault::FolderUnwritable);
    EXPECT_EQ(check.systemError, expected) << std::strerror(check.systemError);
    if (!readOnly) {
        const TargetCheck existing = CheckTarget(folder + "/existing.mp3");
        EXPECT_EQ(existing.fault, TargetFault::FileUnwritable);
        EXPECT_EQ(existing.systemError, EACCES);
        chmod(folder.c_str(), 0755);
    }
}

}  // namespace
