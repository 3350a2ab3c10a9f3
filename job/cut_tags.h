// The tags an exact cut is written with, made from its job: the ID3v1
// block and the leading ID3v2 tag, as bytes for the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/exact/shared_walk.h"
#include "files/id3v1_block.h"
#include "job/cut_job.h"

namespace corvane {

struct ExactCutTags {
    std::optional<Id3v1Block> id3v1;  // none: the cut gets no ID3v1 tag
    std::vector<uint8_t> id3v2;       // empty: no ID3v2 tag
};

// With a `track` ("3/12") of 1 to 255, the ID3v1 tag is ID3v1.1 and holds it
// too.
ExactCutTags MakeExactCutTags(const CutJob& job);

// The part of a shared walk (core/exact/shared_walk.h) that writes what
// `job`, a cut of [startSample, endSample), would write alone: its target,
// its stretch and its tags.
ExactPart ExactPartOfCut(const CutJob& job);

// The title, artist and album of the source at `path`: its ID3v2 (or APE)
// tag's, each one missing there from its ID3v1 tag; empty when it has none.
TagTexts ReadSourceTexts(const std::string& path);

}  // namespace corvane
