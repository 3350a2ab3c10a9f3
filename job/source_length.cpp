/*
 * Reckons how long an MPEG audio source plays, in samples per channel, by two routes that end in
 * the same ReckonPlayedLength call. One surveys the stream and counts its frames. The other takes
 * the count stated in the head, giving a quick figure that can differ from the survey's. Both open
 * the file the same way and take rate and frame size from the first kind found.
 */
#include "job/source_length.h"

#include "core/walk/frame_walk.h"
#include "core/walk/played_length.h"
#include "files/owned_stream.h"
#include "files/source_file.h"

namespace corvane {

SourceLength MeasureSourceLength(const std::string& path)
{
    SourceLength length;
    OwnedStream stream;
    const SourceOpenResult opened = OpenSourceFile(path, stream, StreamBuffer::Stdio);
    if (!opened.ok()) {
        length.result = CutResult::SourceUnreadable;
        length.systemError = opened.systemError;
        return length;
    }
    const StreamSurvey survey = SurveyStream(stream.get());
    // A read error is told apart before the frame count is looked at, so a stream that could not
    // be read is not reported as one without audio.
    if (!survey.readable) {
        length.result = CutResult::ReadFailed;
        length.systemError = survey.systemError;
        return length;
    }
    if (!survey.found || survey.frames == 0) {
        length.result = CutResult::NoAudioFrames;
        return length;
    }
    const HeaderProbe& kind = survey.kind.first;
    length.sampleRate = kind.sampleRateHz;
    length.samplesPerFrame = kind.samplesPerFrame;
    length.samples = ReckonPlayedLength(survey.frames, kind.samplesPerFrame,
                                        kind.layer == MpegLayer::LayerIII, survey.xingFrame)
                         .played;
    return length;
}

bool StatedSourceLength(const std::string& path, SourceLength& length)
{
    OwnedStream stream;
    if (!OpenSourceFile(path, stream, StreamBuffer::Stdio).ok())
        return false;
    // Opening the walk reads the leading tags, the first frame and the
    // Xing/Info frame behind it (and sizes the trailing tags), no more.
    FrameWalker walker(stream.get());
    if (!walker.Open() || !walker.found())
        return false;
    const XingFrameInfo& xing = walker.xingFrame();
    const HeaderProbe& kind = walker.kind().first;
    const bool stated = xing.kind == XingFrameKind::Xing || xing.kind == XingFrameKind::Info;
    if (!stated || !xing.hasFrames || xing.frames == 0 || kind.layer != MpegLayer::LayerIII)
        return false;
    // Filled apart from the caller's `length`, which must stay as it was if the check below
    // refuses the result.
    SourceLength reckoned;
    reckoned.sampleRate = kind.sampleRateHz;
    reckoned.samplesPerFrame = kind.samplesPerFrame;
    reckoned.samples =
        ReckonPlayedLength(int64_t{xing.frames}, kind.samplesPerFrame, true, xing).played;
    // A stated count that leaves nothing to play is refused like a missing one.
    if (reckoned.samples <= 0)
        return false;
    length = reckoned;
    return true;
}

}  // namespace corvane
