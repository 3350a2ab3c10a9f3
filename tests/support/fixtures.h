// Test fixtures shared by every test program: scratch folders, file bytes, and
// real MP3 files made by the lame encoder at test time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Full path of `name` inside the folder.
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Encodes `seconds` of a tone (16-bit PCM at `sampleRate` Hz, made here; a
// second channel, when asked for, holds another tone) with lame and the extra
// `lameArgs` ("-b", "128", "--resample", "22.05", "-p", "--freeformat",
// "--add-id3v2", ...) into `dir`/`name`. Returns the MP3's path, or "" after
// reporting a test failure when lame is missing or fails.
std::string MakeMp3(const TempDir& dir, const std::string& name, double seconds,
                    const std::vector<std::string>& lameArgs, int sampleRate = 44100,
                    int channels = 1);

// Encodes `samples` (16-bit mono PCM at `sampleRate` Hz) with lame and the
// extra `lameArgs` into `dir`/`name`, as MakeMp3 does.
std::string MakeMp3FromSamples(const TempDir& dir, const std::string& name,
                               const std::vector<int16_t>& samples,
                               const std::vector<std::string>& lameArgs, int sampleRate = 44100);

// `before` seconds of silence, `tone` of a 440 Hz tone at half scale, then
// `after` of silence.
std::vector<int16_t> SilenceToneSilence(double before, double tone, double after,
                                        int sampleRate = 44100);

// Runs a command line through the shell; returns its exit status (0-255), or
// -1 when it could not be run. Output goes where `redirect` sends it.
int RunCommand(const std::string& commandLine);

// Quotes `text` for a POSIX shell.
std::string ShellQuote(const std::string& text);

}  // namespace fixtures
