// Decodes a file's waveform as the window does and says how long the first
// batch and the whole took, how many peaks it made and what the envelope
// holds in memory: bench/strip_decode runs it.
//
//   peak_probe FILE
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "decode/peak_decoder.h"
#include "decode/wave_envelope.h"

using namespace corvane;

namespace {

// The process's resident memory in KiB, from /proc.
long ResidentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: peak_probe FILE\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    WaveEnvelope envelope;
    const long before = ResidentKib();
    const Clock::time_point start = Clock::now();
    double first = -1;
    const std::atomic<bool> cancel{false};
    const PeakDecodeEnd end = DecodePeaks(
        argv[1], cancel,
        [&](const PcmFormat& format, int64_t) { envelope.Reset(format.sampleRate); },
        [&](std::vector<WavePeak>&& peaks) {
            if (first < 0)
                first = ms(Clock::now() - start);
            envelope.Append(peaks);
        });
    const double total = ms(Clock::now() - start);
    if (end.failure != DecodeFailure::None) {
        std::fprintf(stderr, "peak_probe: %s\n", end.error.c_str());
        return 1;
    }
    std::printf(
        "first %.1f ms, whole %.1f ms, %lld samples, %lld peaks, %lld bytes of peaks, "
        "resident +%ld KiB\n",
        first, total, static_cast<long long>(end.samples),
        static_cast<long long>(envelope.peakCount()),
        static_cast<long long>(envelope.peakCount() * sizeof(WavePeak)), ResidentKib() - before);
    return 0;
}
