#include "core/exact/single_cut.h"

#include <cerrno>
#include <cstring>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/side_info.h"
#include "core/mpeg/trailing_tags.h"
#include "files/file_seek.h"
#include "files/read_at.h"
#include "files/source_file.h"
#include "files/stream_copy.h"
#include "lang/translate.h"

namespace corvane {

// Whether the cut's bytes before its ID3v1 tag end with what reads as a
// trailing tag. True too when reading the source failed (the ledger's
// readError()).
bool ExactCut::EndsLikeATag(const uint8_t* xing, int32_t xingLength)
{
    std::vector<uint8_t> tail;
    if (m_id3v2)
        tail = *m_id3v2;
    tail.insert(tail.end(), xing, xing + xingLength);
    tail.insert(tail.end(), m_silent, m_silent + m_silentLength);
    const int64_t total = m_ledger.bytes();
    // The copied bytes' last TRAILING_TAG_PROBE_SIZE.
    const int64_t want = total < TRAILING_TAG_PROBE_SIZE ? total : TRAILING_TAG_PROBE_SIZE;
    std::vector<uint8_t> copied(static_cast<size_t>(want));
    if (!m_ledger.ReadTail(want, copied.data()))
        return true;
    tail.insert(tail.end(), copied.begin(), copied.end());
    const int64_t end = static_cast<int64_t>(tail.size()) - want + total;
    const int32_t count = static_cast<int32_t>(
        tail.size() < TRAILING_TAG_PROBE_SIZE ? tail.size() : TRAILING_TAG_PROBE_SIZE);
    return FindTrailingTag(tail.data() + tail.size() - count, count, end).kind !=
           TrailingTagKind::None;
}

// The silent frame that carries the reservoir bytes the first copied frame
// reaches back to; when the source's decoder holds fewer, it carries those
// it holds (the frames after may reach back to them), and the first frame
// is written silent.
void ExactCut::StartCopy(const WalkFrame& frame, const MainDataReservoir& reservoir)
{
    m_model = frame.header;
    int32_t reach = ReadMainDataBegin(frame.bytes, frame.length, frame.header);
    if (reach < 0)
        reach = 0;
    const int32_t held = reservoir.available();
    if (reach > held && CopyFromReservoirStart(reservoir))
        return;
    const int32_t carry = reach < held ? reach : held;
    const std::vector<uint8_t>& bytes = reservoir.bytes();
    m_realInCut = carry;
    m_silentLength = BuildSilentFrame(m_model, bytes.data() + (bytes.size() - size_t(carry)), carry,
                                      m_silent, MADE_FRAME_CAPACITY, m_model.fields.bitrateIndex);
    m_xing.Begin(m_model, m_silent, m_silentLength, m_plan.copiedFrames());
}

// Takes the frames since the source's reservoir began as the cut's first,
// when the LAME delay field can hold the samples they add. False: it cannot.
bool ExactCut::CopyFromReservoirStart(const MainDataReservoir& reservoir)
{
    const int64_t lead = static_cast<int64_t>(reservoir.young().size());
    const int64_t delay = NewDelay(m_plan, m_stream, lead);
    if (delay < 0 || delay > LAME_MAX_DELAY)
        return false;
    m_verbatim = true;
    m_lead = lead;
    if (lead > 0)
        m_model = reservoir.young().front().header;
    m_xing.Begin(m_model, nullptr, 0, m_plan.copiedFrames() + lead);
    return true;
}

// Records the frames ahead of the first copied one that a verbatim start takes.
void ExactCut::RecordLead(const MainDataReservoir& reservoir, int64_t audioEnd)
{
    if (m_lead == 0)
        return;
    for (const HeldFrame& held : reservoir.young()) {
        WalkFrame frame;
        frame.offset = held.offset;
        frame.length = static_cast<int32_t>(held.bytes.size());
        frame.header = held.header;
        frame.bytes = held.bytes.data();
        const int32_t area = frame.length - MainDataOffset(frame.header);
        const int32_t limit = ReservoirLimit(frame.header.version);
        if (area > 0)
            m_realInCut = m_realInCut + area < limit ? m_realInCut + area : limit;
        const int64_t index = m_plan.firstCopied - m_lead + (&held - &reservoir.young().front());
        Record(frame, index, Copied(frame, index, false),
               frame.offset + CRC_PER_FRAME_SPAN > audioEnd);
    }
    SumPending();
}

// Opens the target and starts the copy. A target that will not open fails
// the cut only once the walk has found nothing that fails it first.
void ExactCut::OpenTarget()
{
    m_prefix =
        (m_id3v2 ? static_cast<int64_t>(m_id3v2->size()) : 0) + m_xing.length() + m_silentLength;
    m_target.emplace(m_targetPath);
    m_target->WhenInPlace(m_whenInPlace);
    errno = 0;
    if (!m_target->Open()) {
        m_targetError = errno;
        return;
    }
    m_targetError = 0;
    m_copier.emplace(m_source.get(), m_target->get());
    m_ledger.CopyInto(&*m_copier, m_prefix);
}

// Adds a copied frame to the music CRC: at once near the audio's end, where
// an END moved there needs the sum after each frame, else with the frames
// back to back with it, in one go.
void ExactCut::SumFrame(const uint8_t* bytes, int32_t length, size_t record, bool nearTheEnd)
{
    if (nearTheEnd) {
        SumPending();
        m_xing.Sum(bytes, static_cast<size_t>(length));
        m_xing.NoteCrcAfter(record);
        return;
    }
    SumWithWaiting(bytes, length);
    m_xing.ForgetCrcAfter(record);
}

// Adds bytes to those waiting to be summed, which they follow in the walk's
// buffer, or else sums those first.
void ExactCut::SumWithWaiting(const uint8_t* bytes, int64_t length)
{
    if (bytes != m_sumTo) {
        SumPending();
        m_sumFrom = bytes;
    }
    m_sumTo = bytes + length;
}

// Sums the frames waiting; the walk calls it too before its buffer moves.
void ExactCut::SumPending()
{
    if (m_sumFrom != m_sumTo)
        m_xing.Sum(m_sumFrom, static_cast<size_t>(m_sumTo - m_sumFrom));
    m_sumFrom = m_sumTo = nullptr;
}

// The music CRC of the kept frames read again from the source, for an END
// moved to an audio end the walk met where it did not expect one (a tag
// inside the file). False when reading failed (the ledger's readError()).
bool ExactCut::SumKeptFramesAgain()
{
    m_xing.RestartCrc();
    return m_ledger.ReadBack(
        [this](const uint8_t* bytes, size_t size) { m_xing.Sum(bytes, size); });
}

// A Layer III frame as the cut writes it: null when its own bytes will do,
// else made silent, when a decoder of the source (`starved`) or of the cut
// would not find the main data it reaches back to.
CopiedFrame ExactCut::Copied(const WalkFrame& frame, int64_t index, bool starved)
{
    if (!m_layer3)
        return {};
    const int32_t reach = ReadMainDataBegin(frame.bytes, frame.length, frame.header);
    const int32_t held = m_realInCut;
    const int32_t area = frame.length - MainDataOffset(frame.header);
    const int32_t limit = ReservoirLimit(frame.header.version);
    if (area > 0)
        m_realInCut = held + area < limit ? held + area : limit;
    // A verbatim start leaves the source's own shortages to the decoder.
    const bool silenced = !m_verbatim && (starved || reach > held);
    const GranuleSteps steps = StepsOf(index);
    const bool shaped = !silenced && (steps[0] != 0 || steps[1] != 0);
    if (shaped)
        return {nullptr, true, steps};
    if (!silenced)
        return {};
    auto made = std::make_shared<std::vector<uint8_t>>(frame.bytes, frame.bytes + frame.length);
    SilenceSideInfo(made->data(), frame.header, held);
    return {std::move(made), false, steps};
}

// The shape for the plan's stretch. False (the report's resultReason says why)
// when the stretch cannot take it.
bool ExactCut::PlanShape(const CutShaping& shaping)
{
    if (!m_layer3) {
        m_report.resultReason =
            Fill(Tr("only Layer III carries a global gain to shape; this is Layer %s"),
                 {m_stream.samplesPerFrame == 384 ? "I" : "II"});
        return false;
    }
    const int64_t inFrame = (m_plan.skip + m_plan.start) % m_stream.samplesPerFrame;
    m_granulesPerFrame = m_stream.samplesPerFrame / GRANULE_SAMPLES;
    m_firstGranuleInFrame = inFrame / GRANULE_SAMPLES;
    ShapeRequest request;
    request.sampleRate = m_stream.sampleRate;
    request.stretchSamples = m_plan.end - m_plan.start;
    request.leadSamples = static_cast<int32_t>(inFrame % GRANULE_SAMPLES);
    request.fadeInSeconds = shaping.fadeInSeconds;
    request.fadeOutSeconds = shaping.fadeOutSeconds;
    request.gainSteps = shaping.gainSteps;
    FadeShape shape;
    switch (MakeFadeShape(request, shape)) {
    case ShapeError::None:
        break;
    case ShapeError::FadeInTooLong:
        m_report.resultReason = Tr("the fade-in is longer than the cut");
        return false;
    case ShapeError::FadeOutTooLong:
        m_report.resultReason = Tr("the fade-out is longer than the cut");
        return false;
    case ShapeError::BadGain:
        m_report.resultReason = Tr("a gain beyond what the global gain field can hold");
        return false;
    case ShapeError::BadFade:
    case ShapeError::BadStretch:
        m_report.resultReason = Tr("a fade length that is not a length");
        return false;
    }
    if (!shape.plain())
        m_shape = shape;
    m_report.shaped = !shape.plain();
    m_report.fadeInSeconds = shape.fadeInSeconds();
    m_report.fadeOutSeconds = shape.fadeOutSeconds();
    m_report.gainSteps = shape.gainSteps();
    return true;
}

// The steps of each granule of the frame at walk index `index`.
GranuleSteps ExactCut::StepsOf(int64_t index) const
{
    GranuleSteps steps{0, 0};
    if (!m_shape)
        return steps;
    for (int32_t g = 0; g < m_granulesPerFrame; ++g) {
        const int64_t granule =
            (index - m_plan.firstWanted) * m_granulesPerFrame + g - m_firstGranuleInFrame;
        steps[static_cast<size_t>(g)] = m_shape->StepsAt(granule);
    }
    return steps;
}

// Adds a copied frame to the ledger, its CRC and the Xing/Info frame's counts.
void ExactCut::Record(const WalkFrame& frame, int64_t index, CopiedFrame copied, bool nearTheEnd)
{
    const size_t record = m_ledger.records();
    m_freeCheck.Add(frame, record, m_ledger.bytes());
    const uint8_t* written = m_ledger.Take(frame, index, copied, m_shape.has_value());
    SumFrame(written, frame.length, record, nearTheEnd || copied.made || copied.shaped);
    m_xing.Add(frame.length);
    m_ledger.HandOverTaken();
}

int64_t ExactCut::PlainFrames(int64_t index) const
{
    // Shaped, silenced or kept for the free-format check: frame by frame.
    if (m_shape || m_freeCheck.Keeping() ||
        (m_layer3 && m_realInCut < ReservoirLimit(m_stream.version)))
        return 0;
    if (index > m_plan.lastWanted)
        return m_plan.stopAfter - index;
    const int64_t end =
        m_plan.lastWanted + 1 < m_plan.stopAfter ? m_plan.lastWanted + 1 : m_plan.stopAfter;
    return end - index;
}

// Record's work for frames that are copied as they are, none near the
// audio's end: the ledger takes them as one run, their CRCs are summed in
// one stretch and none is noted for an END moved back.
void ExactCut::TakeRun(int64_t index, const WalkRun& run)
{
    if (index > m_plan.lastWanted)
        return;
    const size_t first = m_ledger.records();
    m_ledger.TakeRun(run);
    for (size_t k = 0; k < static_cast<size_t>(run.count); ++k)
        m_xing.ForgetCrcAfter(first + k);
    m_xing.AddRun(run.lengths, run.count);
    SumWithWaiting(run.bytes, run.size);
}

ExactCut::ExactCut(const std::string& source, const std::string& target, const Id3v1Block* id3v1,
                   const std::vector<uint8_t>* id3v2)
    : m_sourcePath(source),
      m_targetPath(target),
      m_id3v1(id3v1),
      m_id3v2(id3v2),
      m_ledger([this](int64_t index) { return StepsOf(index); })
{
}

CutReport ExactCut::Fail(CutResult result, int error, const std::string& reason)
{
    if (!reason.empty())
        m_report.resultReason = reason;
    m_report.result = result;
    m_report.systemError = error;
    return m_report;
}

bool ExactCut::OpenSource()
{
    const SourceOpenResult opened = OpenSourceFile(m_sourcePath, m_source, StreamBuffer::Stdio);
    if (!opened.ok()) {
        Fail(CutResult::SourceUnreadable, opened.systemError);
        return false;
    }
    m_ledger.ReadFrom(m_source.get());
    if (SameFile(m_sourcePath, m_targetPath)) {
        Fail(CutResult::TargetIsSource);
        return false;
    }
    return true;
}

bool ExactCut::Plan(const StreamFacts& stream, int64_t startSample, int64_t endSample,
                    const CutShaping* shaping)
{
    m_stream = stream;
    m_layer3 = stream.layer3;
    m_report.sampleRate = stream.sampleRate;
    m_report.sampleExact = m_layer3;
    m_plan = PlanExactCutSamples(stream, startSample, endSample);
    if (!m_plan.ok()) {
        Fail(m_plan.result);
        return false;
    }
    if (shaping && !PlanShape(*shaping)) {
        Fail(CutResult::CannotShape);
        return false;
    }
    return true;
}

void ExactCut::Start(const WalkFrame& frame, const MainDataReservoir& reservoir, int64_t audioEnd)
{
    if (m_layer3)
        StartCopy(frame, reservoir);
    OpenTarget();
    RecordLead(reservoir, audioEnd);
}

void ExactCut::Take(int64_t index, const WalkFrame& frame, bool starved, int64_t audioEnd)
{
    if (index > m_plan.lastWanted)
        return;
    Record(frame, index, Copied(frame, index, starved),
           frame.offset + CRC_PER_FRAME_SPAN > audioEnd);
}

CutReport ExactCut::Finish(int64_t walked, bool reachedEnd, bool variableBitrate)
{
    SumPending();
    m_walked = walked;
    m_reachedEnd = reachedEnd;
    m_variableBitrate = variableBitrate;
    const StreamFacts& stream = m_stream;
    if (m_walked == 0) {
        m_report.resultReason =
            Fill(Tr("only a %s frame, no audio frames"),
                 {stream.xingFrame.kind == XingFrameKind::Vbri ? "VBRI" : "Xing/Info"});
        return Fail(CutResult::NoAudioFrames);
    }

    if (m_reachedEnd) {
        PlanAudioEnd(m_plan, stream, m_walked);
        if (!m_plan.ok())
            return Fail(m_plan.result);
        m_report.endClamped = m_plan.endClamped;
        if (m_plan.endClamped && m_shape) {
            m_report.resultReason =
                Tr("the end lies beyond the audio's end, where no fade-out can be planned");
            return Fail(CutResult::CannotShape);
        }
        if (m_plan.endClamped && !DropFramesPastTheEnd())
            return Fail(CutResult::ReadFailed, m_ledger.readError());
    }
    if (m_ledger.records() == 0)
        return Fail(CutResult::StartBeyondEnd);
    if (!m_freeCheck.ReadsBack(m_ledger.records(), m_ledger.bytes())) {
        m_report.resultReason = Tr("free-format frames whose length the cut would not keep");
        return Fail(CutResult::FreeFormatMismatch);
    }

    m_report.audioFramesCopied = static_cast<int64_t>(m_ledger.records());
    if (!m_layer3) {
        const SampleStretch whole = WholeFramesStretch(m_plan, stream, m_report.audioFramesCopied);
        m_report.startSample = whole.start;
        m_report.endSample = whole.end;
        return Write(stream.xingFrame, 0, 0);
    }
    m_report.startSample = m_plan.start;
    m_report.endSample = m_plan.end;
    // Ahead of the copied frames: the silent frame, or the source's own
    // frames of a verbatim start.
    const int64_t made = m_verbatim ? 0 : 1;
    const NewGapless gapless =
        NewDelayAndPadding(m_plan, stream, made + m_lead, made + m_report.audioFramesCopied);
    return Write(stream.xingFrame, gapless.delay, gapless.padding);
}

// An END moved back drops the copied frames past the last wanted one, their
// bytes and their share of the music CRC. False when reading the source
// again failed (the ledger's readError() says why).
bool ExactCut::DropFramesPastTheEnd()
{
    const size_t keep = static_cast<size_t>(m_plan.copiedFrames() + m_lead);
    // Never a settled record: CRC_HISTORY exceeds what an END can drop.
    if (keep >= m_ledger.records())
        return true;
    m_ledger.Keep(keep);
    m_xing.Keep(keep);
    return m_xing.RestoreCrcAfter(keep - 1) || SumKeptFramesAgain();
}

// The target's bytes ahead of the copied frames: the leading tag and the made
// frames. False when writing failed (errno says why).
bool ExactCut::WritePrefix(const uint8_t* xing, int32_t xingLength)
{
    std::FILE* target = m_target->get();
    if (m_id3v2 && !m_id3v2->empty() &&
        std::fwrite(m_id3v2->data(), 1, m_id3v2->size(), target) != m_id3v2->size())
        return false;
    return std::fwrite(xing, 1, static_cast<size_t>(xingLength), target) ==
               static_cast<size_t>(xingLength) &&
           std::fwrite(m_silent, 1, static_cast<size_t>(m_silentLength), target) ==
               static_cast<size_t>(m_silentLength);
}

CutReport ExactCut::Write(const XingFrameInfo& source, int64_t delay, int64_t padding)
{
    uint8_t xing[MADE_FRAME_CAPACITY];
    int32_t xingLength = 0;
    if (m_layer3) {
        if (m_silentLength == 0 && !m_verbatim)
            return Fail(CutResult::MadeFrameFailed);
        if (delay < 0 || delay > LAME_MAX_DELAY || padding < 0 || padding > LAME_MAX_DELAY)
            return Fail(CutResult::DelayOutOfRange);
        XingFields fields;
        // "Info" only when every frame of the cut, the made ones included,
        // has one bitrate: players reckon a CBR file's times from its size.
        const int32_t bitrate = m_model.fields.bitrateIndex;
        const bool constant =
            !m_variableBitrate && bitrate != 0 &&
            (m_verbatim || ProbeHeader(m_silent, 4).fields.bitrateIndex == bitrate) &&
            BitrateFor(m_model, XingFrameMinimumLength(m_model), bitrate) == bitrate;
        fields.vbr = source.kind == XingFrameKind::Xing || !constant;
        fields.quality = source.hasQuality ? source.quality : 0;
        ChooseLameBytes(source.lame, fields.lame);
        // The source's peak and ReplayGain would lie about a shaped cut.
        if (m_shape)
            std::memset(fields.lame + LAME_PEAK_OFFSET, 0, LAME_LEVELS_SIZE);
        fields.delay = static_cast<int32_t>(delay);
        fields.padding = static_cast<int32_t>(padding);
        // The length, fixed when the copy started, goes into the counts and the table.
        xingLength = m_xing.Finish(fields, xing, MADE_FRAME_CAPACITY, &m_ledger);
        if (xingLength < 0)
            return Fail(CutResult::ReadFailed, m_ledger.readError());
        if (xingLength == 0)
            return Fail(CutResult::MadeFrameFailed);
    }

    // A free-format length a walk measures up to the audio's end: bytes at
    // the cut's end that read as a tag would change it.
    if (m_freeCheck.Applies(m_ledger.records()) && EndsLikeATag(xing, xingLength)) {
        if (m_ledger.readError() != 0)
            return Fail(CutResult::ReadFailed, m_ledger.readError());
        m_report.resultReason = Tr("free-format frames whose last bytes would read as a tag");
        return Fail(CutResult::FreeFormatMismatch);
    }

    if (m_targetError != 0)
        return Fail(CutResult::TargetUnwritable, m_targetError);
    m_ledger.Settle(m_ledger.records());
    std::FILE* target = m_target->get();
    const bool positional = m_copier->positional();
    errno = 0;
    if (!positional && !WritePrefix(xing, xingLength))
        return Fail(CutResult::WriteFailed, errno);
    const CopyOutcome copied = m_copier->Finish();
    if (copied.status == CopyStatus::WriteFailed)
        return Fail(CutResult::WriteFailed, copied.systemError);
    if (copied.status == CopyStatus::ReadFailed)
        return Fail(CutResult::ReadFailed, copied.systemError);
    errno = 0;
    if (positional && (SeekFile(target, 0, SEEK_SET) != 0 || !WritePrefix(xing, xingLength) ||
                       SeekFile(target, m_prefix + m_ledger.settledBytes(), SEEK_SET) != 0))
        return Fail(CutResult::WriteFailed, errno);
    if (m_id3v1) {
        errno = 0;
        if (std::fwrite(m_id3v1->data(), 1, m_id3v1->size(), target) != m_id3v1->size())
            return Fail(CutResult::WriteFailed, errno);
    }
    errno = 0;
    if (!m_target->Commit())
        return Fail(CutResult::WriteFailed, errno);
    m_report.framesWritten = m_report.audioFramesCopied + (m_layer3 ? (m_verbatim ? 1 : 2) : 0);
    m_report.result = CutResult::Ok;
    return m_report;
}

}  // namespace corvane
