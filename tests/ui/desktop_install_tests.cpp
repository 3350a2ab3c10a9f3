// `cmake --install` puts the program, its icons, its desktop file and its
// metainfo where a Linux desktop looks for them.
#include <gtest/gtest.h>

#include <sstream>
#include <map>
#include <string>

#include "tests/support/fixtures.h"

namespace {

// Width and height from a PNG's header chunk; 0, 0 when it is no PNG.
std::pair<int, int> PngSize(const std::vector<uint8_t>& png)
{
    // The eight bytes that open a PNG file; anything else gives the 0, 0 that no expected size
    // matches.
    static const uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first, so that neither the signature comparison nor the reads below
    // run past the end. 24 bytes are the signature (8), the first chunk's length and type (8),
    // then width and height (4 each).
    if (png.size() < 24 ||
        !std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), png.begin()))
        return {0, 0};
    // PNG stores its numbers with the highest byte first: 00 00 01 00 gives 256.
    const auto be32 = [&](std::size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    return {be32(16), be32(20)};
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntry(const std::vector<uint8_t>& bytes)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        // Each line that starts with a bracket opens or closes the wanted group, so keys of other
        // groups after it are left out.
        if (!line.empty() && line[0] == '[')
            inEntry = line == "[Desktop Entry]";
        // Splits at the first equals sign, so a value may hold more of them. Nothing is trimmed,
        // and a key given twice keeps its last value.
        const std::size_t eq = line.find('=');
        if (inEntry && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

}  // namespace

TEST(DesktopInstall, PutsEveryFileInItsStandardPlace)
{
    fixtures::TempDir prefix;
    const std::string command = "cmake --install " + fixtures::ShellQuote(CORVANE_BUILD_DIR) +
                                " --prefix " + fixtures::ShellQuote(prefix.path()) + " >/dev/null";
    // Stops here on failure, since all that follows reads what the install wrote under the
    // temporary prefix.
    ASSERT_EQ(fixtures::RunCommand(command), 0) << command;
    const std::string share = prefix.path() + "/share";

    EXPECT_EQ(
        fixtures::RunCommand("test -x " + fixtures::ShellQuote(prefix.path() + "/bin/corvane")), 0);
    for (int size : {16, 32, 48, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const auto png = fixtures::ReadBytes(share + "/icons/hicolor/" + dir + "/apps/corvane.png");
        EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << dir;
    }
    const auto svg = fixtures::ReadBytes(share + "/icons/hicolor/scalable/apps/corvane.svg");
    EXPECT_NE(std::string(svg.begin(), svg.end()).find("<svg"), std::string::npos);

    const auto entry = DesktopEntry(fixtures::ReadBytes(share + "/applications/corvane.desktop"));
    const std::map<std::string, std::string> expected = {
        {"Type", "Application"},
        {"Name", "Corvane"},
        {"Comment", "快速分割MP3,制作个性铃音!"},
        {"Icon", "corvane"},
        {"Exec", "corvane %f"},
        {"MimeType", "audio/mpeg;"},
        {"Categories", "AudioVideo;Audio;"},
    };
    // Only the keys listed are compared, so others may be present. "(none)" tells a missing key
    // from one with an empty value.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(entry.count(key) ? entry.at(key) : "(none)", value) << key;

    const auto metainfo = fixtures::ReadBytes(share + "/metainfo/org.example.corvane.metainfo.xml");
    const std::string xml(metainfo.begin(), metainfo.end());
    for (const char* part : {"<id>org.example.corvane</id>",
                             "<launchable type=\"desktop-id\">corvane.desktop</launchable>",
                             "<binary>corvane</binary>", "<mediatype>audio/mpeg</mediatype>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    // Any @ in the installed file fails this, one in ordinary text included.
    EXPECT_EQ(xml.find('@'), std::string::npos) << "a placeholder was left unfilled";
}
