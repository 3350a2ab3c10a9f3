// The Windows resources (corvane.rc, written by CMake from res/corvane.rc.in)
// compiled with the MinGW resource compiler: the version block, the string
// table, the icon group and the manifest, read back from the compiled .res
// file and compared with the program's own texts and the project's version.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "res/string_table.h"
#include "res/ui_texts.h"
#include "tests/support/fixtures.h"

namespace {

constexpr const char* WINDRES = "i686-w64-mingw32-windres";
constexpr uint16_t CHINESE_PRC = 0x0804;

// Resource types by number.
constexpr int RT_ICON = 3;
constexpr int RT_STRING = 6;
constexpr int RT_GROUP_ICON = 14;
constexpr int RT_VERSION = 16;
constexpr int RT_MANIFEST = 24;

struct Resource {
    int type;
    int name;
    uint16_t language;
    std::vector<uint8_t> data;
};

uint16_t Word(const std::vector<uint8_t>& b, std::size_t at)
{
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}
uint32_t Dword(const std::vector<uint8_t>& b, std::size_t at)
{
    return uint32_t(Word(b, at)) | uint32_t(Word(b, at + 2)) << 16;
}
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// UTF-16 text as UTF-8 (the resources here hold no surrogate pairs).
std::string Utf8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A type or name field of a resource header: 0xFFFF and a number, or a
// zero-terminated UTF-16 name (reported as -1: this file uses numbers only).
int ReadId(const std::vector<uint8_t>& b, std::size_t& at)
{
    if (Word(b, at) == 0xFFFF) {
        const int id = Word(b, at + 2);
        at += 4;
        return id;
    }
    while (Word(b, at) != 0)
        at += 2;
    at += 2;
    return -1;
}

// The resources of a 32-bit .res file, less its empty leading entry.
std::vector<Resource> ReadResFile(const std::vector<uint8_t>& b)
{
    std::vector<Resource> all;
    std::size_t at = 0;
    while (at + 8 <= b.size()) {
        const uint32_t dataSize = Dword(b, at);
        const uint32_t headerSize = Dword(b, at + 4);
        std::size_t field = at + 8;
        Resource r;
        r.type = ReadId(b, field);
        r.name = ReadId(b, field);
        field = Align4(field);
        r.language = Word(b, field + 6);
        r.data.assign(b.begin() + at + headerSize, b.begin() + at + headerSize + dataSize);
        if (dataSize != 0 || r.type != 0)
            all.push_back(r);
        at = Align4(at + headerSize + dataSize);
    }
    return all;
}

// One node of a version block: key, value and children.
struct VersionNode {
    std::string key;
    std::vector<uint8_t> value;
    std::string text;  // the value of a text node
    std::vector<VersionNode> children;
};

VersionNode ReadVersionNode(const std::vector<uint8_t>& b, std::size_t at)
{
    VersionNode node;
    const std::size_t length = Word(b, at);
    const std::size_t valueLength = Word(b, at + 2);
    const bool isText = Word(b, at + 4) == 1;
    std::size_t p = at + 6;
    std::u16string key;
    for (; Word(b, p) != 0; p += 2)
        key += char16_t(Word(b, p));
    node.key = Utf8(key);
    p = Align4(p + 2);
    const std::size_t valueBytes = isText ? valueLength * 2 : valueLength;
    node.value.assign(b.begin() + p, b.begin() + p + valueBytes);
    if (isText) {
        std::u16string text;
        for (std::size_t i = 0; i + 1 < valueBytes && Word(node.value, i) != 0; i += 2)
            text += char16_t(Word(node.value, i));
        node.text = Utf8(text);
    }
    for (p = Align4(p + valueBytes); p < at + length; p = Align4(p + Word(b, p)))
        node.children.push_back(ReadVersionNode(b, p));
    return node;
}

const VersionNode* Child(const VersionNode& node, const std::string& key)
{
    for (const VersionNode& c : node.children)
        if (c.key == key)
            return &c;
    return nullptr;
}

class CompiledResources : public ::testing::Test {
protected:
    static std::string RcPath() { return std::string(CORVANE_BUILD_DIR) + "/res/corvane.rc"; }
    static std::string ManifestPath()
    {
        return std::string(CORVANE_BUILD_DIR) + "/res/corvane.manifest";
    }

    void SetUp() override
    {
        // The set-up script installs it, so its absence is a fault of the machine, not a skip.
        if (fixtures::RunCommand(std::string("command -v ") + WINDRES + " >/dev/null 2>&1") != 0)
            FAIL() << WINDRES
                   << " is not installed (scripts/setup installs binutils-mingw-w64-i686)";
        const std::string res = dir.file("corvane.res");
        // Any C preprocessor will do for the few macros the script uses.
        const std::string command = std::string(WINDRES) + " --preprocessor=cpp -I " +
                                    fixtures::ShellQuote(CORVANE_SOURCE_DIR) + " -i " +
                                    fixtures::ShellQuote(RcPath()) + " -O res -o " +
                                    fixtures::ShellQuote(res);
        ASSERT_EQ(fixtures::RunCommand(command), 0) << command;
        resources = ReadResFile(fixtures::ReadBytes(res));
    }

    const Resource* Find(int type, int name) const
    {
        for (const Resource& r : resources)
            if (r.type == type && r.name == name)
                return &r;
        return nullptr;
    }

    fixtures::TempDir dir;
    std::vector<Resource> resources;
};

}  // namespace

TEST_F(CompiledResources, EveryResourceIsChinesePrc)
{
    ASSERT_FALSE(resources.empty());
    for (const Resource& r : resources)
        EXPECT_EQ(r.language, CHINESE_PRC) << "type " << r.type << " name " << r.name;
}

TEST_F(CompiledResources, VersionBlockHoldsTheListedValues)
{
    const Resource* version = Find(RT_VERSION, 1);
    ASSERT_TRUE(version);
    const VersionNode root = ReadVersionNode(version->data, 0);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), 52u);
    const auto fixed = [&](int i) { return Dword(root.value, 4 * i); };
    EXPECT_EQ(fixed(0), 0xFEEF04BDu);  // signature
    EXPECT_EQ(fixed(2), 0x00010000u);  // file version 1.0.
    EXPECT_EQ(fixed(3), 0x00000003u);  //   .0.3
    EXPECT_EQ(fixed(4), 0x00000002u);  // product version 0.2.
    EXPECT_EQ(fixed(5), 0x00010000u);  //   .1.0
    EXPECT_EQ(fixed(6), 0x3Fu);        // flags mask
    EXPECT_EQ(fixed(7), 0u);           // flags
    EXPECT_EQ(fixed(8), 4u);           // 32-bit Windows
    EXPECT_EQ(fixed(9), 1u);           // application
    EXPECT_EQ(fixed(10), 0u);          // subtype
    EXPECT_EQ(fixed(11), 0u);          // date
    EXPECT_EQ(fixed(12), 0u);

    const VersionNode* strings = Child(root, "StringFileInfo");
    ASSERT_TRUE(strings);
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionNode& table = strings->children[0];
    EXPECT_EQ(table.key, "080403a8");
    std::map<std::string, std::string> values;
    for (const VersionNode& v : table.children)
        values[v.key] = v.text;
    const std::map<std::string, std::string> expected = {
        {"CompanyName", CORVANE_WEB_ADDRESS},     {"FileDescription", CORVANE_PUBLISHER},
        {"FileVersion", CORVANE_VERSION_QUAD},    {"InternalName", "corvane.exe"},
        {"OriginalFilename", "corvane.exe"},      {"ProductName", CORVANE_PRODUCT_NAME},
        {"ProductVersion", CORVANE_VERSION_QUAD},
    };
    EXPECT_EQ(values, expected);

    const VersionNode* vars = Child(root, "VarFileInfo");
    ASSERT_TRUE(vars);
    const VersionNode* translation = Child(*vars, "Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->value, (std::vector<uint8_t>{0x04, 0x08, 0xA8, 0x03}));
}

// Strings are stored sixteen to a block; block n + 1 holds 16n .. 16n + 15.
TEST_F(CompiledResources, StringTableHoldsTheProgramsTableAndNothingElse)
{
    std::map<int, std::string> compiled;  // every non-empty string, by number
    int blocks = 0;
    for (const Resource& r : resources) {
        if (r.type != RT_STRING)
            continue;
        ++blocks;
        int number = (r.name - 1) * 16;
        for (std::size_t at = 0; at < r.data.size(); ++number) {
            const std::size_t length = Word(r.data, at);
            std::u16string s;
            for (std::size_t i = 0; i < length; ++i)
                s += char16_t(Word(r.data, at + 2 + 2 * i));
            if (!s.empty())
                compiled[number] = Utf8(s);
            at += 2 + 2 * length;
        }
        EXPECT_EQ(number, r.name * 16) << "block " << r.name << " holds other than 16 strings";
    }
    std::map<int, std::string> program;
    for (const StringResource& s : STRING_TABLE)
        program[int(s.id)] = s.text;
    EXPECT_EQ(compiled, program);
    EXPECT_EQ(blocks, 1);
    // The window menu's About item is the one string the program loads.
    const char* about = FindStringResource(IDS_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(compiled[IDS_ABOUTBOX], about);
}

TEST_F(CompiledResources, IconGroupHoldsTwoImagesOf32Bits)
{
    const Resource* group = Find(RT_GROUP_ICON, IDR_MAINFRAME);
    ASSERT_TRUE(group);
    const std::vector<uint8_t>& g = group->data;
    ASSERT_GE(g.size(), 6u);
    EXPECT_EQ(Word(g, 2), 1);  // icons, not cursors
    ASSERT_EQ(Word(g, 4), 2);
    ASSERT_EQ(g.size(), 6u + 2 * 14);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        const std::size_t e = 6 + 14 * i;
        SCOPED_TRACE(i);
        EXPECT_EQ(g[e], sizes[i]);
        EXPECT_EQ(g[e + 1], sizes[i]);
        EXPECT_EQ(Word(g, e + 6), 32);  // bits per pixel
        const Resource* image = Find(RT_ICON, Word(g, e + 12));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->data.size(), Dword(g, e + 8));
    }
}

TEST_F(CompiledResources, ManifestAsksForCommonControls6AndPerMonitorDpi)
{
    const Resource* manifest = Find(RT_MANIFEST, 1);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->data, fixtures::ReadBytes(ManifestPath()));
    const std::string xml(manifest->data.begin(), manifest->data.end());
    // The program's own identity carries the project's version.
    EXPECT_NE(xml.find("<assemblyIdentity\n    version=\"" CORVANE_VERSION_QUAD "\""),
              std::string::npos);
    for (const char* part :
         {"manifestVersion=\"1.0\"", "name=\"Microsoft.Windows.Corvane\"",
          "processorArchitecture=\"X86\"", "<description>在此说明应用程序</description>",
          "name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
          "publicKeyToken=\"6595b64144ccf1df\"", "language=\"*\"", "standalone=\"yes\"",
          // Sharp text on every monitor: per-monitor DPI awareness, v2 where Windows has it.
          ">true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}
