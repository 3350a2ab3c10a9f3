// Many cuts from one walk of the source: each target must hold what a cut of
// that stretch alone writes, whatever its neighbours, and the walk must stop
// at the first cut that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/exact/shared_walk.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// Bounds are kept in seconds so that one table serves sources of different sample rates; MakePart
// turns them into sample positions.
struct Stretch {
    double start;  // seconds
    double end;
};

// Stands in for the caller of CutExactParts: it hands out prepared parts by index and logs each
// call, so a test can check afterwards in which order parts were asked for and where the walk
// stopped.
class Parts : public ExactPartSource {
public:
    Parts(std::vector<ExactPart> parts) : m_parts(std::move(parts)) {}
    ExactPart Part(size_t index) override
    {
        // Logged before the lookup, so an index out of range is on record even though at() then
        // throws.
        asked.push_back(index);
        return m_parts.at(index);
    }
    void Done(size_t index, const CutReport& report) override { done.emplace_back(index, report); }

    std::vector<size_t> asked;
    // Holds the failed part's report too, which makes its length the number of parts tried.
    std::vector<std::pair<size_t, CutReport>> done;

private:
    std::vector<ExactPart> m_parts;
};

// Part `i` of `stretches`, with tags of its own so that a part written with
// another's tags shows.
ExactPart MakePart(const std::string& target, const Stretch& stretch, int32_t rate, size_t i)
{
    ExactPart part;
    part.target = target;
    // The cast drops any fraction: 0.7025 s at 44100 Hz is 30980.25, so sample 30980. Stretches
    // that share a boundary value get the same sample on both sides, with no gap or overlap.
    part.startSample = static_cast<int64_t>(stretch.start * rate);
    part.endSample = static_cast<int64_t>(stretch.end * rate);
    Id3v1Block id3v1{};
    id3v1[0] = 'T';
    id3v1[1] = 'A';
    id3v1[2] = 'G';
    // Part 0 gets 'a', part 1 'b' and so on, right after the "TAG" marker.
    id3v1[3] = static_cast<uint8_t>('a' + i);
    part.id3v1 = id3v1;
    // A small ID3v2.3 tag with no frames, padded by the part's number.
    part.id3v2 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, static_cast<uint8_t>(i + 1)};
    // The body must be as long as the header's last size byte says: part 2 declares 3 and ends up
    // 13 bytes long. One size byte holds only 7 bits, so this works for i up to 126.
    part.id3v2.resize(part.id3v2.size() + i + 1, 0);
    return part;
}

// Cuts all the stretches in one walk, then cuts each again by itself with the same range and tags,
// and compares reports and file bytes.
TEST(ExactOneWalk, EveryPartIsWhatItsCutAloneWrites)
{
    struct Source {
        const char* name;
        std::vector<std::string> lame;
        // Rate of the encoded file, after any --resample, since the parts' sample positions count
        // in it.
        int32_t rate;
    };
    const Source sources[] = {
        {"cbr44.mp3", {"-b", "128", "-m", "j"}, 44100},
        {"vbr48.mp3", {"-V", "2", "--resample", "48"}, 48000},
        {"mpeg25.mp3", {"-b", "16", "--resample", "8"}, 8000},
        {"free.mp3", {"--freeformat", "-b", "320"}, 44100},
    };
    // End to end from the first sample: a part shorter than a frame (its
    // priming frames overlap the one before's), and an END past the audio.
    const std::vector<Stretch> stretches = {
        {0.0, 0.02}, {0.02, 0.7}, {0.7, 0.7025}, {0.7025, 1.9}, {1.9, 99.0},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        fixtures::TempDir dir;
        const std::string mp3 = fixtures::MakeMp3(dir, source.name, 3.0, source.lame, 44100, 2);
        ASSERT_FALSE(mp3.empty());
        std::vector<ExactPart> parts;
        for (size_t i = 0; i < stretches.size(); ++i)
            parts.push_back(MakePart(dir.file("part" + std::to_string(i) + ".mp3"), stretches[i],
                                     source.rate, i));
        // The walk gets its own copy; `parts` stays here for the comparison.
        Parts walk(parts);
        CutExactParts(mp3, parts.size(), walk);
        // Stops here on a short walk, because the loop below indexes `done` by part.
        ASSERT_EQ(walk.done.size(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE("part " + std::to_string(i));
            EXPECT_EQ(walk.asked[i], i);
            EXPECT_EQ(walk.done[i].first, i);
            const ExactPart& part = parts[i];
            const std::string alone = dir.file("alone" + std::to_string(i) + ".mp3");
            const CutReport expected = CutExactSamples(mp3, alone, part.startSample, part.endSample,
                                                       &*part.id3v1, &part.id3v2);
            ASSERT_TRUE(expected.ok());
            const CutReport& report = walk.done[i].second;
            ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
            EXPECT_EQ(report.startSample, expected.startSample);
            EXPECT_EQ(report.endSample, expected.endSample);
            EXPECT_EQ(report.endClamped, expected.endClamped);
            EXPECT_EQ(report.framesWritten, expected.framesWritten);
            // Compares whole files, so a neighbour's tags or priming frames would show as well as
            // wrong audio.
            EXPECT_EQ(fixtures::ReadBytes(part.target), fixtures::ReadBytes(alone));
        }
        // The loop only shows that both cuts agree; this pins the value itself, as the last
        // stretch ends at 99 s in a song of about 3 s.
        EXPECT_TRUE(walk.done.back().second.endClamped);
    }
}

TEST(ExactOneWalk, StopsAtTheFirstPartThatFailsAndKeepsThoseBefore)
{
    fixtures::TempDir dir;
    const std::string mp3 = fixtures::MakeMp3(dir, "song.mp3", 3.0, {"-b", "128"});
    ASSERT_FALSE(mp3.empty());
    // In each case part 0 is good, part 1 fails for a different reason, and part 2 would succeed
    // if it were reached.
    struct Case {
        const char* name;
        std::string secondTarget;
        Stretch second;
        CutResult result;
    } cases[] = {
        {"a target that cannot be written",
         dir.file("missing/part1.mp3"),
         {1.0, 2.0},
         CutResult::TargetUnwritable},
        {"a part past the audio's end",
         dir.file("part1.mp3"),
         {5.0, 6.0},
         CutResult::StartBeyondEnd},
        {"an empty part", dir.file("part1.mp3"), {2.0, 2.0}, CutResult::EmptyRange},
        {"a part over the source", mp3, {1.0, 2.0}, CutResult::TargetIsSource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ExactPart> parts = {
            MakePart(dir.file("part0.mp3"), {0.0, 1.0}, 44100, 0),
            MakePart(c.secondTarget, c.second, 44100, 1),
            MakePart(dir.file("part2.mp3"), {2.0, 3.0}, 44100, 2),
        };
        Parts walk(parts);
        CutExactParts(mp3, parts.size(), walk);
        // Two reports, not one: the failing part is reported as well, and its result tells the
        // caller why the walk ended.
        ASSERT_EQ(walk.done.size(), 2u) << "nothing is cut after the part that failed";
        EXPECT_TRUE(walk.done[0].second.ok());
        EXPECT_EQ(walk.done[1].first, 1u);
        EXPECT_EQ(walk.done[1].second.result, c.result);
        EXPECT_FALSE(fixtures::ReadBytes(parts[0].target).empty()) << "the part before stays";
        EXPECT_TRUE(fixtures::ReadBytes(parts[2].target).empty());
        // Nothing else in the folder: no part after it, no temporary file.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no set order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"part0.mp3", "song.mp3"}));
        // The cases share one folder, so a part0.mp3 left behind could satisfy the next case's
        // check without being written.
        std::filesystem::remove(parts[0].target);
    }
}

}  // namespace
