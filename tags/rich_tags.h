// The tags beyond ID3v1 that most downloaded and bought files carry (ID3v2,
// APE), read and written through TagLib: the four texts for the window's
// fields, and the ID3v2.3 tag that opens an exact cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tags/tag_record.h"

namespace corvane {

// The four texts a user edits, UTF-8.
struct TagTexts {
    std::string title;
    std::string artist;
    std::string album;
    std::string comment;

    bool empty() const
    {
        return title.empty() && artist.empty() && album.empty() && comment.empty();
    }
};

// The texts of the source's ID3v2 tag, or of its APE tag when the ID3v2 tag
// is missing or holds none of them; none when neither has any, or the file
// cannot be read.
std::optional<TagTexts> ReadRichTagTexts(const std::string& path);

// An ID3v2.3 tag (text in UTF-16, so that every player shows Chinese) holding
// the four texts, and the frames of the source's ID3v2 tag that describe the
// work: cover art, year and date, genre, track and disc, composer, album
// artist; an empty `sourcePath` gives the texts alone. Empty texts get no
// frame. A `track` ("3/12", one part of many) takes the place of the
// source's. A `lengthMs` of 0 or more (a join's whole length) goes into a
// TLEN frame. Empty when there is nothing to hold.
std::vector<uint8_t> RenderCutId3v2(const TagTexts& texts, const std::string& sourcePath,
                                    const std::string& track = std::string(),
                                    int64_t lengthMs = -1);

// The source's year and genre for an exact cut's ID3v1 tag: from its ID3v1
// tag, else from its ID3v2 tag; an empty year and genre 255 ("none") when it
// has neither.
void KeepSourceYearAndGenre(TagRecord& record, const std::string& sourcePath);

}  // namespace corvane
