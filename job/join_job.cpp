#include "job/join_job.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "core/exact/exact_plan.h"
#include "core/exact/xing_accumulator.h"
#include "core/join/seam_frames.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/mpeg_tables.h"
#include "core/join/seam_plan.h"
#include "core/mpeg/main_data_reservoir.h"
#include "core/mpeg/side_info.h"
#include "core/mpeg/silent_frame.h"
#include "core/mpeg/xing_frame.h"
#include "core/walk/frame_walk.h"
#include "core/walk/played_length.h"
#include "core/walk/stream_time.h"
#include "decode/pcm_stretch.h"
#include "decode/raw_frames.h"
#include "decode/seam_encoder.h"
#include "files/file_kind.h"
#include "files/file_seek.h"
#include "files/platform_files.h"
#include "files/range_copier.h"
#include "files/source_file.h"
#include "files/target_file.h"
#include "job/cut_job.h"
#include "job/cut_tags.h"
#include "job/progress_teller.h"

namespace corvane {

namespace {

// Steps below the highest bitrate a seam's encoder may go to leave its
// frames room for the reservoir.
constexpr int32_t SEAM_BITRATE_STEPS = 3;
// Frames the encoder is given ahead of the made ones, in samples, so that
// its window and its psychoacoustics run on the same audio as the frames
// before the seam; and after them, so that it has seen what follows.
constexpr int64_t ENCODER_WARM_UP = 2304;
constexpr int64_t ENCODER_RUN_OUT = 2304;
// Frames a decoder of a seam's audio is given ahead of the ones it keeps,
// besides those its reservoir reaches back to: its overlap and filter.
constexpr int64_t DECODER_WARM_UP_FRAMES = 2;
// Copied frames read ahead to learn how far back they reach: as many as
// the largest reservoir spans at the smallest frames.
constexpr int64_t REACH_FRAMES = 32;
// The check: the decoder's rounding, in 16-bit steps, as decode/cut_check's.
constexpr float CHECK_ROUNDING = 4.0f / 32768.0f;
constexpr size_t CHECK_BLOCK = 8192;
constexpr size_t COPY_BLOCK = 1024 * 1024;
// Times a seam grows by a frame on each side for its made frames' windows
// to meet the copied ones'.
constexpr int32_t MOST_WIDENING = 4;
// The file is written while the walk goes on, this many frames behind it:
// the source's end, which only the walk finds, moves the seam before it by
// its padding (4095 samples at most) and a few frames more.
constexpr int64_t AHEAD_LAG = 48;
// Most frames the walk takes at once: a run's sum is kept at its end, and
// the frames from there to a copied run's end are read again.
constexpr int32_t SUM_RUN_MOST = 64;
// Frames a source stands for while only its start is walked.
constexpr int64_t UNWALKED_FRAMES = int64_t{1} << 40;
// The progress's units, in bytes walked: a seam's frames take about as long
// to make as 64 MiB take to walk (9 ms), and the check decodes the file and
// the pieces some 400 times slower than they are walked (4.1 s for 70 MB).
constexpr int64_t SEAM_WORK = int64_t{64} << 20;
constexpr int64_t CHECK_WORK_PER_BYTE = 400;

struct Source {
    std::string path;
    // Frames read again and copied from here; the walk reads its own.
    OwnedStream stream;
    int64_t size = 0;
    HeaderProbe first;  // the first audio frame's header
    XingFrameInfo xing;
    bool variableBitrate = false;
    std::vector<int64_t> offsets;
    std::vector<uint16_t> lengths;
    std::vector<uint8_t> bitrates;  // each frame's bitrate index
    // The LAME CRC of frames [0, k) from 0, at 0 and at the end of every run
    // of frames the walk took: the frames' bytes are summed as they are
    // walked, and only those between such a k and a copied run's end are
    // read again for the Xing frame.
    struct Sum {
        int64_t frame;
        uint16_t crc;
    };
    std::vector<Sum> sums;
    int64_t skip = 0;
    int64_t played = 0;

    int64_t frames() const { return static_cast<int64_t>(offsets.size()); }
};

using Frames = std::vector<std::vector<uint8_t>>;

// The progress's parts, in its units: the walk (a unit a byte of the
// sources), the seams, the writing (as many units as the walk) and the
// check; where each part's units begin in the total. The writing goes on
// beside the walk, and each part is told as far as it has come.
struct Phases {
    int64_t sourceBytes = 0;
    int64_t seamsAt = 0;
    int64_t writeAt = 0;
    int64_t checkAt = 0;
    int64_t total = 0;
};

Phases PhasesOf(const JoinJob& job)
{
    Phases phases;
    for (const std::string& path : job.sources) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), error);
        phases.sourceBytes += error ? 0 : static_cast<int64_t>(size);
    }
    phases.sourceBytes = std::max<int64_t>(1, phases.sourceBytes);
    const int64_t seams = job.frameSeams ? 0
                          : job.remove   ? static_cast<int64_t>(job.stretchesMs.size())
                                         : static_cast<int64_t>(job.sources.size()) - 1;
    phases.seamsAt = phases.sourceBytes;
    phases.writeAt = phases.seamsAt + std::max<int64_t>(0, seams) * SEAM_WORK;
    phases.checkAt = phases.writeAt + phases.sourceBytes;
    phases.total = phases.checkAt + (job.check ? CHECK_WORK_PER_BYTE * phases.sourceBytes : 0);
    return phases;
}

// The file written while the sources are still walked (only the walk's end
// gives the last piece's end and the frame count): a plan of what is walked
// so far, the source being walked standing for an endless one, is made at
// each source's first frame; each of its runs is written, and each seam's
// frames made, once the frames it needs lie AHEAD_LAG frames behind the
// walk. Planned in full, the join keeps what was written if the plan has the
// same runs up to there and the next one starts as it did; else it writes
// the whole file anew.
struct Ahead {
    bool allowed = false;  // the target is a regular file, or none, and no source
    bool planned = false;  // the plan covers the source being walked
    bool active = false;   // the target is open and the runs go to it
    JoinPlan plan;
    int64_t header = 0;  // bytes ahead of the first copied frame
    std::vector<uint8_t> silent;
    size_t run = 1;      // the run being written; those before it are whole
    int64_t runAt = 0;   // where it starts
    int64_t handed = 0;  // frames of it handed to the copy, when copied
    int64_t at = 0;      // where its next byte goes
};

class Joiner {
public:
    explicit Joiner(const JoinJob& job);
    JoinReport Run();

private:
    bool Fail(CutResult result, const std::string& path, int error = 0,
              const std::string& detail = std::string());
    bool Stopped();
    bool Walk(size_t index, int64_t walkedBefore);
    void Walked(Source& source, int64_t offset, int32_t length, uint8_t bitrate);
    void Settle(const HeaderProbe& model);
    bool Compatible();
    bool MakePieces(std::vector<JoinPiece>& pieces, const std::vector<int64_t>& played);
    void PlanAhead(size_t index);
    void StartAhead();
    void GoAhead(size_t index);
    RangeCopier& CopierFor(int32_t source);
    bool Written(const JoinPlan& plan) const;
    void StopAhead();
    ExactCutTags Tags(int64_t lengthMs) const;
    bool ReadFrames(Source& source, int64_t first, int64_t count, Frames& out);
    bool ReservoirAt(int32_t sourceIndex, int64_t frame, std::vector<uint8_t>& bytes);
    bool DecodeRaw(Source& source, int64_t from, int64_t to, std::vector<float>& out);
    bool MakeRun(size_t run);
    bool WindowsMeetCopies(size_t index, const Frames& made);
    int32_t SeamIn(const JoinRun& run, bool last) const;
    bool MakeRunFrames(size_t index);
    bool MakeSeams(size_t from);
    bool SumUpTo(Source& source, int64_t frame, uint16_t& crc);
    int64_t AddCopied(const Source& source, int64_t first, int64_t end);
    bool Put(const uint8_t* bytes, size_t size);
    bool WriteFrames(const std::vector<uint8_t>& frame, bool written);
    bool CopyRun(const JoinRun& run, bool lastMade, int64_t done);
    int64_t Copied() const;
    void Tell(bool phaseEnd = false);
    bool Write();
    bool Finish();
    void Report();
    void Check(const std::string& written);

    const JoinJob& m_job;
    JoinReport m_report;
    std::vector<std::unique_ptr<Source>> m_sources;
    // Destroyed before the sources' streams, the copiers before the target.
    std::unique_ptr<TargetFile> m_target;
    std::vector<std::unique_ptr<RangeCopier>> m_copiers;
    Ahead m_ahead;
    const Phases m_phases;
    ProgressTeller m_progress;
    // How far each part has come: bytes walked, seams made, the share of
    // the file written (of m_outputBytes, the sources' size until planned),
    // the share of the samples checked.
    int64_t m_walked = 0;
    int64_t m_seamsMade = 0;
    int64_t m_outputBytes = 0;
    bool m_writeDone = false;
    double m_checkedShare = 0;
    int64_t m_putBytes = 0;
    HeaderProbe m_model;
    int32_t m_channels = 2;
    JoinSettings m_settings;
    JoinPlan m_plan;
    uint8_t m_silent[MADE_FRAME_CAPACITY] = {};
    int32_t m_silentLength = 0;
    // The frames made for each run: all of an Encode run's, or the last
    // frame of a Copy run that carries the next run's reservoir.
    std::vector<Frames> m_made;
    XingAccumulator m_xing;
    bool m_constant = true;
    int64_t m_written = 0;
    std::vector<uint8_t> m_block;
    // Where Write puts the bytes: the target stream in order, or, where the
    // target takes bytes by position, a copier for each source that copies
    // its frames on a thread of its own (m_at: the offset).
    std::FILE* m_out = nullptr;
    bool m_positional = false;
    int64_t m_at = 0;
    // The seam whose made frames do not meet the copied ones' windows, to be
    // planned wider; -1 while none.
    int32_t m_widenSeam = -1;
};

Joiner::Joiner(const JoinJob& job)
    : m_job(job), m_phases(PhasesOf(job)), m_progress(job.progress, m_phases.total)
{
}

bool Joiner::Fail(CutResult result, const std::string& path, int error, const std::string& detail)
{
    m_report.result = result;
    m_report.path = path;
    m_report.systemError = error;
    m_report.resultReason = detail;
    return false;
}

// Whether the caller asked the job to stop: then it fails, Cancelled.
bool Joiner::Stopped()
{
    if (!m_job.cancel || !m_job.cancel->load(std::memory_order_relaxed))
        return false;
    Fail(CutResult::Cancelled, m_job.target);
    return true;
}

bool Joiner::Walk(size_t index, int64_t walkedBefore)
{
    Source& source = *m_sources[index];
    // The walk reads a stream of its own: the frames it has passed are read
    // again from the source's while it goes on.
    OwnedStream walked;
    SourceOpenResult opened = OpenSourceFile(source.path, walked, StreamBuffer::Large);
    if (opened.ok())
        opened = OpenSourceFile(source.path, source.stream, StreamBuffer::Large);
    if (!opened.ok())
        return Fail(CutResult::SourceUnreadable, source.path, opened.systemError,
                    opened.status == OpenStatus::NotRegularFile ? DescribeOpenFailure(opened)
                                                                : std::string());
    FrameWalker walker(walked.get());
    if (!walker.Open())
        return Fail(CutResult::ReadFailed, source.path, walker.systemError());
    if (!walker.found())
        return Fail(CutResult::NoAudioFrames, source.path, 0,
                    DescribeMissingAudio(walker.layout().size, walker.layout().leadingTagBytes,
                                         walker.layout().leadingTagCount));
    source.size = walker.layout().size;
    source.xing = walker.xingFrame();
    m_ahead.planned = false;
    source.sums.assign(1, {0, 0});
    // Runs of frames short enough for the progress to be told at each step.
    int32_t most = SUM_RUN_MOST;
    WalkRun run;
    WalkFrame frame;
    for (;;) {
        if (Stopped())
            return false;
        if (walker.NextRun(run, most, std::numeric_limits<int64_t>::max())) {
            int64_t at = 0;
            for (int32_t k = 0; k < run.count; ++k) {
                Walked(source, run.offset + at, run.lengths[k],
                       static_cast<uint8_t>(run.headers[k]->fields.bitrateIndex));
                at += run.lengths[k];
            }
            source.sums.push_back({source.frames(), LameCrc16(source.sums.back().crc, run.bytes,
                                                              static_cast<size_t>(run.size))});
            if (m_ahead.active && m_ahead.planned)
                GoAhead(index);
            m_walked = walkedBefore + run.offset + at;
            Tell();
            continue;
        }
        const WalkStep step = walker.Next(frame);
        if (step == WalkStep::End)
            break;
        if (step == WalkStep::ReadFailed)
            return Fail(CutResult::ReadFailed, source.path, walker.systemError());
        if (source.offsets.empty()) {
            source.first = frame.header;
            // Room for as many frames as the first one's length gives.
            const size_t expected = static_cast<size_t>(source.size / std::max(frame.length, 24));
            source.offsets.reserve(expected);
            source.lengths.reserve(expected);
            source.bitrates.reserve(expected);
            most = static_cast<int32_t>(
                std::clamp<int64_t>(m_progress.step() / frame.length, 16, SUM_RUN_MOST));
        }
        Walked(source, frame.offset, frame.length,
               static_cast<uint8_t>(frame.header.fields.bitrateIndex));
        source.sums.push_back({source.frames(), LameCrc16(source.sums.back().crc, frame.bytes,
                                                          static_cast<size_t>(frame.length))});
        if (m_ahead.active && m_ahead.planned)
            GoAhead(index);
        m_walked = walkedBefore + frame.offset + frame.length;
        Tell();
    }
    if (source.offsets.empty())
        return Fail(CutResult::NoAudioFrames, source.path, 0, "no audio frames after its header");
    source.variableBitrate = walker.variableBitrate();
    const PlayedLength played =
        ReckonPlayedLength(source.frames(), source.first.samplesPerFrame,
                           source.first.layer == MpegLayer::LayerIII, source.xing);
    source.skip = played.gapless ? source.xing.lame.delay + DECODER_DELAY : 0;
    source.played = played.played;
    return true;
}

// One frame walked: noted, and the plan ahead made at a source's first frame,
// the writing ahead started once the first copied frame's reservoir is
// walked.
void Joiner::Walked(Source& source, int64_t offset, int32_t length, uint8_t bitrate)
{
    source.offsets.push_back(offset);
    source.lengths.push_back(static_cast<uint16_t>(length));
    source.bitrates.push_back(bitrate);
    if (!m_ahead.allowed)
        return;
    if (!m_ahead.planned)
        PlanAhead(m_sources.size() - 1);
    else if (!m_ahead.active && &source == m_sources.front().get() &&
             source.frames() == m_ahead.plan.runs[1].sourceFrame + REACH_FRAMES)
        StartAhead();
}

// The stream's settings, from the first source's first frame.
void Joiner::Settle(const HeaderProbe& model)
{
    m_model = model;
    m_channels = IsMono(m_model) ? 1 : 2;
    m_settings.samplesPerFrame = m_model.samplesPerFrame;
    m_settings.primingFrames =
        m_model.version == MpegVersion::Mpeg1 ? PRIMING_FRAMES_MPEG1 : PRIMING_FRAMES_MPEG2;
    m_settings.margin = 1152;
    m_settings.frameSeams = m_job.frameSeams;
    m_report.sampleRate = m_model.sampleRateHz;
}

const char* LayerName(MpegLayer layer)
{
    switch (layer) {
    case MpegLayer::LayerI:
        return "Layer I";
    case MpegLayer::LayerII:
        return "Layer II";
    default:
        return "Layer III";
    }
}

const char* VersionName(MpegVersion version)
{
    switch (version) {
    case MpegVersion::Mpeg1:
        return "MPEG-1";
    case MpegVersion::Mpeg2:
        return "MPEG-2";
    default:
        return "MPEG-2.5";
    }
}

bool Joiner::Compatible()
{
    const Source& head = *m_sources.front();
    for (const std::unique_ptr<Source>& each : m_sources) {
        const HeaderProbe& first = each->first;
        if (first.layer != MpegLayer::LayerIII)
            return Fail(
                CutResult::CannotJoin, each->path, 0,
                std::string(LayerName(first.layer)) + ": only Layer III is joined to the sample");
        if (first.bitrateKbps == 0)
            return Fail(CutResult::CannotJoin, each->path, 0, "free-format frames");
        std::string differs;
        if (first.version != head.first.version)
            differs = std::string("MPEG version: ") + VersionName(head.first.version) + " and " +
                      VersionName(first.version);
        else if (first.sampleRateHz != head.first.sampleRateHz)
            differs = "sample rate: " + std::to_string(head.first.sampleRateHz) + " Hz and " +
                      std::to_string(first.sampleRateHz) + " Hz";
        else if (IsMono(first) != IsMono(head.first))
            differs = std::string("channels: ") + (IsMono(head.first) ? "1 and 2" : "2 and 1");
        if (!differs.empty())
            return Fail(CutResult::CannotJoin, each->path, 0,
                        "it differs from " + head.path + " in " + differs);
    }
    Settle(head.first);
    return true;
}

// The pieces kept of the sources playing `played` samples each.
bool Joiner::MakePieces(std::vector<JoinPiece>& pieces, const std::vector<int64_t>& played)
{
    if (!m_job.remove) {
        for (size_t i = 0; i < played.size(); ++i)
            if (played[i] > 0)
                pieces.push_back({static_cast<int32_t>(i), 0, played[i]});
        return true;
    }
    const Source& source = *m_sources.front();
    const int64_t firstPlayed = played.front();
    std::vector<std::pair<int64_t, int64_t>> stretches = m_job.stretchesSamples;
    if (!m_job.stretchesMs.empty()) {
        stretches.clear();
        for (const std::pair<int64_t, int64_t>& stretch : m_job.stretchesMs)
            stretches.emplace_back(MillisecondsToSamples(stretch.first, m_model.sampleRateHz),
                                   MillisecondsToSamples(stretch.second, m_model.sampleRateHz));
    }
    int64_t kept = 0;
    for (const std::pair<int64_t, int64_t>& stretch : stretches) {
        const int64_t start = stretch.first;
        const int64_t end = std::min(stretch.second, firstPlayed);
        if (start >= firstPlayed) {
            char detail[128];
            std::snprintf(detail, sizeof detail,
                          "the stretch from %.3f s starts at or after the audio's end, %.3f s",
                          double(start) / m_model.sampleRateHz,
                          double(firstPlayed) / m_model.sampleRateHz);
            return Fail(CutResult::StartBeyondEnd, source.path, 0, detail);
        }
        // Kept stretches are the pieces, those that overlap or touch made
        // one; removed ones leave the pieces between them.
        if (m_job.keepStretches) {
            if (!pieces.empty() && start <= pieces.back().end)
                pieces.back().end = std::max(pieces.back().end, end);
            else if (start < end)
                pieces.push_back({0, start, end});
        } else if (start > kept) {
            pieces.push_back({0, kept, start});
        }
        kept = std::max(kept, end);
    }
    if (!m_job.keepStretches && kept < firstPlayed)
        pieces.push_back({0, kept, firstPlayed});
    return true;
}

// The plan ahead, at the first frame of source `index`: the sources before it
// as walked, it as an endless one of its kind.
void Joiner::PlanAhead(size_t index)
{
    Ahead& ahead = m_ahead;
    ahead.planned = true;
    const HeaderProbe& first = m_sources[index]->first;
    const bool like = index == 0 || (first.version == m_model.version &&
                                     first.sampleRateHz == m_model.sampleRateHz &&
                                     IsMono(first) == IsMono(m_model));
    if (first.layer != MpegLayer::LayerIII || first.bitrateKbps == 0 || !like) {
        StopAhead();
        return;
    }
    if (index == 0)
        Settle(first);
    std::vector<JoinSource> sources;
    std::vector<int64_t> played;
    for (size_t i = 0; i <= index; ++i) {
        const Source& each = *m_sources[i];
        if (i < index) {
            sources.push_back({each.frames(), each.skip});
            played.push_back(each.played);
            continue;
        }
        const PlayedLength endless =
            ReckonPlayedLength(UNWALKED_FRAMES, m_settings.samplesPerFrame, true, each.xing);
        sources.push_back(
            {UNWALKED_FRAMES, endless.gapless ? each.xing.lame.delay + DECODER_DELAY : int64_t{0}});
        played.push_back(endless.played);
    }
    const JoinReport before = m_report;
    std::vector<JoinPiece> pieces;
    if (!MakePieces(pieces, played)) {
        m_report = before;
        StopAhead();
        return;
    }
    JoinPlan plan = PlanJoin(sources, pieces, m_settings);
    if (!plan.ok() || plan.runs.size() < 2 || plan.runs[1].kind != JoinRunKind::Copy ||
        (ahead.active && !Written(plan))) {
        StopAhead();
        return;
    }
    ahead.plan = std::move(plan);
}

// Opens the target, once the first copied frame's reservoir, which the silent
// frame carries, is walked.
void Joiner::StartAhead()
{
    Ahead& ahead = m_ahead;
    const JoinReport before = m_report;
    std::vector<uint8_t> reservoir;
    if (!ReservoirAt(0, ahead.plan.runs[1].sourceFrame, reservoir)) {
        m_report = before;
        StopAhead();
        return;
    }
    uint8_t silent[MADE_FRAME_CAPACITY];
    const int32_t silentLength =
        BuildSilentFrame(m_model, reservoir.data(), static_cast<int32_t>(reservoir.size()), silent,
                         MADE_FRAME_CAPACITY, m_model.fields.bitrateIndex);
    // The tags hang on the length only by its digits: guessed from the
    // sources' sizes at the first frame's bitrate.
    const int64_t wholeMs = m_phases.sourceBytes * 8 / m_model.bitrateKbps;
    int64_t guessMs = wholeMs;
    if (m_job.remove)
        for (const std::pair<int64_t, int64_t>& stretch : m_job.stretchesMs)
            guessMs -= std::max<int64_t>(
                0, std::min(stretch.second, wholeMs) - std::min(stretch.first, wholeMs));
    const ExactCutTags tags = Tags(std::max<int64_t>(0, guessMs));
    XingAccumulator xing;
    xing.Begin(m_model, silent, silentLength);
    auto target = std::make_unique<TargetFile>(m_job.target);
    if (silentLength == 0 || xing.length() == 0 || !target->Open()) {
        StopAhead();
        return;
    }
    m_target = std::move(target);
    if (!CopierFor(0).positional()) {
        StopAhead();
        return;
    }
    ahead.silent.assign(silent, silent + silentLength);
    ahead.header = static_cast<int64_t>(tags.id3v2.size()) + xing.length() + silentLength;
    ahead.at = ahead.header;
    ahead.runAt = ahead.header;
    ahead.active = true;
}

// Writes the runs of the plan ahead as far as the walk has settled them: a
// copied run's frames AHEAD_LAG frames behind the walk; the frames made after
// it (a seam's, or its own last one grown at a frame seam) once the copied run
// after them is walked as far for its reservoir. The run being written is
// always a copied one: what follows it waits with it.
void Joiner::GoAhead(size_t index)
{
    Ahead& ahead = m_ahead;
    const int64_t walked = m_sources[index]->frames() - AHEAD_LAG;
    while (ahead.active && ahead.run < ahead.plan.runs.size()) {
        const std::vector<JoinRun>& runs = ahead.plan.runs;
        const JoinRun& run = runs[ahead.run];
        const bool beforeCopy =
            ahead.run + 1 < runs.size() && runs[ahead.run + 1].kind == JoinRunKind::Copy;
        const Source& source = *m_sources[static_cast<size_t>(run.source)];
        const int64_t whole = run.frames - (beforeCopy ? 1 : 0);
        const int64_t ready = static_cast<size_t>(run.source) == index
                                  ? std::min(whole, walked - run.sourceFrame)
                                  : whole;
        RangeCopier& copier = CopierFor(run.source);
        for (; ahead.handed < ready; ++ahead.handed) {
            const size_t f = static_cast<size_t>(run.sourceFrame + ahead.handed);
            copier.Add(source.offsets[f], ahead.at, source.lengths[f]);
            ahead.at += source.lengths[f];
        }
        const size_t made = beforeCopy ? ahead.run : ahead.run + 1;
        if (ahead.handed < whole || made + 1 >= runs.size() ||
            runs[made + 1].kind != JoinRunKind::Copy)
            return;
        const JoinRun& after = runs[made + 1];
        if (static_cast<size_t>(after.source) == index && after.sourceFrame + REACH_FRAMES > walked)
            return;
        const JoinReport before = m_report;
        m_plan = ahead.plan;
        m_made.resize(m_plan.runs.size());
        m_widenSeam = -1;
        if (!MakeRunFrames(made)) {
            m_report = before;
            m_widenSeam = -1;
            StopAhead();
            return;
        }
        for (const std::vector<uint8_t>& frame : m_made[made]) {
            std::memcpy(CopierFor(0).MakeRoom(ahead.at, frame.size()), frame.data(), frame.size());
            ahead.at += static_cast<int64_t>(frame.size());
        }
        ahead.run = made + 1;
        ahead.runAt = ahead.at;
        ahead.handed = 0;
    }
}

// The copier for source `source`'s frames (and, the first one, the made ones).
RangeCopier& Joiner::CopierFor(int32_t source)
{
    while (m_copiers.size() <= static_cast<size_t>(source))
        m_copiers.push_back(std::make_unique<RangeCopier>(m_sources[m_copiers.size()]->stream.get(),
                                                          m_target->get()));
    return *m_copiers[static_cast<size_t>(source)];
}

// Whether `plan` writes what was written ahead: the same runs before the one
// being written, and that one from the same frame, as long at least.
bool Joiner::Written(const JoinPlan& plan) const
{
    const Ahead& ahead = m_ahead;
    const std::vector<JoinRun>& was = ahead.plan.runs;
    if (plan.runs.size() <= ahead.run || was.size() <= ahead.run)
        return false;
    const auto sameStart = [](const JoinRun& a, const JoinRun& b) {
        return a.kind == b.kind && a.firstFrame == b.firstFrame && a.source == b.source &&
               a.sourceFrame == b.sourceFrame;
    };
    for (size_t k = 0; k < ahead.run; ++k)
        if (!sameStart(plan.runs[k], was[k]) || plan.runs[k].frames != was[k].frames)
            return false;
    const JoinRun& run = plan.runs[ahead.run];
    const bool beforeCopy =
        ahead.run + 1 < plan.runs.size() && plan.runs[ahead.run + 1].kind == JoinRunKind::Copy;
    return sameStart(run, was[ahead.run]) && run.frames - (beforeCopy ? 1 : 0) >= ahead.handed;
}

// Nothing more is written ahead, and what was goes with its file.
void Joiner::StopAhead()
{
    m_ahead.allowed = false;
    m_ahead.active = false;
    m_copiers.clear();
    m_target.reset();
}

ExactCutTags Joiner::Tags(int64_t lengthMs) const
{
    CutJob tagJob;
    tagJob.source = m_sources.front()->path;
    tagJob.target = m_job.target;
    tagJob.tagged = m_job.tagged;
    tagJob.texts = m_job.texts;
    tagJob.taggedLengthMs = lengthMs;
    return MakeExactCutTags(tagJob);
}

bool Joiner::ReadFrames(Source& source, int64_t first, int64_t count, Frames& out)
{
    out.clear();
    if (count <= 0)
        return true;
    const size_t f = static_cast<size_t>(first);
    const size_t l = static_cast<size_t>(first + count - 1);
    const int64_t from = source.offsets[f];
    const int64_t span = source.offsets[l] + source.lengths[l] - from;
    std::vector<uint8_t> bytes(static_cast<size_t>(span));
    errno = 0;
    if (SeekFile(source.stream.get(), from, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), source.stream.get()) != bytes.size())
        return Fail(CutResult::ReadFailed, source.path, errno);
    for (size_t k = f; k <= l; ++k) {
        const auto at = bytes.begin() + (source.offsets[k] - from);
        out.emplace_back(at, at + source.lengths[k]);
    }
    return true;
}

// The main-data bytes copied frame `frame` of the source and those after it
// reach back to, as the source holds them: the last of the frames' areas
// before it (zeros where the source itself has none).
bool Joiner::ReservoirAt(int32_t sourceIndex, int64_t frame, std::vector<uint8_t>& bytes)
{
    Source& source = *m_sources[static_cast<size_t>(sourceIndex)];
    Frames ahead;
    if (!ReadFrames(source, frame, std::min(REACH_FRAMES, source.frames() - frame), ahead))
        return false;
    const int32_t reach = ReachBefore(ahead);
    if (reach < 0)
        return Fail(CutResult::CannotJoin, source.path, 0,
                    "a frame's side information is cut short");
    bytes.assign(static_cast<size_t>(reach), 0);
    int64_t first = frame;
    int64_t held = 0;
    while (first > 0 && held < reach) {
        --first;
        held += source.lengths[static_cast<size_t>(first)] -
                MainDataOffset(m_model.version, IsMono(m_model), false);
    }
    Frames before;
    if (!ReadFrames(source, first, frame - first, before))
        return false;
    // Back to front: the newest bytes last.
    int64_t at = reach;
    for (size_t k = before.size(); k-- > 0 && at > 0;) {
        const std::vector<uint8_t>& f = before[k];
        const HeaderProbe header = ProbeHeader(f.data(), static_cast<uint32_t>(f.size()));
        const int64_t area = static_cast<int64_t>(f.size()) - MainDataOffset(header);
        const int64_t take = std::min(area, at);
        std::memcpy(bytes.data() + at - take, f.data() + f.size() - take,
                    static_cast<size_t>(take));
        at -= take;
    }
    return true;
}

// Raw samples [from, to) of the source (zeros outside its frames), channels
// interleaved.
bool Joiner::DecodeRaw(Source& source, int64_t from, int64_t to, std::vector<float>& out)
{
    const int64_t spf = m_settings.samplesPerFrame;
    out.assign(static_cast<size_t>((to - from) * m_channels), 0.0f);
    const int64_t firstKept = std::max<int64_t>(0, from / spf);
    const int64_t end = std::min(source.frames(), (to + spf - 1) / spf);
    if (end <= firstKept)
        return true;
    // Back far enough for the reservoir of the first kept frame, then the overlap.
    int64_t first = firstKept;
    int64_t held = 0;
    const int32_t limit = ReservoirLimit(m_model.version);
    while (first > 0 && held < limit) {
        --first;
        held += source.lengths[static_cast<size_t>(first)];
    }
    first = std::max<int64_t>(0, first - DECODER_WARM_UP_FRAMES);
    Frames frames;
    if (!ReadFrames(source, first, end - first, frames))
        return false;
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& frame : frames)
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    std::vector<float> pcm;
    std::string error;
    if (!DecodeRawFrames(bytes, end - first, end - firstKept, static_cast<int32_t>(spf), m_channels,
                         pcm, error))
        return Fail(CutResult::CannotJoin, source.path, 0, error);
    const int64_t pcmFrom = firstKept * spf;
    const int64_t a = std::max(from, pcmFrom);
    const int64_t b = std::min(to, end * spf);
    if (b > a)
        std::memcpy(out.data() + (a - from) * m_channels, pcm.data() + (a - pcmFrom) * m_channels,
                    static_cast<size_t>((b - a) * m_channels) * sizeof(float));
    return true;
}

// The frames of Encode run `run`, from the pieces' audio, and the
// reservoir of the copied frames after it.
bool Joiner::MakeRun(size_t index)
{
    const JoinRun& run = m_plan.runs[index];
    const int64_t spf = m_settings.samplesPerFrame;
    SeamEncoding encoding;
    encoding.sampleRate = m_model.sampleRateHz;
    encoding.channels = m_channels;
    encoding.channelMode = m_model.fields.mode;
    const int64_t warm = (ENCODER_WARM_UP + spf - 1) / spf;
    const int64_t from =
        (run.firstFrame - warm) * spf;  // the first sample the encoder takes, as placed
    const int64_t count = (warm + run.frames) * spf + ENCODER_RUN_OUT;

    // The highest bitrate among the frames the made ones stand in for.
    int32_t bitrate = 1;
    std::vector<float> pcm(static_cast<size_t>(count * m_channels), 0.0f);
    int32_t lag = -1;
    for (size_t k = 0; k < m_plan.pieces.size(); ++k) {
        const PlacedPiece& piece = m_plan.pieces[k];
        const int64_t own0 = k == 0 ? std::numeric_limits<int64_t>::min() / 4 : piece.at;
        const int64_t own1 = k + 1 == m_plan.pieces.size() ? std::numeric_limits<int64_t>::max() / 4
                                                           : m_plan.pieces[k + 1].at;
        if (lag < 0) {
            lag = SeamEncoderLag(encoding);
            if (lag < 0)
                return Fail(CutResult::CannotJoin, m_job.target, 0, "the MP3 encoder cannot start");
        }
        // The encoder's input sample i lands at `from + i + lag`.
        const int64_t a = std::max(own0, from + lag);
        const int64_t b = std::min(own1, from + lag + count);
        if (b <= a)
            continue;
        Source& source = *m_sources[static_cast<size_t>(piece.source)];
        const int64_t shift = piece.rawStart - piece.at;
        std::vector<float> audio;
        if (!DecodeRaw(source, a + shift, b + shift, audio))
            return false;
        std::copy(audio.begin(), audio.end(), pcm.begin() + (a - from - lag) * m_channels);
        const int64_t f0 = std::max<int64_t>(0, (std::max(a, run.firstFrame * spf) + shift) / spf);
        const int64_t f1 = std::min(
            source.frames(), (std::min(b, (run.firstFrame + run.frames) * spf) + shift) / spf + 1);
        for (int64_t f = f0; f < f1; ++f) {
            const int32_t each = source.bitrates[static_cast<size_t>(f)];
            bitrate = std::max(bitrate, each == 0 ? HIGHEST_BITRATE_INDEX : each);
        }
    }
    std::vector<uint8_t> reservoir;
    if (index + 1 < m_plan.runs.size() &&
        !ReservoirAt(m_plan.runs[index + 1].source, m_plan.runs[index + 1].sourceFrame, reservoir))
        return false;
    // A step below the highest bitrate leaves the frames room to gather the
    // reservoir in; the highest itself when a frame replaced has it, and a
    // step lower only when its frames, filled to the brim, leave none.
    for (int32_t rate = HIGHEST_BITRATE_INDEX; rate >= HIGHEST_BITRATE_INDEX - SEAM_BITRATE_STEPS;
         --rate) {
        uint8_t header[4];
        MakeFrameHeader(m_model, rate, header);
        encoding.bitrateKbps = ProbeHeader(header, 4).bitrateKbps;
        Frames encoded;
        std::string error;
        if (!EncodeSeamFrames(encoding, pcm.data(), count, encoded, error))
            return Fail(CutResult::CannotJoin, m_job.target, 0, error);
        if (static_cast<int64_t>(encoded.size()) < warm + run.frames)
            return Fail(CutResult::CannotJoin, m_job.target, 0,
                        "the MP3 encoder gave too few frames");
        const Frames chosen(encoded.begin() + warm, encoded.begin() + warm + run.frames);
        if (!WindowsMeetCopies(index, chosen))
            return false;
        if (PackSeamFrames(m_model, chosen, rate, reservoir.data(),
                           static_cast<int32_t>(reservoir.size()), m_made[index]))
            return true;
    }
    return Fail(CutResult::CannotJoin, m_job.target, 0,
                "no bitrate holds a seam's frames and the reservoir after them");
}

// The first (or last) seam whose later piece starts within `run`.
int32_t Joiner::SeamIn(const JoinRun& run, bool last) const
{
    const int64_t spf = m_settings.samplesPerFrame;
    int32_t found = -1;
    for (size_t k = 1; k < m_plan.pieces.size(); ++k) {
        const int64_t at = m_plan.pieces[k].at;
        if (at >= run.firstFrame * spf && at < (run.firstFrame + run.frames) * spf) {
            found = static_cast<int32_t>(k - 1);
            if (!last)
                break;
        }
    }
    return found;
}

// Whether Encode run `index`'s frames meet the copied frames on either side
// with the windows the overlap needs; else the seam on the side that does
// not is to grow.
bool Joiner::WindowsMeetCopies(size_t index, const Frames& made)
{
    const JoinRun& run = m_plan.runs[index];
    Frames copied;
    const JoinRun& before = m_plan.runs[index - 1];
    if (before.kind == JoinRunKind::Copy) {
        Source& source = *m_sources[static_cast<size_t>(before.source)];
        if (!ReadFrames(source, before.sourceFrame + before.frames - 1, 1, copied))
            return false;
        if (!WindowsMeet(copied.front(), made.front()))
            m_widenSeam = SeamIn(run, false);
    }
    if (m_widenSeam < 0 && index + 1 < m_plan.runs.size()) {
        const JoinRun& after = m_plan.runs[index + 1];
        Source& source = *m_sources[static_cast<size_t>(after.source)];
        if (!ReadFrames(source, after.sourceFrame, 1, copied))
            return false;
        if (!WindowsMeet(made.back(), copied.front()))
            m_widenSeam = SeamIn(run, true);
    }
    if (m_widenSeam < 0)
        return true;
    // Grown as far as it may, the seam stays as it is.
    const size_t seam = static_cast<size_t>(m_widenSeam);
    if (m_settings.widen.size() > seam && m_settings.widen[seam] >= MOST_WIDENING) {
        m_widenSeam = -1;
        return true;
    }
    return false;
}

// The frames made for run `index`: a seam's, or, where two copied runs meet
// at a frame seam, the earlier one's last frame grown to carry the later
// one's reservoir.
bool Joiner::MakeRunFrames(size_t index)
{
    const JoinRun& run = m_plan.runs[index];
    if (run.kind == JoinRunKind::Encode)
        return MakeRun(index);
    if (index + 1 >= m_plan.runs.size() || m_plan.runs[index + 1].kind != JoinRunKind::Copy)
        return true;
    const JoinRun& next = m_plan.runs[index + 1];
    Source& source = *m_sources[static_cast<size_t>(run.source)];
    std::vector<uint8_t> reservoir;
    Frames last;
    if (!ReservoirAt(next.source, next.sourceFrame, reservoir) ||
        !ReadFrames(source, run.sourceFrame + run.frames - 1, 1, last))
        return false;
    m_made[index].resize(1);
    if (!CarryReservoir(last.front(), reservoir.data(), static_cast<int32_t>(reservoir.size()),
                        m_made[index].front()))
        return Fail(CutResult::CannotJoin, source.path, 0,
                    "no bitrate holds a frame and the reservoir after its seam");
    return true;
}

// The silent frame, and the frames made for runs `from` on (those before are
// made already).
bool Joiner::MakeSeams(size_t from)
{
    m_made.resize(m_plan.runs.size());
    for (size_t k = from; k < m_made.size(); ++k)
        m_made[k].clear();
    // The silent frame carries what the first copied frame reaches back to.
    std::vector<uint8_t> reservoir;
    if (m_plan.runs.size() > 1 && m_plan.runs[1].kind == JoinRunKind::Copy &&
        !ReservoirAt(m_plan.runs[1].source, m_plan.runs[1].sourceFrame, reservoir))
        return false;
    m_silentLength =
        BuildSilentFrame(m_model, reservoir.data(), static_cast<int32_t>(reservoir.size()),
                         m_silent, MADE_FRAME_CAPACITY, m_model.fields.bitrateIndex);
    if (m_silentLength == 0)
        return Fail(CutResult::CannotJoin, m_job.target, 0, "no frame holds the first reservoir");
    for (size_t k = from; k < m_plan.runs.size(); ++k) {
        if (Stopped())
            return false;
        if (!MakeRunFrames(k))
            return false;
        if (m_plan.runs[k].kind == JoinRunKind::Encode) {
            ++m_seamsMade;
            Tell();
        }
    }
    return true;
}

// The LAME CRC of frames [0, frame) of `source`: the walk's sum at or
// before it carried over the frames after, read again.
bool Joiner::SumUpTo(Source& source, int64_t frame, uint16_t& crc)
{
    const auto after =
        std::upper_bound(source.sums.begin(), source.sums.end(), frame,
                         [](int64_t at, const Source::Sum& sum) { return at < sum.frame; });
    const Source::Sum& kept = *(after - 1);
    Frames frames;
    if (!ReadFrames(source, kept.frame, frame - kept.frame, frames))
        return false;
    crc = kept.crc;
    for (const std::vector<uint8_t>& each : frames)
        crc = LameCrc16(crc, each.data(), each.size());
    return true;
}

// Frames [first, end) of `source`, back to back or not, counted into the
// Xing frame as copied; their bytes.
int64_t Joiner::AddCopied(const Source& source, int64_t first, int64_t end)
{
    int64_t bytes = 0;
    for (int64_t k = first; k < end; ++k) {
        const size_t i = static_cast<size_t>(k);
        m_xing.Add(source.lengths[i]);
        bytes += source.lengths[i];
        if (source.bitrates[i] != m_model.fields.bitrateIndex)
            m_constant = false;
    }
    m_written += end - first;
    m_report.framesCopied += end - first;
    return bytes;
}

// Made bytes, next in the target.
bool Joiner::Put(const uint8_t* bytes, size_t size)
{
    if (m_positional) {
        std::memcpy(m_copiers.front()->MakeRoom(m_at, size), bytes, size);
    } else {
        errno = 0;
        if (std::fwrite(bytes, 1, size, m_out) != size)
            return Fail(CutResult::WriteFailed, m_job.target, errno);
        m_putBytes += static_cast<int64_t>(size);
    }
    m_at += static_cast<int64_t>(size);
    return true;
}

// A made frame, counted and summed into the Xing frame, and written unless
// it was `written` ahead.
bool Joiner::WriteFrames(const std::vector<uint8_t>& frame, bool written)
{
    m_xing.Add(static_cast<int32_t>(frame.size()));
    m_xing.Sum(frame.data(), frame.size());
    if (ProbeHeader(frame.data(), 4).fields.bitrateIndex != m_model.fields.bitrateIndex)
        m_constant = false;
    ++m_written;
    if (!written)
        return Put(frame.data(), frame.size());
    m_at += static_cast<int64_t>(frame.size());
    return true;
}

// Copies the run's frames, in blocks of frames that lie back to back; the
// last one made anew when `lastMade`. The first `done` of them were copied
// while the walk went on.
bool Joiner::CopyRun(const JoinRun& run, bool lastMade, int64_t done)
{
    Source& source = *m_sources[static_cast<size_t>(run.source)];
    const int64_t end = run.sourceFrame + run.frames - (lastMade ? 1 : 0);
    // The run's sum: the sum up to its end less that up to its start, carried
    // over the run's bytes.
    uint16_t before = 0;
    uint16_t after = 0;
    if (!SumUpTo(source, run.sourceFrame, before) || !SumUpTo(source, end, after))
        return false;
    int64_t runBytes = 0;
    for (int64_t k = run.sourceFrame; k < end; ++k)
        runBytes += source.lengths[static_cast<size_t>(k)];
    m_xing.SumOf(
        static_cast<uint16_t>(LameCrc16Combine(before, 0, static_cast<uint64_t>(runBytes)) ^ after),
        runBytes);
    int64_t f = run.sourceFrame;
    if (done > 0) {
        m_at += AddCopied(source, f, std::min(f + done, end));
        f = std::min(f + done, end);
    }
    while (f < end) {
        if (Stopped())
            return false;
        const size_t first = static_cast<size_t>(f);
        int64_t g = f + 1;
        int64_t span = source.lengths[first];
        while (g < end && source.offsets[static_cast<size_t>(g)] == source.offsets[first] + span &&
               span + source.lengths[static_cast<size_t>(g)] <= static_cast<int64_t>(COPY_BLOCK)) {
            span += source.lengths[static_cast<size_t>(g)];
            ++g;
        }
        const int64_t bytes = AddCopied(source, f, g);
        if (m_positional) {
            m_copiers[static_cast<size_t>(run.source)]->Add(source.offsets[first], m_at, bytes);
            m_at += bytes;
        } else {
            m_block.resize(static_cast<size_t>(bytes));
            errno = 0;
            if (SeekFile(source.stream.get(), source.offsets[first], SEEK_SET) != 0 ||
                std::fread(m_block.data(), 1, m_block.size(), source.stream.get()) !=
                    m_block.size())
                return Fail(CutResult::ReadFailed, source.path, errno);
            if (!Put(m_block.data(), m_block.size()))
                return false;
        }
        f = g;
        Tell();
    }
    return true;
}

// The bytes the target has been given so far.
int64_t Joiner::Copied() const
{
    int64_t copied = m_putBytes;
    for (const std::unique_ptr<RangeCopier>& copier : m_copiers)
        copied += copier->copied();
    return copied;
}

// Tells how far the parts have come; `phaseEnd`: whatever the step. The
// writing's last unit, and so the total, is told only once the file is in
// place.
void Joiner::Tell(bool phaseEnd)
{
    const int64_t sources = m_phases.sourceBytes;
    const int64_t output = m_outputBytes > 0 ? m_outputBytes : sources;
    const double written = m_writeDone ? 1.0 : std::min(1.0, double(Copied()) / double(output));
    const int64_t done =
        std::min(m_walked, sources) +
        std::min(m_seamsMade * SEAM_WORK, m_phases.writeAt - m_phases.seamsAt) +
        static_cast<int64_t>(written * double(sources - 1)) +
        static_cast<int64_t>(m_checkedShare * double(m_phases.total - m_phases.checkAt));
    if (phaseEnd)
        m_progress.Mark(done);
    else
        m_progress.At(done);
}

bool Joiner::Write()
{
    const ExactCutTags tags = Tags(m_plan.length * 1000 / m_model.sampleRateHz);
    // The plan knows every frame, so the table of contents is kept as they pass.
    m_xing.Begin(m_model, m_silent, m_silentLength, m_plan.frames - 1);
    // What was written ahead stands after the same silent frame and tags of
    // the size guessed.
    if (m_ahead.active && (m_ahead.silent.size() != static_cast<size_t>(m_silentLength) ||
                           !std::equal(m_ahead.silent.begin(), m_ahead.silent.end(), m_silent) ||
                           m_ahead.header != static_cast<int64_t>(tags.id3v2.size()) +
                                                 m_xing.length() + m_silentLength))
        StopAhead();
    if (!m_ahead.active) {
        m_target = std::make_unique<TargetFile>(m_job.target);
        if (!m_target->Open())
            return Fail(CutResult::TargetUnwritable, m_job.target, m_target->error());
    }
    if (m_xing.length() == 0)
        return Fail(CutResult::CannotJoin, m_job.target, 0, "no frame holds the Xing frame");
    std::FILE* out = m_target->get();
    const std::vector<uint8_t> room(static_cast<size_t>(m_xing.length()), 0);
    // Each source's frames are copied by position on a thread of their own,
    // where the target allows; else all is written here in order.
    for (size_t i = m_copiers.size(); i < m_sources.size(); ++i)
        m_copiers.push_back(std::make_unique<RangeCopier>(m_sources[i]->stream.get(), out));
    m_out = out;
    m_positional = m_copiers.front()->positional();
    m_outputBytes = static_cast<int64_t>(tags.id3v2.size() + room.size()) + m_silentLength;
    for (size_t k = 1; k < m_plan.runs.size(); ++k) {
        const JoinRun& run = m_plan.runs[k];
        const Source& source = *m_sources[static_cast<size_t>(run.source)];
        const int64_t copied =
            run.kind == JoinRunKind::Copy ? run.frames - (m_made[k].empty() ? 0 : 1) : 0;
        for (int64_t f = run.sourceFrame; f < run.sourceFrame + copied; ++f)
            m_outputBytes += source.lengths[static_cast<size_t>(f)];
        for (const std::vector<uint8_t>& frame : m_made[k])
            m_outputBytes += static_cast<int64_t>(frame.size());
    }
    m_at = 0;
    if (!Put(tags.id3v2.data(), tags.id3v2.size()) || !Put(room.data(), room.size()) ||
        !Put(m_silent, static_cast<size_t>(m_silentLength)))
        return false;
    m_written = 1;
    if (ProbeHeader(m_silent, 4).fields.bitrateIndex != m_model.fields.bitrateIndex)
        m_constant = false;
    // Runs before m_ahead.run, and the first frames of that one, were written ahead.
    const size_t whole = m_ahead.active ? m_ahead.run : 1;
    for (size_t k = 1; k < m_plan.runs.size(); ++k) {
        const JoinRun& run = m_plan.runs[k];
        const int64_t done = k < whole                      ? run.frames
                             : k == whole && m_ahead.active ? m_ahead.handed
                                                            : 0;
        if (k == whole && m_ahead.active && m_at != m_ahead.runAt)
            return Fail(CutResult::CannotJoin, m_job.target, 0,
                        "the frames written ahead are not the plan's");
        if (run.kind == JoinRunKind::Copy && !CopyRun(run, !m_made[k].empty(), done))
            return false;
        for (const std::vector<uint8_t>& frame : m_made[k])
            if (!WriteFrames(frame, k < whole))
                return false;
    }
    if (!Finish())
        return false;
    m_writeDone = true;
    Tell(true);
    m_positional = false;
    if (m_written != m_plan.frames)
        return Fail(CutResult::CannotJoin, m_job.target, 0,
                    "the frames written are not the plan's");

    const Source& head = *m_sources.front();
    XingFields fields;
    fields.vbr = head.xing.kind == XingFrameKind::Xing || !m_constant;
    fields.quality = head.xing.hasQuality ? head.xing.quality : 0;
    ChooseLameBytes(head.xing.lame, fields.lame);
    // The first source's peak and ReplayGain would lie about the whole.
    std::memset(fields.lame + LAME_PEAK_OFFSET, 0, LAME_LEVELS_SIZE);
    fields.delay = static_cast<int32_t>(m_plan.delay);
    fields.padding = static_cast<int32_t>(m_plan.padding);
    uint8_t xing[MADE_FRAME_CAPACITY];
    if (m_plan.delay < 0 || m_plan.delay > LAME_MAX_DELAY || m_plan.padding < 0 ||
        m_plan.padding > LAME_MAX_DELAY ||
        m_xing.Finish(fields, xing, MADE_FRAME_CAPACITY) != m_xing.length())
        return Fail(CutResult::CannotJoin, m_job.target, 0,
                    "the Xing frame cannot state the result");
    errno = 0;
    if (SeekFile(out, m_at, SEEK_SET) != 0 ||
        (tags.id3v1 &&
         std::fwrite(tags.id3v1->data(), 1, tags.id3v1->size(), out) != tags.id3v1->size()))
        return Fail(CutResult::WriteFailed, m_job.target, errno);
    if (SeekFile(out, static_cast<int64_t>(tags.id3v2.size()), SEEK_SET) != 0 ||
        std::fwrite(xing, 1, room.size(), out) != room.size())
        return Fail(CutResult::WriteFailed, m_job.target, errno);
    return true;
}

// Waits for the copies, telling how far they are.
bool Joiner::Finish()
{
    const auto going = [this] {
        if (m_job.cancel && m_job.cancel->load(std::memory_order_relaxed))
            return false;
        Tell();
        return !m_job.cancel || !m_job.cancel->load(std::memory_order_relaxed);
    };
    for (size_t i = 0; i < m_copiers.size(); ++i) {
        if (Stopped())
            return false;
        const CopyOutcome copied = m_copiers[i]->Finish(going);
        if (Stopped())
            return false;
        if (copied.status == CopyStatus::WriteFailed)
            return Fail(CutResult::WriteFailed, m_job.target, copied.systemError);
        if (copied.status == CopyStatus::ReadFailed)
            return Fail(CutResult::ReadFailed, m_sources[i]->path, copied.systemError);
    }
    return true;
}

void Joiner::Report()
{
    const int64_t spf = m_settings.samplesPerFrame;
    const int64_t lead = m_plan.delay + DECODER_DELAY;
    m_report.length = m_plan.length;
    m_report.framesWritten = m_plan.frames;
    for (size_t k = 1; k < m_plan.pieces.size(); ++k) {
        const PlacedPiece& piece = m_plan.pieces[k];
        SeamReport seam;
        seam.at = piece.at - lead;
        seam.shift =
            m_job.frameSeams ? m_plan.pieces[k - 1].shiftEnd - piece.shiftStart : -piece.shiftStart;
        for (const JoinRun& run : m_plan.runs)
            if (run.kind == JoinRunKind::Encode && run.firstFrame * spf <= piece.at &&
                piece.at < (run.firstFrame + run.frames) * spf)
                seam.framesMade = run.frames;
        m_report.seams.push_back(seam);
    }
}

JoinReport Joiner::Run()
{
    if (Stopped())
        return m_report;
    // The file is written while the walk goes on only where it may be
    // written by position and is none of the sources.
    m_ahead.allowed = !m_job.sources.empty() && !IsNonRegularFile(m_job.target);
    for (const std::string& path : m_job.sources)
        if (SameFile(path, m_job.target))
            m_ahead.allowed = false;
    int64_t walkedBefore = 0;
    for (const std::string& path : m_job.sources) {
        m_sources.push_back(std::make_unique<Source>());
        m_sources.back()->path = path;
        if (!Walk(m_sources.size() - 1, walkedBefore))
            return m_report;
        walkedBefore += m_sources.back()->size;
    }
    if (Stopped())
        return m_report;
    m_walked = m_phases.sourceBytes;
    Tell(true);
    if (!Compatible())
        return m_report;
    for (const std::unique_ptr<Source>& source : m_sources)
        if (SameFile(source->path, m_job.target)) {
            Fail(CutResult::TargetIsSource, m_job.target);
            return m_report;
        }
    // The Xing frame, which only the whole file gives, goes in last, in its
    // place: a FIFO or a device cannot take it.
    if (IsNonRegularFile(m_job.target)) {
        Fail(CutResult::TargetUnwritable, m_job.target, 0,
             "not a regular file: a join's Xing frame is written last, at its start");
        return m_report;
    }
    std::vector<JoinSource> sources;
    std::vector<int64_t> played;
    for (const std::unique_ptr<Source>& source : m_sources) {
        sources.push_back({source->frames(), source->skip});
        played.push_back(source->played);
    }
    std::vector<JoinPiece> pieces;
    if (!MakePieces(pieces, played))
        return m_report;
    for (;;) {
        m_plan = PlanJoin(sources, pieces, m_settings);
        if (!m_plan.ok()) {
            const char* why = m_plan.result != JoinPlanResult::Empty
                                  ? "a stretch lies outside its source"
                              : m_job.remove ? "the stretches taken out cover all its audio"
                                             : "the sources hold no audio a player plays";
            Fail(CutResult::EmptyRange, m_sources.front()->path, 0, why);
            return m_report;
        }
        // What was written ahead stays if this plan writes it too, and the
        // frames made for it with it.
        if (m_ahead.active && !Written(m_plan))
            StopAhead();
        m_widenSeam = -1;
        if (MakeSeams(m_ahead.active ? m_ahead.run : 1))
            break;
        if (m_widenSeam < 0)
            return m_report;
        m_settings.widen.resize(std::max(m_settings.widen.size(), m_plan.pieces.size()), 0);
        ++m_settings.widen[static_cast<size_t>(m_widenSeam)];
    }
    if (Stopped())
        return m_report;
    m_seamsMade = std::max<int64_t>(m_seamsMade, (m_phases.writeAt - m_phases.seamsAt) / SEAM_WORK);
    Tell(true);
    if (!Write())
        return m_report;
    Report();
    // Checked before it is put in place, a file cancelled in the check
    // leaves an existing target as it was; a file that differs is kept.
    std::string written;
    if (m_job.check) {
        written = m_target->ReadablePath();
        if (!written.empty())
            Check(written);
        if (m_report.result == CutResult::Cancelled)
            return m_report;
    }
    if (Stopped())
        return m_report;
    if (!m_target->Commit()) {
        Fail(CutResult::WriteFailed, m_job.target, m_target->error());
        return m_report;
    }
    if (m_job.check && written.empty()) {
        Check(m_job.target);
        if (m_report.result == CutResult::Cancelled) {
            std::error_code ignored;
            std::filesystem::remove(PathFromUtf8(m_job.target), ignored);
            return m_report;
        }
    }
    if (m_report.ok())
        m_progress.Mark(m_phases.total);
    return m_report;
}

// Where a decoded sample of the file lies: in frames made anew (or just
// after them, where the decoder's overlap still holds them), or not.
struct SeamZone {
    int64_t from = 0;
    int64_t to = 0;
    size_t seam = 0;
    double signal = 0;
    double difference = 0;
};

// Decodes the file written, read by the name `written`, and compares it with
// the pieces kept.
void Joiner::Check(const std::string& written)
{
    const int64_t spf = m_settings.samplesPerFrame;
    const int64_t lead = m_plan.delay + DECODER_DELAY;
    std::vector<SeamZone> zones;
    for (size_t k = 1; k < m_plan.runs.size(); ++k) {
        const JoinRun& run = m_plan.runs[k];
        const bool frameSeam =
            run.kind == JoinRunKind::Copy && m_plan.runs[k - 1].kind == JoinRunKind::Copy;
        if (run.kind != JoinRunKind::Encode && !frameSeam)
            continue;
        SeamZone zone;
        zone.from = (frameSeam ? run.firstFrame : run.firstFrame) * spf - lead;
        zone.to =
            (run.firstFrame + (frameSeam ? 0 : run.frames) + m_settings.primingFrames) * spf - lead;
        zones.push_back(zone);
    }
    m_report.checked = true;
    StretchDecoder<float> file(written, SampleSpan{0, -1});
    if (!file.ok()) {
        Fail(CutResult::CheckFailed, m_job.target, 0, file.error());
        return;
    }
    std::vector<float> got(CHECK_BLOCK * static_cast<size_t>(m_channels));
    std::vector<float> want(got.size());
    int64_t position = 0;
    for (const PlacedPiece& piece : m_plan.pieces) {
        Source& source = *m_sources[static_cast<size_t>(piece.source)];
        const int64_t start = piece.rawStart - source.skip;
        const int64_t zeros = std::max<int64_t>(0, -start);
        StretchDecoder<float> kept(source.path,
                                   SampleSpan{std::max<int64_t>(0, start), piece.length - zeros});
        if (!kept.ok()) {
            Fail(CutResult::CheckFailed, source.path, 0, kept.error());
            return;
        }
        int64_t left = piece.length;
        int64_t zerosLeft = zeros;
        while (left > 0) {
            if (Stopped())
                return;
            m_checkedShare = double(position) / double(std::max<int64_t>(1, m_plan.length));
            Tell();
            const size_t n = static_cast<size_t>(std::min<int64_t>(left, CHECK_BLOCK));
            const size_t z =
                static_cast<size_t>(std::min<int64_t>(zerosLeft, static_cast<int64_t>(n)));
            std::fill(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(z * m_channels),
                      0.0f);
            const size_t fromSource = kept.Read(want.data() + z * m_channels, n - z);
            const size_t fromFile = file.Read(got.data(), n);
            if (fromSource != n - z || fromFile != n) {
                m_report.checkedSamples = position + static_cast<int64_t>(fromFile);
                Fail(CutResult::CheckFailed, m_job.target, 0,
                     "it decodes to fewer samples than the " + std::to_string(m_plan.length) +
                         " kept");
                return;
            }
            for (size_t i = 0; i < n; ++i) {
                const int64_t at = position + static_cast<int64_t>(i);
                SeamZone* zone = nullptr;
                for (SeamZone& each : zones)
                    if (at >= each.from && at < each.to)
                        zone = &each;
                for (int32_t c = 0; c < m_channels; ++c) {
                    const float w = want[i * m_channels + c];
                    const float g = got[i * m_channels + c];
                    if (zone) {
                        zone->signal += double(w) * w;
                        zone->difference += double(g - w) * (g - w);
                    } else if (std::fabs(g - w) > CHECK_ROUNDING && m_report.checkDifference < 0) {
                        m_report.checkDifference = at;
                    }
                }
            }
            position += static_cast<int64_t>(n);
            left -= static_cast<int64_t>(n);
            zerosLeft -= static_cast<int64_t>(z);
        }
    }
    m_report.checkedSamples = position;
    if (file.Read(got.data(), 1) != 0) {
        Fail(CutResult::CheckFailed, m_job.target, 0,
             "it decodes to more samples than the " + std::to_string(m_plan.length) + " kept");
        return;
    }
    double worst = std::numeric_limits<double>::infinity();
    for (size_t z = 0; z < zones.size(); ++z) {
        const double snr = zones[z].difference > 0
                               ? 10.0 * std::log10(zones[z].signal / zones[z].difference)
                               : std::numeric_limits<double>::infinity();
        worst = std::min(worst, snr);
        for (SeamReport& seam : m_report.seams)
            if (seam.at >= zones[z].from && seam.at < zones[z].to)
                seam.snrDb = snr;
    }
    if (m_report.checkDifference >= 0) {
        Fail(CutResult::CheckFailed, m_job.target, 0,
             "sample " + std::to_string(m_report.checkDifference) +
                 " differs from the kept one outside the seams");
        return;
    }
    if (!m_job.frameSeams && worst < SEAM_SNR_BOUND_DB) {
        char text[96];
        std::snprintf(text, sizeof text, "a seam's made frames are %.1f dB from the kept samples",
                      worst);
        Fail(CutResult::CheckFailed, m_job.target, 0, text);
    }
}

}  // namespace

JoinReport RunJoinJob(const JoinJob& job)
{
    Joiner joiner(job);
    return joiner.Run();
}

}  // namespace corvane
