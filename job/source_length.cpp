#include "job/source_length.h"

#include "core/frame_walk.h"
#include "core/played_length.h"
#include "files/owned_stream.h"
#include "files/source_file.h"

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
