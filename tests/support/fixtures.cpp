/*
 * Makes the audio files that tests work on, by building 16-bit PCM WAV data in memory and having
 * the lame command encode it inside a temporary folder. Both MP3 makers build a header first,
 * append exactly the samples it promises, and meet in EncodeWav, which writes the WAV, runs the
 * encoder and removes the WAV again. The lame program must be on the PATH. An encoding that fails
 * is recorded as a test failure and gives an empty path, so callers can tell without an exception.
 * Each TempDir owns its folder and deletes it with everything inside when it goes out of scope.
 */
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace fixtures {

namespace {

// A WAV header field in little-endian byte order.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Lowest byte first: 44100 is 0xAC44, written in four bytes as 44 AC 00 00. Bytes above the
    // asked width are dropped.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A WAV file's header for `samples` sample frames of 16-bit PCM.
std::vector<uint8_t> WavHeader(uint32_t samples, int sampleRate, int channels)
{
    const uint32_t blockAlign = 2 * static_cast<uint32_t>(channels);
    const uint32_t dataBytes = samples * blockAlign;
    std::vector<uint8_t> wav;
    // Room for the 44 header bytes and for the samples the caller appends, so the vector need not
    // grow again.
    wav.reserve(44 + dataBytes);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the 8 bytes of the RIFF tag and the field itself, hence 36 of the 44
    // header bytes.
    PutLittleEndian(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(wav, 16, 4);  // format chunk size
    PutLittleEndian(wav, 1, 2);   // PCM
    PutLittleEndian(wav, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(wav, static_cast<uint32_t>(sampleRate), 4);
    PutLittleEndian(wav, static_cast<uint32_t>(sampleRate) * blockAlign, 4);  // bytes per second
    PutLittleEndian(wav, blockAlign, 2);
    PutLittleEndian(wav, 16, 2);  // bits per sample
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    // Promises data that is not there yet: the caller must append exactly this many bytes after
    // the header.
    PutLittleEndian(wav, dataBytes, 4);
    return wav;
}

// 16-bit PCM: a tone with a sweep and some noise, so that the encoder never
// produces runs of identical frames; a second channel holds a steady lower
// tone, so that joint stereo has a side signal to code.
std::vector<uint8_t> MakeToneWav(double seconds, int sampleRate, int channels)
{
    const uint32_t samples = static_cast<uint32_t>(seconds * sampleRate);
    std::vector<uint8_t> wav = WavHeader(samples, sampleRate, channels);
    // A fixed seed, so repeated runs with the same library encode the same noise.
    std::mt19937 noise(12345);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    const double pi = std::acos(-1.0);
    for (uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double frequency = 440.0 + 220.0 * std::sin(2 * pi * 0.25 * t);
        // Peaks at 0.5 + 0.05 = 0.55 of full scale, so the conversion to 16 bits below cannot
        // overflow.
        const double value = 0.5 * std::sin(2 * pi * frequency * t) + 0.05 * jitter(noise);
        PutLittleEndian(wav, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)), 2);
        // Samples are interleaved, so the second channel's value follows the first's within each
        // pass.
        if (channels == 2) {
            const double other = 0.3 * std::sin(2 * pi * 330.0 * t) + 0.05 * jitter(noise);
            PutLittleEndian(wav, static_cast<uint16_t>(static_cast<int16_t>(other * 32767)), 2);
        }
    }
    return wav;
}

}  // namespace

TempDir::TempDir()
{
    // Shared by all instances in the process, so two folders get different names even if the
    // random part repeats.
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        std::ostringstream name;
        name << "corvane-test-" << std::hex << entropy() << "-" << counter++;
        const fs::path candidate = base / name.str();
        std::error_code error;
        // False without an error means the name is already taken, and the loop tries another. Only
        // a real error, such as a missing parent folder, ends it by throwing.
        if (fs::create_directory(candidate, error)) {
            m_path = candidate.string();
            return;
        }
        if (error)
            throw std::runtime_error("cannot create a temporary folder: " + error.message());
    }
}

TempDir::~TempDir()
{
    // Taking the error code keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code error;
    fs::remove_all(m_path, error);
}

// Only joins the names and creates nothing. An absolute name would replace the folder's path
// instead of being placed under it.
std::string TempDir::file(const std::string& name) const
{
    return (fs::path(m_path) / name).string();
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
}

namespace {

// Encodes the WAV file `wav` with lame into `dir`/`name`.
std::string EncodeWav(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& wav,
                      const std::vector<std::string>& lameArgs)
{
    const std::string wavPath = dir.file(name + ".wav");
    const std::string mp3Path = dir.file(name);
    WriteBytes(wavPath, wav);

    std::string command = "lame --quiet";
    for (const std::string& argument : lameArgs)
        command += " " + ShellQuote(argument);
    command += " " + ShellQuote(wavPath) + " " + ShellQuote(mp3Path) + " 2>&1";
    const int status = RunCommand(command);
    std::error_code error;
    // Removed before the result is looked at, so the WAV does not stay behind after a failed
    // encoding either.
    fs::remove(wavPath, error);
    // An exit status of 0 is not enough: the output must also exist as a regular file.
    if (status != 0 || !fs::is_regular_file(mp3Path)) {
        ADD_FAILURE() << "lame failed (status " << status << "): " << command;
        return "";
    }
    return mp3Path;
}

}  // namespace

std::string MakeMp3(const TempDir& dir, const std::string& name, double seconds,
                    const std::vector<std::string>& lameArgs, int sampleRate, int channels)
{
    return EncodeWav(dir, name, MakeToneWav(seconds, sampleRate, channels), lameArgs);
}

std::string MakeMp3FromSamples(const TempDir& dir, const std::string& name,
                               const std::vector<int16_t>& samples,
                               const std::vector<std::string>& lameArgs, int sampleRate)
{
    // One channel, so the number of samples is also the number of sample frames the header asks
    // for.
    std::vector<uint8_t> wav = WavHeader(static_cast<uint32_t>(samples.size()), sampleRate, 1);
    for (int16_t sample : samples)
        PutLittleEndian(wav, static_cast<uint16_t>(sample), 2);
    return EncodeWav(dir, name, wav, lameArgs);
}

std::vector<int16_t> SilenceToneSilence(double before, double tone, double after, int sampleRate)
{
    // Rounds to the nearest sample, since a product that falls just under a whole number would
    // lose one if it were cut off.
    const auto count = [sampleRate](double seconds) {
        return static_cast<size_t>(std::lround(seconds * sampleRate));
    };
    std::vector<int16_t> samples(count(before), 0);
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < count(tone); ++i)
        samples.push_back(static_cast<int16_t>(16384 * std::sin(2 * pi * 440.0 * i / sampleRate)));
    // Grows the vector by zeros, so the closing silence is exact, like the opening one.
    samples.resize(samples.size() + count(after), 0);
    return samples;
}

// Gives the exit status as a shell would report it: the command's own code, or 128 plus the signal
// number, so signal 9 gives 137. A result of -1 means that no status could be had.
int RunCommand(const std::string& commandLine)
{
    const int status = std::system(commandLine.c_str());
    if (status == -1)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text
// becomes '', which still counts as an argument.
std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace fixtures
