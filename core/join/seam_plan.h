// The plan of a join: pieces of one or more sources (kept stretches, in
// gapless samples) laid one after the other in a new stream, worked out from
// frame counts and sample offsets alone. Every frame that can be copied is;
// around each seam a few frames are made anew (encoded from the decoded
// audio), or with frame seams none, each piece then starting and ending on
// its frames' boundaries.
//
// Positions here are raw samples: what a decoder puts out before a gapless
// player drops the delay (the source's LAME delay and the decoder's 529).
// A piece whose frames are copied keeps its source's frame grid: it lands a
// whole number of frames from where it lay in its source. Two such pieces
// meet on their samples only when their grids agree, so where they do not,
// the later one starts up to half a frame earlier or later than asked (its
// `shift`); a piece too short to hold a copied frame is encoded whole and
// lands on its sample.
#pragma once

#include <cstdint>
#include <vector>

namespace corvane {

// What the plan needs of one source.
struct JoinSource {
    int64_t frames = 0;  // audio frames, the Xing/Info frame left out
    int64_t skip = 0;    // raw samples ahead of time 0 (the stated delay and the decoder's)
};

// A stretch [start, end) of a source, in samples from its time 0.
struct JoinPiece {
    int32_t source = 0;
    int64_t start = 0;
    int64_t end = 0;
};

struct JoinSettings {
    int32_t samplesPerFrame = 1152;
    // Frames ahead of a piece's first wanted one that rebuild a decoder's state.
    int32_t primingFrames = 1;
    // Raw samples a seam keeps from the edges of the frames made around it:
    // room for the encoder's window and the decoder's overlap on both sides.
    int64_t margin = 1152;
    // Seams on frame boundaries, nothing encoded.
    bool frameSeams = false;
    // Frames more on each side of seam k (between pieces k and k+1), where
    // the frames made for it do not meet the copied ones' windows.
    std::vector<int32_t> widen;
};

enum class JoinRunKind {
    Silent,  // the made frame that carries the first copied frame's reservoir
    Copy,    // frames of a source, byte for byte
    Encode,  // frames made anew from the pieces' audio
};

// Consecutive frames of the new stream.
struct JoinRun {
    JoinRunKind kind = JoinRunKind::Copy;
    int64_t firstFrame = 0;  // in the new stream, the Xing/Info frame left out
    int64_t frames = 0;
    int32_t source = 0;       // Copy: whose frames
    int64_t sourceFrame = 0;  // Copy: the first of them
};

// Where a piece lands: its samples [rawStart, rawStart + length) of its
// source's raw stream at [at, at + length) of the new one.
struct PlacedPiece {
    int32_t source = 0;
    int64_t rawStart = 0;
    int64_t length = 0;
    int64_t at = 0;
    // Samples the piece starts later (> 0) or earlier (< 0) than asked, for
    // its frame grid; with frame seams, what its rounded start and end drop
    // (> 0) or add (< 0) at its start and end.
    int64_t shiftStart = 0;
    int64_t shiftEnd = 0;
};

enum class JoinPlanResult {
    Ok,
    Empty,     // no sample is kept
    BadPiece,  // a piece is empty or lies outside its source
};

struct JoinPlan {
    JoinPlanResult result = JoinPlanResult::Ok;
    std::vector<PlacedPiece> pieces;  // those that hold a sample, in order
    std::vector<JoinRun> runs;        // every frame of the new stream, in order
    int64_t frames = 0;               // all of them
    int64_t delay = 0;                // the LAME tag's delay and padding
    int64_t padding = 0;
    int64_t length = 0;  // samples a gapless player plays

    bool ok() const { return result == JoinPlanResult::Ok; }
};

// The plan for `pieces` of `sources`, in that order. A source's length is
// its pieces' business: a piece past its source's frames is BadPiece.
JoinPlan PlanJoin(const std::vector<JoinSource>& sources, const std::vector<JoinPiece>& pieces,
                  const JoinSettings& settings);

}  // namespace corvane
