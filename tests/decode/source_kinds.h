// The kinds of source the decoding tests make with lame: each sample rate and
// MPEG version, stereo and mono, CBR and VBR, CRC, free format, no LAME tag.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/core/pcm_decode.h"

struct SourceKind {
    const char* name;
    int sampleRate;
    int channels;
    std::vector<std::string> lameArgs;
    Judge judge;  // ffmpeg, but for free format, which it cannot decode
};

inline void PrintTo(const SourceKind& kind, std::ostream* os) { *os << kind.name; }

inline const SourceKind SOURCE_KINDS[] = {
    {"Cbr44JointStereo", 44100, 2, {"-b", "128", "-m", "j"}, Judge::Ffmpeg},
    {"Vbr48Stereo", 48000, 2, {"-V", "2"}, Judge::Ffmpeg},
    // Frames too small for a LAME tag; a reservoir that reaches back over many frames.
    {"Crc22MonoLowRate", 22050, 1, {"-b", "32", "-p"}, Judge::Ffmpeg},
    {"Mpeg25At8k", 8000, 1, {"-b", "16"}, Judge::Ffmpeg},
    {"FreeFormat", 44100, 2, {"--freeformat", "-b", "400"}, Judge::Mpg123},
    {"NoLameTag", 44100, 1, {"-b", "96", "-t"}, Judge::Ffmpeg},
};
