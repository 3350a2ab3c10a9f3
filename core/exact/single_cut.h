// One exact cut as a walk of the source goes by: planned from the stream's
// facts, given the frames from its first copied one on, and written once the
// walk has gone far enough. ExactCut keeps the order of these events; the
// frames it copied, where they lie and their way to the copy are its
// ledger's (core/exact/frame_ledger.h), the Xing/Info frame's counts and
// CRC the accumulator's. The walk itself, which one source's cuts share, is
// shared_walk.cpp's; words and arithmetic: core/exact/exact_plan.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cut_result.h"
#include "core/exact/exact_plan.h"
#include "core/exact/frame_ledger.h"
#include "core/exact/shared_walk.h"
#include "core/shape/fade_shape.h"
#include "core/walk/frame_walk.h"
#include "core/walk/free_length_check.h"
#include "core/shape/global_gain.h"
#include "core/mpeg/main_data_reservoir.h"
#include "core/mpeg/silent_frame.h"
#include "core/exact/xing_accumulator.h"
#include "core/mpeg/xing_frame.h"
#include "files/owned_stream.h"
#include "files/range_copier.h"
#include "files/target_file.h"

namespace corvane {

// Frames this close to the audio's end get a music CRC each, for an END
// moved there; the frames before are summed in bulk. Above CRC_HISTORY
// frames of any stream's largest length.
constexpr int64_t CRC_PER_FRAME_SPAN = 512 * 1024;

class ExactCut {
public:
    // The tags, when given, must outlive the cut.
    ExactCut(const std::string& source, const std::string& target, const Id3v1Block* id3v1,
             const std::vector<uint8_t>* id3v2);

    // Opens the cut's own reading of the source (for the copy) and refuses
    // a target that is the source. False: report() says why.
    bool OpenSource();
    // Done the moment the target is in place (TargetFile::WhenInPlace).
    void WhenInPlace(std::function<void()> action) { m_whenInPlace = std::move(action); }
    // Plans [startSample, endSample) for the stream. False: report() says why.
    bool Plan(const StreamFacts& stream, int64_t startSample, int64_t endSample,
              const CutShaping* shaping);
    const ExactPlan& plan() const { return m_plan; }

    // The walk is at the first copied frame; `reservoir` is the source
    // decoder's before it.
    void Start(const WalkFrame& frame, const MainDataReservoir& reservoir, int64_t audioEnd);
    // Walk frame `index`, from the first copied one on; `starved`: it reached
    // back further than the source decoder's reservoir held.
    void Take(int64_t index, const WalkFrame& frame, bool starved, int64_t audioEnd);
    // How many frames from walk frame `index` on the cut takes as a run
    // (TakeRun) as Take would take them one by one: plain copies, none of
    // them its last. 0: the next goes to Take.
    int64_t PlainFrames(int64_t index) const;
    // The run's frames, from walk frame `index` on; none near the audio's end.
    void TakeRun(int64_t index, const WalkRun& run);
    // Sums the frames waiting; the walk calls it before its buffer moves.
    void SumPending();
    // Whether the walk has gone as far as the cut needs.
    bool Walked(int64_t walked) const { return walked > m_plan.stopAfter; }
    // The walk stopped for this cut after `walked` frames; `reachedEnd`: at
    // the audio's end. Then writes the target.
    CutReport Finish(int64_t walked, bool reachedEnd, bool variableBitrate);
    // Ends the cut with `result`, the system's `error` and, when given, the
    // reason for it.
    CutReport Fail(CutResult result, int error = 0, const std::string& reason = std::string());
    const CutReport& report() const { return m_report; }

private:
    bool EndsLikeATag(const uint8_t* xing, int32_t xingLength);
    void SumFrame(const uint8_t* bytes, int32_t length, size_t record, bool nearTheEnd);
    void SumWithWaiting(const uint8_t* bytes, int64_t length);
    bool SumKeptFramesAgain();
    bool DropFramesPastTheEnd();
    void StartCopy(const WalkFrame& frame, const MainDataReservoir& reservoir);
    bool CopyFromReservoirStart(const MainDataReservoir& reservoir);
    void RecordLead(const MainDataReservoir& reservoir, int64_t audioEnd);
    CopiedFrame Copied(const WalkFrame& frame, int64_t index, bool starved);
    bool PlanShape(const CutShaping& shaping);
    GranuleSteps StepsOf(int64_t index) const;
    void Record(const WalkFrame& frame, int64_t index, CopiedFrame copied, bool nearTheEnd);
    void OpenTarget();
    bool WritePrefix(const uint8_t* xing, int32_t xingLength);
    CutReport Write(const XingFrameInfo& source, int64_t delay, int64_t padding);

    std::string m_sourcePath;
    std::string m_targetPath;
    const Id3v1Block* m_id3v1;
    const std::vector<uint8_t>* m_id3v2;
    OwnedStream m_source;
    CutReport m_report;
    bool m_layer3 = false;
    // The first copied frame's header: the made frames copy its fields, since
    // decoders find their sync by headers that agree (a Xing/Info frame may not).
    HeaderProbe m_model;

    // The real main-data bytes the cut holds for its next frame: a copied
    // frame that reaches further back than these, or than the source
    // decoder's reservoir, is written to decode as silence, as decoders of
    // the source play it, never from bytes that were not its own.
    int32_t m_realInCut = 0;
    // When the first copied frame reaches back further than the source's
    // reservoir, and the delay field allows it, the cut instead begins with
    // the source's own frames from where that reservoir began (`m_lead` of
    // them ahead of the first copied frame), with no silent frame: a decoder
    // then meets the same shortage in the same bytes and plays what it
    // played from the source, whatever its way of filling a short frame.
    bool m_verbatim = false;
    // The sound's shape, and where the stretch's first sample lies: the
    // granule of its frame that holds it.
    std::optional<FadeShape> m_shape;
    int64_t m_firstGranuleInFrame = 0;
    int32_t m_granulesPerFrame = 1;
    int64_t m_lead = 0;
    // The stream's facts and the plan they give.
    StreamFacts m_stream;
    ExactPlan m_plan;
    uint8_t m_silent[MADE_FRAME_CAPACITY] = {};
    int32_t m_silentLength = 0;
    // The copied frames' count, bytes, table of contents and music CRC, for
    // the Xing/Info frame.
    XingAccumulator m_xing;
    // Copied frames' bytes not summed yet, back to back in the walk's buffer.
    const uint8_t* m_sumFrom = nullptr;
    const uint8_t* m_sumTo = nullptr;
    // Where the copied frames lie, and their way to the copy.
    FrameLedger m_ledger;
    int64_t m_walked = 0;
    bool m_reachedEnd = false;
    bool m_variableBitrate = false;
    // The cut's first free-format frame, checked against a walk of the cut.
    FreeLengthCheck m_freeCheck;

    // The target opens at the first copied frame, and the copy of the frames
    // runs while the walk goes on; the made frames ahead of them, whose
    // fields only the whole walk gives, are written last.
    std::optional<TargetFile> m_target;
    std::function<void()> m_whenInPlace;
    int m_targetError = -1;  // errno of a failed opening; -1 while not tried
    int64_t m_prefix = 0;    // the target's bytes ahead of the first copied frame
    // Last, so that its thread stops before the streams it uses close.
    std::optional<RangeCopier> m_copier;
};

}  // namespace corvane
