#include "core/exact/shared_walk.h"

#include <deque>
#include <memory>

#include "core/exact/single_cut.h"
#include "core/walk/frame_walk.h"
#include "core/walk/stream_time.h"
#include "core/mpeg/main_data_reservoir.h"
#include "core/mpeg/side_info.h"
#include "files/owned_stream.h"
#include "files/source_file.h"

namespace corvane {

namespace {

// What the plan needs of the stream the walk found.
StreamFacts FactsOf(const FrameWalker& walker)
{
    const HeaderProbe& header = walker.kind().first;
    StreamFacts stream;
    stream.sampleRate = header.sampleRateHz;
    stream.samplesPerFrame = header.samplesPerFrame;
    stream.version = header.version;
    stream.layer3 = header.layer == MpegLayer::LayerIII;
    stream.xingFrame = walker.xingFrame();
    return stream;
}

// One walk of a source for all its cuts. A cut starts at its first copied
// frame with the source decoder's reservoir as it stands there, which the
// walk keeps for all of them, and is written once the walk has gone as far
// as it needs; cuts overlap by their priming frames and the walk's look
// past their ends. They are written, and reported, in order.
class SharedWalk {
public:
    SharedWalk(const std::string& source, size_t count, ExactPartSource& parts,
               const CutShaping* shaping)
        : m_sourcePath(source), m_count(count), m_parts(parts), m_shaping(shaping)
    {
    }
    void Run();

private:
    struct Entry {
        size_t index = 0;
        ExactPart part;
        std::unique_ptr<ExactCut> cut;
        bool failed = false;  // before its walk: report() says why
        bool walked = false;  // the walk went as far as it needs
        int64_t walkedFrames = 0;
        bool reachedEnd = false;
        bool variableBitrate = false;
    };

    std::unique_ptr<Entry> Make(size_t index);
    void PlanNext(size_t index);
    void Frame(int64_t index, const WalkFrame& frame);
    bool TakeRun();
    void FeedRun();
    void StopWalk(Entry& entry, bool reachedEnd);
    bool WriteWalked(bool ended);
    bool Report(Entry& entry, CutReport report);
    static void BeforeBufferMoves(void* walk);

    std::string m_sourcePath;
    size_t m_count;
    ExactPartSource& m_parts;
    const CutShaping* m_shaping;
    std::optional<FrameWalker> m_walker;
    StreamFacts m_stream;
    MainDataReservoir m_reservoir;
    int64_t m_walked = 0;
    std::unique_ptr<Entry> m_next;              // planned, not started; null when none is left
    std::deque<std::unique_ptr<Entry>> m_cuts;  // started, in order
    bool m_stopped = false;
    WalkRun m_run;
};

// Part `index` with its cut, its source opened; `failed` says whether that worked.
std::unique_ptr<SharedWalk::Entry> SharedWalk::Make(size_t index)
{
    auto entry = std::make_unique<Entry>();
    entry->index = index;
    entry->part = m_parts.Part(index);
    const ExactPart& part = entry->part;
    entry->cut =
        std::make_unique<ExactCut>(m_sourcePath, part.target, part.id3v1 ? &*part.id3v1 : nullptr,
                                   part.id3v2.empty() ? nullptr : &part.id3v2);
    entry->cut->WhenInPlace(part.whenInPlace);
    entry->failed = !entry->cut->OpenSource();
    return entry;
}

// Part `index` planned as the next to start; none when all are.
void SharedWalk::PlanNext(size_t index)
{
    m_next.reset();
    if (index >= m_count)
        return;
    m_next = Make(index);
    if (!m_next->failed)
        m_next->failed = !m_next->cut->Plan(m_stream, m_next->part.startSample,
                                            m_next->part.endSample, m_shaping);
}

void SharedWalk::BeforeBufferMoves(void* walk)
{
    SharedWalk& self = *static_cast<SharedWalk*>(walk);
    for (const auto& entry : self.m_cuts) {
        if (!entry->walked)
            entry->cut->SumPending();
    }
    self.m_reservoir.Hold();
}

void SharedWalk::Frame(int64_t index, const WalkFrame& frame)
{
    const int64_t audioEnd = m_walker->layout().audioEnd;
    while (m_next && !m_next->failed && m_next->cut->plan().firstCopied <= index) {
        m_next->cut->Start(frame, m_reservoir, audioEnd);
        const size_t after = m_next->index + 1;
        m_cuts.push_back(std::move(m_next));
        PlanNext(after);
    }
    bool starved = false;
    if (m_stream.layer3)
        starved = m_reservoir.Feed(frame.offset, frame.bytes, frame.length, frame.header);
    for (const auto& entry : m_cuts) {
        if (entry->walked)
            continue;
        entry->cut->Take(index, frame, starved, audioEnd);
        if (entry->cut->Walked(index + 1))
            StopWalk(*entry, false);
    }
}

// The next frames as a run, when every cut under way takes them as it
// would take them one by one (ExactCut::PlainFrames), none reaches the next
// cut's first and the source decoder's reservoir is full, so that no frame
// can want more than it holds. False: the next frame goes one by one.
bool SharedWalk::TakeRun()
{
    if (m_cuts.empty() || (m_stream.layer3 && !m_reservoir.full()))
        return false;
    int64_t most = WALK_RUN_MOST;
    if (m_next && !m_next->failed && m_next->cut->plan().firstCopied - m_walked < most)
        most = m_next->cut->plan().firstCopied - m_walked;
    for (const auto& entry : m_cuts) {
        if (entry->walked)
            continue;
        const int64_t plain = entry->cut->PlainFrames(m_walked);
        if (plain < most)
            most = plain;
    }
    if (most <= 0)
        return false;
    const int64_t before = m_walker->layout().audioEnd - CRC_PER_FRAME_SPAN + 1;
    if (!m_walker->NextRun(m_run, static_cast<int32_t>(most), before))
        return false;
    if (m_stream.layer3)
        FeedRun();
    for (const auto& entry : m_cuts) {
        if (!entry->walked)
            entry->cut->TakeRun(m_walked, m_run);
    }
    m_walked += m_run.count;
    return true;
}

// Feeds a full reservoir the run's last frames, as many as hold what a
// frame can reach back to: it then holds what feeding each would leave.
void SharedWalk::FeedRun()
{
    const int32_t limit = ReservoirLimit(m_stream.version);
    int32_t from = m_run.count;
    int64_t at = m_run.size;
    int64_t area = 0;
    while (from > 0 && area < limit) {
        --from;
        at -= m_run.lengths[from];
        const WalkFrame frame = m_run.Frame(from, at);
        const int32_t mainData = frame.length - MainDataOffset(frame.header);
        area += mainData > 0 ? mainData : 0;
    }
    for (int32_t k = from; k < m_run.count; ++k) {
        const WalkFrame frame = m_run.Frame(k, at);
        m_reservoir.Feed(frame.offset, frame.bytes, frame.length, frame.header);
        at += frame.length;
    }
}

void SharedWalk::StopWalk(Entry& entry, bool reachedEnd)
{
    entry.cut->SumPending();
    entry.walked = true;
    entry.walkedFrames = m_walked;
    entry.reachedEnd = reachedEnd;
    entry.variableBitrate = m_walker->variableBitrate();
}

// Writes the cuts whose walk is over, in order, each once the one after it
// has been walked too (or none is to come, or `ended`): its copy then goes on
// beside the walk of the next instead of holding the walk up. False once
// one failed.
bool SharedWalk::WriteWalked(bool ended)
{
    while (!m_cuts.empty() && m_cuts.front()->walked &&
           (ended || (m_cuts.size() > 1 && m_cuts[1]->walked) ||
            (m_cuts.size() == 1 && (!m_next || m_next->failed)))) {
        Entry& entry = *m_cuts.front();
        const CutReport report =
            entry.cut->Finish(entry.walkedFrames, entry.reachedEnd, entry.variableBitrate);
        if (!Report(entry, report))
            return false;
        m_cuts.pop_front();
    }
    return true;
}

// Tells the caller; false when the part failed, which stops the walk.
bool SharedWalk::Report(Entry& entry, CutReport report)
{
    // Closed first (the report is a copy): a failed target is gone before
    // the caller hears of it.
    entry.cut.reset();
    m_parts.Done(entry.index, report);
    m_stopped = !report.ok();
    return !m_stopped;
}

void SharedWalk::Run()
{
    if (m_count == 0)
        return;
    OwnedStream source;
    const SourceOpenResult opened = OpenSourceFile(m_sourcePath, source, StreamBuffer::Large);
    m_next = std::make_unique<Entry>();
    if (!opened.ok()) {
        CutReport report;
        report.result = CutResult::SourceUnreadable;
        report.systemError = opened.systemError;
        Report(*m_next, report);
        return;
    }
    m_next = Make(0);
    if (m_next->failed) {
        Report(*m_next, m_next->cut->report());
        return;
    }
    m_walker.emplace(source.get());
    FrameWalker& walker = *m_walker;
    if (!walker.Open()) {
        Report(*m_next, m_next->cut->Fail(CutResult::ReadFailed, walker.systemError()));
        return;
    }
    if (!walker.found()) {
        const StreamLayout& layout = walker.layout();
        Report(*m_next, m_next->cut->Fail(CutResult::NoAudioFrames, 0,
                                          DescribeMissingAudio(layout.size, layout.leadingTagBytes,
                                                               layout.leadingTagCount)));
        return;
    }
    m_stream = FactsOf(walker);
    if (!m_next->cut->Plan(m_stream, m_next->part.startSample, m_next->part.endSample, m_shaping)) {
        Report(*m_next, m_next->cut->report());
        return;
    }

    walker.SetBeforeBufferMoves(&SharedWalk::BeforeBufferMoves, this);
    WalkFrame frame;
    WalkStep step;
    for (;;) {
        if (TakeRun())
            continue;
        if ((step = walker.Next(frame)) != WalkStep::Frame)
            break;
        const int64_t index = m_walked++;
        Frame(index, frame);
        if (!WriteWalked(false))
            return;
        if (m_cuts.empty() && m_next && m_next->failed) {
            Report(*m_next, m_next->cut->report());
            return;
        }
        if (m_cuts.empty() && !m_next)
            return;
    }
    BeforeBufferMoves(this);
    walker.SetBeforeBufferMoves(nullptr, nullptr);
    if (step == WalkStep::ReadFailed) {
        Entry& first = m_cuts.empty() ? *m_next : *m_cuts.front();
        Report(first, first.cut->Fail(CutResult::ReadFailed, walker.systemError()));
        return;
    }
    // The audio ended: the cuts under way end with it, and the parts after
    // them, never reached, fail as a cut of them alone would.
    for (const auto& entry : m_cuts) {
        if (!entry->walked)
            StopWalk(*entry, true);
    }
    if (!WriteWalked(true))
        return;
    while (m_next) {
        if (!m_next->failed)
            StopWalk(*m_next, true);
        const CutReport report = m_next->failed ? m_next->cut->report()
                                                : m_next->cut->Finish(m_next->walkedFrames, true,
                                                                      m_next->variableBitrate);
        if (!Report(*m_next, report))
            return;
        PlanNext(m_next->index + 1);
    }
}

// The single cut's one part, and its report.
class OnePart : public ExactPartSource {
public:
    explicit OnePart(ExactPart part) : m_part(std::move(part)) {}
    ExactPart Part(size_t) override { return m_part; }
    void Done(size_t, const CutReport& report) override { m_report = report; }
    const CutReport& report() const { return m_report; }

private:
    ExactPart m_part;
    CutReport m_report;
};

// The sample rate of the stream the engine's walk finds in the source; 0
// when it finds none or cannot read the source, which a cut of it then
// fails on before its stretch is looked at.
int32_t WalkedSampleRate(const std::string& sourcePath)
{
    OwnedStream source;
    if (!OpenSourceFile(sourcePath, source, StreamBuffer::Stdio).ok())
        return 0;
    FrameWalker walker(source.get());
    if (!walker.Open() || !walker.found())
        return 0;
    return walker.kind().first.sampleRateHz;
}

}  // namespace

CutReport CutExact(const std::string& sourcePath, const std::string& targetPath, int64_t startMs,
                   int64_t endMs, const Id3v1Block* id3v1, const std::vector<uint8_t>* id3v2,
                   const CutShaping* shaping)
{
    const int32_t rate = WalkedSampleRate(sourcePath);
    return CutExactSamples(sourcePath, targetPath, MillisecondsToSamples(startMs, rate),
                           MillisecondsToSamples(endMs, rate), id3v1, id3v2, shaping);
}

CutReport CutExactSamples(const std::string& sourcePath, const std::string& targetPath,
                          int64_t startSample, int64_t endSample, const Id3v1Block* id3v1,
                          const std::vector<uint8_t>* id3v2, const CutShaping* shaping)
{
    ExactPart part;
    part.target = targetPath;
    part.startSample = startSample;
    part.endSample = endSample;
    if (id3v1)
        part.id3v1 = *id3v1;
    if (id3v2)
        part.id3v2 = *id3v2;
    OnePart one(std::move(part));
    SharedWalk(sourcePath, 1, one, shaping).Run();
    return one.report();
}

void CutExactParts(const std::string& sourcePath, size_t count, ExactPartSource& parts)
{
    SharedWalk(sourcePath, count, parts, nullptr).Run();
}

}  // namespace corvane
