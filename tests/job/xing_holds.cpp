/*
 * Surveys a written MP3 afresh and holds the figures in its Xing frame against the frames counted
 * and a checksum computed here from the file's bytes.
 */
#include "tests/job/xing_holds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/mpeg/lame_crc.h"
#include "core/walk/frame_walk.h"
#include "tests/support/fixtures.h"

namespace fixtures {

void ExpectXingFrameHolds(const std::string& path, int64_t framesWritten)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Leaves only this helper; the calling test goes on.
    ASSERT_NE(file, nullptr) << path;
    const corvane::StreamSurvey survey = corvane::SurveyStream(file);
    std::fclose(file);
    EXPECT_EQ(survey.xingFrame.frames, survey.frames);
    EXPECT_EQ(survey.frames, framesWritten);
    EXPECT_TRUE(survey.xingFrame.lame.tagCrcMatches);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const size_t audio = static_cast<size_t>(survey.firstFrameOffset);
    // The checksum starts from 0 and covers audioBytes from the first frame's offset.
    EXPECT_EQ(survey.xingFrame.lame.musicCrc,
              corvane::LameCrc16(0, bytes.data() + audio, static_cast<size_t>(survey.audioBytes)));
}

}  // namespace fixtures
