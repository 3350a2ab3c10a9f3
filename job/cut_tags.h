// The tags an exact cut is written with, made from its job: the ID3v1
// block and the leading ID3v2 tag, as bytes for the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "files/id3v1_block.h"
#include "job/cut_job.h"

struct ExactCutTags {
    std::optional<Id3v1Block> id3v1;  // none: the cut gets no ID3v1 tag
    std::vector<uint8_t> id3v2;       // empty: no ID3v2 tag
};

ExactCutTags MakeExactCutTags(const CutJob& job);
