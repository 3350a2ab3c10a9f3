// corvane-cut meeting what stops a cut: a signal in the middle of a split,
// a target that cannot be written (found before the first byte, --dry-run
// alike), a full disk and a read-only folder. It leaves only the parts it
// finished, says which part and the system's reason, and keeps its exit
// statuses.
#include "tests/support/fixtures.h"
#include "tests/support/scratch_mount.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using fixtures::TempDir;

std::string ReadText(const std::string& path)
{
    const Bytes bytes = fixtures::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text)
{
    fixtures::WriteBytes(path, Bytes(text.begin(), text.end()));
}

// Every file and folder under `folder`, by its path inside it.
std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// corvane-cut started in `dir` with its output in files there, SIGINT,
// SIGTERM and SIGHUP at their defaults (a shell's background job would
// have SIGINT ignored), `environment` added to the test's own.
class Started {
public:
    Started(const TempDir& dir, const std::vector<std::string>& args,
            const std::vector<std::string>& environment = {})
        : m_out(dir.file("stdout.txt")), m_err(dir.file("stderr.txt"))
    {
        std::vector<std::string> argStrings = {CORVANE_CUT_PATH};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<std::string> envStrings = environment;
        for (char** at = environ; *at; ++at)
            envStrings.push_back(*at);
        std::vector<char*> argv, envp;
        for (std::string& s : argStrings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (std::string& s : envStrings)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        const std::string folder = dir.path();
        // Only async-signal-safe calls between fork and exec.
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || chdir(folder.c_str()) != 0)
                _exit(120);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                ::signal(signal, SIG_DFL);
            execve(argv[0], argv.data(), envp.data());
            _exit(121);
        }
    }

    pid_t pid() const { return m_pid; }

    // Waits for the end; the raw wait status.
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        return status;
    }
    std::string out() const { return ReadText(m_out); }
    std::string err() const { return ReadText(m_err); }

private:
    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
};

// Runs to the end: the exit status, -1 when a signal ended it.
int Status(Started& run)
{
    const int status = run.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the process is writing a part in `folder`: it has an unnamed file
// ("folder/#123 (deleted)") or a named temporary one open there, with bytes
// in it (the empty ones of the targets' check do not count).
bool WritingIn(pid_t pid, const std::string& folder)
{
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.rfind(folder + "/", 0) != 0)
            continue;
        struct stat info {};
        if ((target.find("/.corvane-") != std::string::npos ||
             target.find(" (deleted)") != std::string::npos) &&
            stat(entry.path().c_str(), &info) == 0 && info.st_size > 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// A split cut short by a signal.

constexpr int PARTS = 6;
constexpr char NO_TMPFILE[] = "CORVANE_NO_TMPFILE=1";

std::string PartName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "long-%02d.mp3", number);
    return name;
}

// A source large enough that a split of it is still writing when the
// signal comes: ten seconds lame makes without a Xing frame, repeated (a
// valid stream, frame after frame), and its parts as an uninterrupted split
// writes them.
class InterruptedSplit : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        const std::string unit = fixtures::MakeMp3(*s_dir, "unit.mp3", 10, {"-t", "-b", "320"});
        if (unit.empty())
            return;
        const std::string bytes = ReadText(unit);
        std::ofstream out(s_dir->file("long.mp3"), std::ios::binary);
        for (int i = 0; i < 250; ++i)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        fs::create_directory(s_dir->file("whole"));
        Started whole(*s_dir, {"--parts", std::to_string(PARTS), "-d", "whole", "long.mp3"});
        const auto start = std::chrono::steady_clock::now();
        if (Status(whole) != 0)
            return;
        s_splitTime = std::chrono::steady_clock::now() - start;
        for (int n = 1; n <= PARTS; ++n)
            s_parts.push_back(fixtures::ReadBytes(s_dir->file("whole/" + PartName(n))));
        fs::remove_all(s_dir->file("whole"));
    }

    static void TearDownTestSuite()
    {
        s_parts.clear();
        s_dir.reset();
    }

    void SetUp() override
    {
        ASSERT_EQ(s_parts.size(), static_cast<size_t>(PARTS)) << "the uninterrupted split failed";
    }

    static std::unique_ptr<TempDir> s_dir;
    static std::vector<Bytes> s_parts;
    static std::chrono::steady_clock::duration s_splitTime;
};

std::unique_ptr<TempDir> InterruptedSplit::s_dir;
std::vector<Bytes> InterruptedSplit::s_parts;
std::chrono::steady_clock::duration InterruptedSplit::s_splitTime;

TEST_F(InterruptedSplit, LeavesOnlyTheFinishedPartsAndSaysWhichWasCutShort)
{
    const struct {
        const char* name;
        int signal;
        bool named;     // CORVANE_NO_TMPFILE=1: named temporary files
        bool oldParts;  // every part's name holds a file of an earlier run
    } cases[] = {
        {"SIGINT", SIGINT, false, false},
        {"SIGTERM", SIGTERM, false, false},
        {"SIGHUP", SIGHUP, false, false},
        {"SIGINT, named temporaries", SIGINT, true, false},
        {"SIGTERM, named temporaries", SIGTERM, true, false},
        {"SIGTERM over old parts", SIGTERM, false, true},
        {"SIGINT over old parts, named temporaries", SIGINT, true, true},
        // Unnamed files need no handler: nothing of them is on disk.
        {"SIGKILL", SIGKILL, false, false},
    };
    std::mt19937 random(std::random_device{}());
    // The signal comes at a moment drawn up to this long after the first
    // part is under way; sooner, each time the split was done by then.
    int64_t latestUs = std::chrono::duration_cast<std::chrono::microseconds>(s_splitTime).count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = s_dir->file("parts");
        bool cutShort = false;
        for (int attempt = 0; attempt < 8 && !cutShort; ++attempt) {
            fs::remove_all(folder);
            fs::create_directory(folder);
            for (int n = 1; n <= PARTS && c.oldParts; ++n)
                WriteText(folder + "/" + PartName(n), "old " + std::to_string(n));
            Started run(
                *s_dir, {"--parts", std::to_string(PARTS), "-d", "parts", "long.mp3"},
                c.named ? std::vector<std::string>{NO_TMPFILE} : std::vector<std::string>{});
            while (!WritingIn(run.pid(), folder) && waitpid(run.pid(), nullptr, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::uniform_int_distribution<int64_t> moment(0, latestUs);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            kill(run.pid(), c.signal);
            const int status = run.Wait();
            const std::string err = run.err();
            std::smatch match;
            const std::regex note("corvane-cut: interrupted while writing part ([0-9]+) \\(parts/" +
                                  std::string("long-[0-9]+\\.mp3\\)\n"));
            int first = PARTS + 1;  // the first part not finished
            if (c.signal == SIGKILL) {
                ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);
                EXPECT_EQ(err, "");
                while (first > 1 && !fs::exists(folder + "/" + PartName(first - 1)))
                    --first;
                cutShort = WIFSIGNALED(status) && first <= PARTS;
            } else {
                ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
                // Done before the signal came, or nothing being written when it
                // did (the targets still being checked, or every part in place):
                // nothing to say, and all or none of the parts are there.
                if (WEXITSTATUS(status) != 0 && !err.empty()) {
                    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
                    ASSERT_TRUE(std::regex_match(err, match, note)) << err;
                    first = std::stoi(match[1]);
                    cutShort = true;
                    EXPECT_EQ(err, "corvane-cut: interrupted while writing part " +
                                       std::to_string(first) + " (parts/" + PartName(first) +
                                       ")\n");
                } else {
                    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + c.signal)
                        << WEXITSTATUS(status);
                    if (fixtures::ReadBytes(folder + "/" + PartName(PARTS)) != s_parts.back())
                        first = 1;
                }
            }
            if (first > PARTS)
                latestUs /= 2;
            // The finished parts as an uninterrupted split writes them; the
            // rest as they were, and nothing besides.
            std::set<std::string> expected;
            for (int n = 1; n <= PARTS; ++n) {
                const std::string path = folder + "/" + PartName(n);
                if (n < first) {
                    EXPECT_TRUE(fixtures::ReadBytes(path) == s_parts[n - 1]) << "part " << n;
                    expected.insert(PartName(n));
                } else if (c.oldParts) {
                    EXPECT_TRUE(ReadText(path) == "old " + std::to_string(n))
                        << "part " << n << " was replaced (" << fs::file_size(path)
                        << " bytes), yet " << first << " was cut short";
                    expected.insert(PartName(n));
                }
            }
            EXPECT_EQ(Tree(folder), expected);
        }
        EXPECT_TRUE(cutShort) << "every signal came after the split was done";
    }
}

// ---------------------------------------------------------------------------
// Targets checked before the first byte is written.

struct CheckCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;  // the stderr line after "corvane-cut: "
};

class TargetChecks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fixtures::MakeMp3(m_dir, "ten.mp3", 10, {"-b", "128"}).empty());
        WriteText(m_dir.file("notes.txt"), "not a folder");
        fs::create_directories(m_dir.file("out/ten-02.mp3"));  // a folder by a part's name
        fs::create_directory(m_dir.file("free"));
    }

    TempDir m_dir;
};

// Each refusal as the real run and --dry-run give it, and neither writes
// a thing.
TEST_F(TargetChecks, RefuseBeforeWritingAndDryRunsRefuseAlike)
{
    const std::vector<CheckCase> cases = {
        {"-d missing", {"--parts", "2", "-d", "missing", "ten.mp3"}, 1, "no such folder: missing"},
        {"-d a file", {"--parts", "2", "-d", "notes.txt", "ten.mp3"}, 1, "not a folder: notes.txt"},
        {"a part's subfolder missing",
         {"--parts", "2", "-d", "free", "-o", "sub/{source}-{n}", "ten.mp3"},
         1,
         "no such folder: free/sub"},
        {"a part's subfolder a file",
         {"--parts", "2", "-o", "notes.txt/{n}", "ten.mp3"},
         1,
         "not a folder: ./notes.txt"},
        {"a part's name a folder",
         {"--parts", "3", "-d", "out", "ten.mp3"},
         1,
         "part 2 would be written over the folder out/ten-02.mp3"},
        {"two parts, one name",
         {"--parts", "2", "-d", "free", "-o", "same", "ten.mp3"},
         2,
         "two parts would both be written to free/same.mp3"},
        {"a part over the source",
         {"--parts", "2", "-d", ".", "-o", "ten", "ten.mp3"},
         2,
         "part 1 would overwrite the source: ./ten.mp3"},
    };
    const std::set<std::string> before = Tree(m_dir.path());
    for (const CheckCase& c : cases) {
        for (const bool dry : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dry ? ", --dry-run" : ""));
            std::vector<std::string> args = c.args;
            if (dry)
                args.insert(args.begin(), "--dry-run");
            Started run(m_dir, args);
            EXPECT_EQ(Status(run), c.status);
            EXPECT_EQ(run.err(), "corvane-cut: " + c.message + "\n");
            EXPECT_EQ(run.out(), "");
            std::set<std::string> now = Tree(m_dir.path());
            now.erase("stdout.txt");
            now.erase("stderr.txt");
            EXPECT_EQ(now, before) << "nothing written";
        }
    }
}

TEST_F(TargetChecks, SingleCutsRefuseAFolderTheyCannotWriteIn)
{
    const std::vector<CheckCase> cases = {
        {"folder missing",
         {"ten.mp3", "missing/cut.mp3", "0", "2"},
         1,
         "the target file cannot be written: missing/cut.mp3: no such file or directory"},
        {"folder a file",
         {"--exact", "ten.mp3", "notes.txt/cut.mp3", "0", "2"},
         1,
         "the target file cannot be written: notes.txt/cut.mp3: not a directory"},
        {"target a folder",
         {"--exact", "ten.mp3", "free", "0", "2"},
         1,
         "the target file cannot be written: free: is a directory"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Started run(m_dir, c.args);
        EXPECT_EQ(Status(run), c.status);
        EXPECT_EQ(run.err(), "corvane-cut: " + c.message + "\n");
        EXPECT_TRUE(fs::is_empty(m_dir.file("free")));
    }
}

// ---------------------------------------------------------------------------
// The system's reasons.

// A full disk: the part it stops says so in the system's words, the parts
// before it stay and it leaves nothing. The cue sheet's titles put part 1
// on the test's disk and part 2 on a small one.
TEST_F(TargetChecks, AFullDiskNamesThePartItStoppedAndWhy)
{
    fs::create_directory(m_dir.file("big"));
    fs::create_directory(m_dir.file("small"));
    fixtures::ScratchMount small(m_dir.file("small"), 32 * 1024, false);
    if (!small.mounted())
        GTEST_SKIP() << small.why();
    WriteText(m_dir.file("ten.cue"),
              "FILE \"ten.mp3\" MP3\n"
              "  TRACK 01 AUDIO\n    TITLE \"big\"\n    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n    TITLE \"small\"\n    INDEX 01 00:05:00\n");
    const std::vector<CheckCase> cases = {
        {"a split",
         {"--cue", "ten.cue", "-o", "{title}/{source}-{n}", "ten.mp3"},
         1,
         "part 2 (./small/ten-02.mp3): no space left on device"},
        {"a cut",
         {"ten.mp3", "small/cut.mp3", "0", "10"},
         1,
         "writing the target failed: small/cut.mp3: no space left on device"},
        {"an exact cut",
         {"--exact", "ten.mp3", "small/cut.mp3", "0", "10"},
         1,
         "writing the target failed: small/cut.mp3: no space left on device"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Started run(m_dir, c.args);
        EXPECT_EQ(Status(run), c.status);
        EXPECT_EQ(run.err(), "corvane-cut: " + c.message + "\n");
        EXPECT_TRUE(fs::is_empty(m_dir.file("small"))) << "nothing left on the full disk";
    }
    EXPECT_EQ(Tree(m_dir.file("big")), std::set<std::string>{"ten-01.mp3"});
}

// A device that takes no byte fails a cut written in place alike; no mount needed.
TEST_F(TargetChecks, AFullDeviceSaysWhy)
{
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact" : "fixed rate");
        std::vector<std::string> args = {"ten.mp3", "/dev/full", "0", "10"};
        if (exact)
            args.insert(args.begin(), "--exact");
        Started run(m_dir, args);
        EXPECT_EQ(Status(run), 1);
        EXPECT_EQ(run.err(),
                  "corvane-cut: writing the target failed: /dev/full: no space left on device\n");
    }
}

// A folder no file can be made in: mounted read-only for root, whom
// permission bits do not stop; closed by them to anyone else.
TEST_F(TargetChecks, AReadOnlyFolderIsRefusedWithTheSystemsReason)
{
    const std::string folder = m_dir.file("locked");
    fs::create_directory(folder);
    std::string reason = "permission denied";
    std::unique_ptr<fixtures::ScratchMount> readOnly;
    if (geteuid() == 0) {
        readOnly = std::make_unique<fixtures::ScratchMount>(folder, 32 * 1024, true);
        if (!readOnly->mounted())
            GTEST_SKIP() << "root writes in any folder; " << readOnly->why();
        reason = "read-only file system";
    } else {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    }
    const std::vector<CheckCase> cases = {
        {"a split",
         {"--parts", "2", "-d", "locked", "ten.mp3"},
         1,
         "cannot write in the folder locked: " + reason},
        {"a dry run",
         {"--dry-run", "--parts", "2", "-d", "locked", "ten.mp3"},
         1,
         "cannot write in the folder locked: " + reason},
        {"a cut",
         {"ten.mp3", "locked/cut.mp3", "0", "2"},
         1,
         "the target file cannot be written: locked/cut.mp3: " + reason},
        {"an exact cut",
         {"--exact", "ten.mp3", "locked/cut.mp3", "0", "2"},
         1,
         "the target file cannot be written: locked/cut.mp3: " + reason},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Started run(m_dir, c.args);
        EXPECT_EQ(Status(run), c.status);
        EXPECT_EQ(run.err(), "corvane-cut: " + c.message + "\n");
        EXPECT_TRUE(fs::is_empty(folder));
    }
    if (!readOnly)
        chmod(folder.c_str(), 0755);
}

}  // namespace
