#include "job/source_facts.h"

#include <cmath>

#include "core/walk/frame_walk.h"
#include "core/walk/played_length.h"
#include "files/owned_stream.h"
#include "core/walk/stream_time.h"
#include "files/source_file.h"
#include "core/fixed_rate/source_probe.h"

namespace corvane {

namespace {

// Frames a source needs to count as audio: a lone header in other data (a
// picture) can pass for one frame, above all a free-format one, which the
// walk lets run to the file's end.
constexpr int64_t MIN_AUDIO_FRAMES = 2;

// Where the stream starts as the fixed-rate cut should see it: its Xing/Info
// frame, or the first audio frame.
int64_t StreamStart(const FrameWalker& walker, int64_t firstAudio)
{
    return walker.xingFrameOffset() >= 0 ? walker.xingFrameOffset() : firstAudio;
}

// What the fixed-rate cut sees at the start of the source, and whether its
// first frame is where the stream starts.
void ProbeFixedRate(const std::string& path, int64_t streamStart, SourceFacts& facts)
{
    const SourceProbe probe = ProbeSource(path);
    facts.fixedRateMissesStart = !probe.usable() || !probe.sync || *probe.sync != streamStart;
    facts.fixedRateSync = probe.headerOffset;
    facts.fixedRateFrameLength = probe.usable() ? probe.frameLength() : 0;
    facts.fixedRateReach = probe.searched;
}

// Frames the fixed-rate reckoning is off by at the end of the source.
double DriftAtEnd(const SourceFacts& facts)
{
    return FixedRateDriftFrames(facts.frames, facts.sampleRate, facts.samplesPerFrame);
}

}  // namespace

FixedRateIssue FixedRateIssueOf(const SourceFacts& facts)
{
    if (!facts.found)
        return FixedRateIssue::None;
    if (facts.freeFormat)
        return FixedRateIssue::FreeFormat;
    if (facts.fixedRateMissesStart && facts.leadingBytes > 0)
        return FixedRateIssue::LeadingData;
    // CRC files' Xing frames hold a pair the fixed-rate cut takes for a sync.
    if (facts.crc)
        return FixedRateIssue::Crc;
    if (DriftAtEnd(facts) > 1.0)
        return FixedRateIssue::SampleRate;
    if (facts.variableBitrate)
        return FixedRateIssue::VariableBitrate;
    return facts.fixedRateMissesStart ? FixedRateIssue::FirstFrame : FixedRateIssue::None;
}

SourceFacts ExamineSource(const std::string& path, const std::atomic<bool>& cancel,
                          const std::function<void(const SourceFacts&)>& firstLook)
{
    SourceFacts facts;
    OwnedStream source;
    const SourceOpenResult opened = OpenSourceFile(path, source, StreamBuffer::Stdio);
    FrameWalker walker(source.get());
    if (!opened.ok() || !walker.Open()) {
        facts.systemError = opened.ok() ? walker.systemError() : opened.systemError;
        firstLook(facts);
        return facts;
    }
    facts.readable = true;
    facts.size = walker.layout().size;
    if (walker.found()) {
        const HeaderProbe& first = walker.kind().first;
        facts.sampleRate = first.sampleRateHz;
        facts.samplesPerFrame = first.samplesPerFrame;
        facts.freeFormat = walker.kind().freeLength > 0;
        facts.leadingBytes = walker.layout().leadingTagBytes + walker.layout().leadingJunk;
    }

    WalkFrame frame;
    WalkStep step = walker.found() ? WalkStep::Frame : WalkStep::End;
    auto offsets = std::make_shared<std::vector<int64_t>>();
    const auto take = [&] {
        if (facts.frames++ == 0)
            ProbeFixedRate(path, StreamStart(walker, frame.offset), facts);
        facts.variableBitrate = walker.variableBitrate();
        facts.crc |= frame.header.crc;
        offsets->push_back(frame.offset);
    };
    while (step == WalkStep::Frame && facts.frames < MIN_AUDIO_FRAMES &&
           (step = walker.Next(frame)) == WalkStep::Frame)
        take();
    if (step == WalkStep::ReadFailed) {
        facts.readable = false;
        facts.systemError = walker.systemError();
    }
    facts.found = facts.frames >= MIN_AUDIO_FRAMES;
    firstLook(facts);
    if (!facts.found)
        return facts;
    while (!cancel && step == WalkStep::Frame && (step = walker.Next(frame)) == WalkStep::Frame)
        take();
    facts.walked = step == WalkStep::End;
    if (facts.walked) {
        const bool layer3 = walker.kind().first.layer == MpegLayer::LayerIII;
        facts.skippedSamples =
            ReckonPlayedLength(facts.frames, facts.samplesPerFrame, layer3, walker.xingFrame())
                .skipped;
        facts.frameOffsets = std::move(offsets);
    }
    return facts;
}

}  // namespace corvane
