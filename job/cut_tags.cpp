/*
 * Turns a cut job into the tag bytes the engine writes, and reads a source's own texts. A lone cut
 * and a part of a shared walk get their tags from the same function, so both carry the same ones.
 * The texts are converted to GBK for the ID3v1 block only.
 */
#include "job/cut_tags.h"

#include <cstdlib>
#include <memory>

#include "tags/gbk_codec.h"
#include "tags/rich_tags.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

namespace corvane {

namespace {

// "3/12" or "3": 3; 0 for text that starts with no number.
int32_t TrackNumber(const std::string& track)
{
    const long number = std::strtol(track.c_str(), nullptr, 10);
    // A number past the ID3v1 limit also gives 0: "300/400" yields 0, while the ID3v2 tag still
    // gets the whole text.
    return number > 0 && number <= ID3V1_MAX_TRACK ? static_cast<int32_t>(number) : 0;
}

void FillFrom(std::string& text, const char* slot)
{
    if (text.empty())
        text = TagTextForDisplay(slot);
}

}  // namespace

ExactCutTags MakeExactCutTags(const CutJob& job)
{
    ExactCutTags tags;
    if (!job.tagged)
        return tags;
    TagRecord id3v1 = MakeCutTag(Utf8ToGbk(job.texts.title), Utf8ToGbk(job.texts.artist),
                                 Utf8ToGbk(job.texts.album), Utf8ToGbk(job.texts.comment));
    if (job.keepSourceTags)
        KeepSourceYearAndGenre(id3v1, job.source);
    tags.id3v1 = id3v1.Block();
    if (!job.track.empty())
        PutId3v1Track(*tags.id3v1, TrackNumber(job.track));
    tags.id3v2 = RenderCutId3v2(job.texts, job.keepSourceTags ? job.source : std::string(),
                                job.track, job.taggedLengthMs);
    return tags;
}

TagTexts ReadSourceTexts(const std::string& path)
{
    TagTexts texts = ReadRichTagTexts(path).value_or(TagTexts{});
    // Not refilled from the ID3v1 tag below, so the comment comes back empty.
    texts.comment.clear();
    if (const std::unique_ptr<TagRecord> v1 = ReadFileTag(path)) {
        FillFrom(texts.title, v1->title);
        FillFrom(texts.artist, v1->artist);
        FillFrom(texts.album, v1->album);
    }
    return texts;
}

ExactPart ExactPartOfCut(const CutJob& job)
{
    ExactCutTags tags = MakeExactCutTags(job);
    ExactPart part;
    part.target = job.target;
    // The job's milliseconds are not read here, so its sample range must be set.
    part.startSample = job.startSample;
    part.endSample = job.endSample;
    part.id3v1 = tags.id3v1;
    part.id3v2 = std::move(tags.id3v2);
    return part;
}

}  // namespace corvane
