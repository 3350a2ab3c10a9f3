#include "job/cut_tags.h"

#include "tags/gbk_codec.h"
#include "tags/rich_tags.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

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
    tags.id3v2 =
        RenderCutId3v2(job.texts, job.keepSourceTags ? job.source : std::string(), job.track);
    return tags;
}
