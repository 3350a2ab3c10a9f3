#include "parts/part_texts.h"

namespace corvane {

namespace {

const std::string& FirstSet(const std::string& first, const std::string& second,
                            const std::string& third)
{
    return !first.empty() ? first : !second.empty() ? second : third;
}

}  // namespace

TagTexts PartTexts(const TagTexts& given, const PlannedPart& part, const std::string& cueAlbum,
                   const TagTexts& source, int32_t count)
{
    // A source without a title leaves its parts without one: a bare "(2/5)"
    // says no more than the track number does.
    const std::string numbered =
        source.title.empty()
            ? std::string()
            : source.title + " (" + std::to_string(part.number) + "/" + std::to_string(count) + ")";
    TagTexts texts;
    texts.title = FirstSet(given.title, part.title, numbered);
    texts.artist = FirstSet(given.artist, part.performer, source.artist);
    texts.album = FirstSet(given.album, cueAlbum, source.album);
    texts.comment = given.comment;
    return texts;
}

}  // namespace corvane
