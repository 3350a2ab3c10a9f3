// Decodes and measures stretches of MP3 files with corvane_decode and prints
// what it finds, one line per stretch, so that scripts/test-windows can hold
// the Windows build's answers against the Linux build's.
//
//   stretch_measure FILE FIRST COUNT [FILE FIRST COUNT ...]
//
// Each line: the stretch, the samples decoded as float and as 16-bit, the
// rate and channels, the integrated loudness (LUFS) and the sample peak; or
// the error.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/program_args.h"
#include "decode/pcm_stretch.h"
#include "decode/stretch_loudness.h"

using namespace corvane;

int main(int argc, char** argv)
{
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    if (args.empty() || args.size() % 3 != 0) {
        std::fprintf(stderr, "usage: stretch_measure FILE FIRST COUNT [FILE FIRST COUNT ...]\n");
        return 2;
    }
    for (size_t i = 0; i < args.size(); i += 3) {
        const SampleSpan span{std::strtoll(args[i + 1].c_str(), nullptr, 10),
                              std::strtoll(args[i + 2].c_str(), nullptr, 10)};
        const StretchLoudness loudness = MeasureStretchLoudness(args[i], span);
        const PcmStretch<int16_t> pcm = DecodeStretch<int16_t>(args[i], span);
        std::printf("%s %" PRId64 " %" PRId64 ":", args[i].c_str(), span.first, span.count);
        if (!loudness.error.empty() || !pcm.error.empty()) {
            std::printf(" error\n");
            continue;
        }
        const size_t channels = static_cast<size_t>(pcm.format.channels);
        std::printf(" samples %" PRId64 " / %zu, %d Hz, %d channels, %.2f LUFS, peak %.4f\n",
                    loudness.samples, pcm.samples.size() / (channels ? channels : 1),
                    loudness.format.sampleRate, loudness.format.channels, loudness.integratedLufs,
                    loudness.samplePeak);
    }
    return 0;
}
