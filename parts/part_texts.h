// The texts a part is tagged with: what the user typed wins, then what a cue
// sheet says of its track and disc, then the source's own tags, the title
// numbered as one part of many.
#pragma once

#include <cstdint>
#include <string>

#include "parts/part_plan.h"
#include "tags/rich_tags.h"

namespace corvane {

// Part `part` of `count`: each of title, artist and album from `given` when
// set, else from the cue sheet (the track's TITLE and PERFORMER, the disc's
// TITLE `cueAlbum`), else from `source`, its title followed by " (n/N)"
// ("Song (2/5)"). The comment is the given one alone.
TagTexts PartTexts(const TagTexts& given, const PlannedPart& part, const std::string& cueAlbum,
                   const TagTexts& source, int32_t count);

}  // namespace corvane
