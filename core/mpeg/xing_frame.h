// The frame an encoder puts before the audio to describe it: a Xing ("Xing"
// for VBR, "Info" for CBR) frame with its LAME extension, or a VBRI frame.
// Reading one from a source, and making a fresh Xing/Info frame for a cut.
#pragma once

#include <cstdint>

#include "core/mpeg/frame_probe.h"

namespace corvane {

constexpr int32_t XING_TOC_SIZE = 100;
constexpr int32_t LAME_EXTENSION_SIZE = 36;
constexpr int32_t LAME_ENCODER_SIZE = 9;
// Delay and padding are 12-bit fields.
constexpr int32_t LAME_MAX_DELAY = 4095;
// Samples every decoder's synthesis adds before the first encoded one.
constexpr int32_t DECODER_DELAY = 529;
// Byte offsets inside the LAME extension.
constexpr int32_t LAME_DELAY_OFFSET = 21;
// The peak amplitude and the two ReplayGain fields: 8 bytes from offset 11.
constexpr int32_t LAME_PEAK_OFFSET = 11;
constexpr int32_t LAME_LEVELS_SIZE = 8;
constexpr int32_t LAME_MUSIC_LENGTH_OFFSET = 28;
constexpr int32_t LAME_MUSIC_CRC_OFFSET = 32;
constexpr int32_t LAME_TAG_CRC_OFFSET = 34;

enum class XingFrameKind { None, Xing, Info, Vbri };

struct LameExtension {
    bool present = false;
    uint8_t raw[LAME_EXTENSION_SIZE] = {};
    char encoder[LAME_ENCODER_SIZE + 1] = {};  // printable characters only
    int32_t delay = 0;
    int32_t padding = 0;
    uint32_t musicLength = 0;
    uint16_t musicCrc = 0;
    uint16_t tagCrc = 0;
    bool tagCrcMatches = false;  // tagCrc is the CRC of the bytes before it
};

struct XingFrameInfo {
    XingFrameKind kind = XingFrameKind::None;
    bool hasFrames = false;
    bool hasBytes = false;
    bool hasToc = false;
    bool hasQuality = false;
    uint32_t frames = 0;  // audio frames after this one
    uint32_t bytes = 0;   // bytes of the stream, this frame included
    uint8_t toc[XING_TOC_SIZE] = {};
    uint32_t quality = 0;
    LameExtension lame;
};

// Offset of "Xing"/"Info" from the frame's start: right after the side
// information of a frame without CRC.
int32_t XingOffset(MpegVersion version, bool mono);

// Whether the Layer III frame at `frame` (`length` bytes) is a Xing, Info or
// VBRI frame, and what it holds.
XingFrameInfo ReadXingFrame(const uint8_t* frame, int32_t length, const HeaderProbe& header);

// What a fresh Xing/Info frame says.
struct XingFields {
    bool vbr = false;     // "Xing" rather than "Info"
    uint32_t frames = 0;  // audio frames after this one
    uint32_t bytes = 0;   // this frame and all audio frames
    uint8_t toc[XING_TOC_SIZE] = {};
    uint32_t quality = 0;
    // The LAME extension; delay, padding, music length and both CRCs are
    // written over whatever these bytes hold there.
    uint8_t lame[LAME_EXTENSION_SIZE] = {};
    int32_t delay = 0;
    int32_t padding = 0;
    uint32_t musicLength = 0;
    uint16_t musicCrc = 0;
};

// Bytes a Xing/Info frame with a LAME extension needs for `stream`'s kind.
int32_t XingFrameMinimumLength(const HeaderProbe& stream);

// Writes the frame into `out` at BitrateFor(`preferredBitrate`) and returns
// its length; 0 when no bitrate of `stream`'s kind holds it or `capacity` is
// too small.
int32_t BuildXingFrame(const HeaderProbe& stream, const XingFields& fields, uint8_t* out,
                       int32_t capacity, int32_t preferredBitrate = 0);

// The LAME extension a made Xing/Info frame carries: the source's byte for
// byte when its encoder string is one after which ffmpeg and mpg123 honour
// the delay and padding (LAME, Lavf, Lavc), else one that names LAME3.100
// and leaves every other field unset, so that both apply them.
void ChooseLameBytes(const LameExtension& source, uint8_t out[LAME_EXTENSION_SIZE]);

}  // namespace corvane
