#include "job/cut_job.h"

#include <vector>

#include "core/exact_cutter.h"
#include "core/segment_cutter.h"
#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

namespace {

int32_t WholeSeconds(int64_t ms) { return static_cast<int32_t>(ms / 1000); }

CutReport CutFixedRate(const CutJob& job, const TagRecord& id3v1)
{
    const Id3v1Block block = id3v1.Block();
    CutReport report;
    report.result =
        CutSegmentWithReason(job.source, job.target, WholeSeconds(job.startMs),
                             WholeSeconds(job.endMs), job.tagged ? &block : nullptr,
                             &report.systemError);
    return report;
}

CutReport CutExactly(const CutJob& job, TagRecord& id3v1)
{
    std::vector<uint8_t> id3v2;
    if (job.tagged) {
        if (job.keepSourceTags)
            KeepSourceYearAndGenre(id3v1, job.source);
        id3v2 = RenderCutId3v2(job.texts, job.keepSourceTags ? job.source : std::string(),
                               job.track);
    }
    const Id3v1Block block = id3v1.Block();
    if (job.endSample > 0)
        return CutExactSamples(job.source, job.target, job.startSample, job.endSample,
                               job.tagged ? &block : nullptr, id3v2.empty() ? nullptr : &id3v2);
    return CutExact(job.source, job.target, job.startMs, job.endMs,
                    job.tagged ? &block : nullptr, id3v2.empty() ? nullptr : &id3v2);
}

}  // namespace

CutReport RunCutJob(const CutJob& job)
{
    TagRecord id3v1 = MakeCutTag(Utf8ToGbk(job.texts.title), Utf8ToGbk(job.texts.artist),
                                 Utf8ToGbk(job.texts.album), Utf8ToGbk(job.texts.comment));
    return job.engine == CutEngine::FixedRate ? CutFixedRate(job, id3v1)
                                              : CutExactly(job, id3v1);
}
