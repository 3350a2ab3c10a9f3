// The check after writing, on real exact cuts of every kind of source: a cut
// passes; a cut made short, a cut of another stretch and a cut that is not
// there fail, each for its own reason.
#include "decode/cut_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/exact/shared_walk.h"
#include "tests/decode/source_kinds.h"
#include "tests/support/fixtures.h"

using namespace corvane;

TEST(CheckCut, ExactCutsOfEveryKindDecodeToTheirStretch)
{
    fixtures::TempDir dir;
    int n = 0;
    for (const SourceKind& kind : SOURCE_KINDS) {
        SCOPED_TRACE(kind.name);
        const std::string source = fixtures::MakeMp3(dir, "s" + std::to_string(++n) + ".mp3", 4,
                                                     kind.lameArgs, kind.sampleRate, kind.channels);
        ASSERT_FALSE(source.empty());
        const std::string cut = dir.file("cut" + std::to_string(n) + ".mp3");
        const CutReport report = CutExact(source, cut, 1013, 3377, nullptr);
        ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
        const CutCheck check = CheckCut(source, cut, report.startSample, report.endSample, true);
        EXPECT_TRUE(check.ok) << check.decoded << " of " << check.expected
                              << " samples, first difference at " << check.firstDifference << " "
                              << check.error;
        EXPECT_EQ(check.decoded, report.endSample - report.startSample);
    }
}

TEST(CheckCut, ACutThatIsNotTheStretchFailsForItsReason)
{
    fixtures::TempDir dir;
    const std::string source = fixtures::MakeMp3(dir, "source.mp3", 4, {"-b", "128"});
    ASSERT_FALSE(source.empty());
    const std::string cut = dir.file("cut.mp3");
    const CutReport report = CutExact(source, cut, 1000, 3000, nullptr);
    ASSERT_TRUE(report.ok());
    const int64_t start = report.startSample, end = report.endSample;

    // Another stretch of the same length: the samples differ, the count does not.
    CutCheck check = CheckCut(source, cut, start + 100, end + 100, true);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.decoded, end - start);
    EXPECT_GE(check.firstDifference, 0);
    EXPECT_LT(check.firstDifference, 1152) << "the difference shows from the start";
    EXPECT_TRUE(CheckCut(source, cut, start + 100, end + 100, false).ok) << "the count alone";

    // Made short by a kilobyte: fewer samples.
    std::vector<uint8_t> bytes = fixtures::ReadBytes(cut);
    bytes.resize(bytes.size() - 1024);
    fixtures::WriteBytes(cut, bytes);
    check = CheckCut(source, cut, start, end, true);
    EXPECT_FALSE(check.ok);
    EXPECT_LT(check.decoded, end - start);
    EXPECT_EQ(check.expected, end - start);

    std::filesystem::remove(cut);
    check = CheckCut(source, cut, start, end, true);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.failure, DecodeFailure::CannotOpen);
    EXPECT_EQ(check.decoded, 0);
}
