/*
 * Compiles a small PO text with the real msgfmt and follows it through the translation code:
 * MoCatalog loads and searches the compiled file, UseCatalog makes a catalog the one Tr consults,
 * and Fill puts values into a pattern's directives. The catalog tests need msgfmt on the path and
 * each compile into a temporary folder of their own. Tr's catalog is shared state that outlives a
 * call, so the test that sets it ends by passing an empty path.
 */
#include "lang/mo_catalog.h"
#include "lang/translate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

// A small catalog as msgfmt compiles it: a plain text, one translated to
// nothing, a plural and a fuzzy entry (which msgfmt leaves out).
constexpr char FIXTURE_PO[] = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=1; plural=0;\n"

msgid "cut written"
msgstr "已写入分割结果"

msgid "untranslated"
msgstr ""

msgid "%s file"
msgid_plural "%s files"
msgstr[0] "%s 个文件"

#, fuzzy
msgid "doubtful"
msgstr "可疑"
)";

// The byte order also names the output file. A failed msgfmt is reported here, but the path is
// returned all the same.
std::filesystem::path Compile(const std::filesystem::path& folder, const char* endianness)
{
    const std::filesystem::path po = folder / "fixture.po";
    std::ofstream(po) << FIXTURE_PO;
    const std::filesystem::path mo = folder / (std::string(endianness) + ".mo");
    const std::string command = "msgfmt --endianness=" + std::string(endianness) + " -o '" +
                                mo.string() + "' '" + po.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mo;
}

class MoCatalogOrder : public testing::TestWithParam<const char*> {};

// Catalogs from a big-endian machine read as well as from a little-endian one.
TEST_P(MoCatalogOrder, FindsWhatMsgfmtCompiled)
{
    fixtures::TempDir dir;
    MoCatalog catalog;
    ASSERT_TRUE(catalog.Load(Compile(std::filesystem::path(dir.path()), GetParam())));
    EXPECT_STREQ(catalog.Find("cut written"), "已写入分割结果");
    // In a compiled catalog a plural entry's key is the singular, a NUL and the plural; the
    // singular alone has to find it and gives the first form.
    EXPECT_STREQ(catalog.Find("%s file"), "%s 个文件");
    EXPECT_EQ(catalog.Find("doubtful"), nullptr);
    EXPECT_EQ(catalog.Find("not in the catalog"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, MoCatalogOrder, testing::Values("little", "big"));

TEST(MoCatalog, RefusesWhatIsNoCatalog)
{
    fixtures::TempDir dir;
    const std::filesystem::path mo = Compile(std::filesystem::path(dir.path()), "little");
    std::ifstream in(mo, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MoCatalog catalog;
    ASSERT_TRUE(catalog.Parse(whole));
    // Cut anywhere inside its tables or strings, it is refused whole.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{3}, std::size_t{20}, whole.size() - 1})
        EXPECT_FALSE(catalog.Parse(whole.substr(0, size))) << size << " bytes";
    // The good parse above had filled this same catalog, so a failed parse must also clear what
    // was there before.
    EXPECT_EQ(catalog.Size(), 0u);
    // Longer than the 28-byte header of a MO file, so it is refused for its content and not for
    // being short.
    EXPECT_FALSE(catalog.Parse(std::string(64, 'x')));
    EXPECT_FALSE(catalog.Load(std::filesystem::path(dir.path()) / "missing.mo"));
}

TEST(Translate, FallsBackToTheTextItself)
{
    fixtures::TempDir dir;
    ASSERT_TRUE(UseCatalog(Compile(std::filesystem::path(dir.path()), "little")));
    EXPECT_STREQ(Tr("cut written"), "已写入分割结果");
    // An empty translation and a missing one give the text; so does "",
    // which would otherwise find the catalog's header.
    EXPECT_STREQ(Tr("untranslated"), "untranslated");
    EXPECT_STREQ(Tr("elsewhere"), "elsewhere");
    EXPECT_STREQ(Tr(""), "");
    // A failed load does not keep the earlier catalog: the next lookup gives the text itself
    // again.
    EXPECT_FALSE(UseCatalog(std::filesystem::path(dir.path()) / "missing.mo"));
    EXPECT_STREQ(Tr("cut written"), "cut written");
    // An empty path, unlike a missing file, counts as success.
    ASSERT_TRUE(UseCatalog({}));
}

struct FillCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> values;
    const char* filled;
};

// Plain directives take the values in order, while numbered ones pick by position, so a
// translation can swap them. A directive other than %s is copied and uses up no value: "%d and %s"
// with one value "a" gives "%d and a".
const FillCase FILL_CASES[] = {
    {"in_turn",
     "invalid %s '%s': expected a number",
     {"--gain", "x"},
     "invalid --gain 'x': expected a number"},
    {"numbered_reorder", "“%2$s”不是%1$s", {"--gain", "x"}, "“x”不是--gain"},
    {"percent_sign", "100%% of %s", {"it"}, "100% of it"},
    {"other_directive_kept", "%d and %s", {"a"}, "%d and a"},
    {"missing_value_empty", "%s and %s", {"a"}, "a and "},
    {"trailing_percent", "50%", {}, "50%"},
};

class FillPattern : public testing::TestWithParam<FillCase> {};

TEST_P(FillPattern, FillsItsDirectives)
{
    const FillCase& c = GetParam();
    EXPECT_EQ(Fill(c.pattern, c.values), c.filled);
}

INSTANTIATE_TEST_SUITE_P(Patterns, FillPattern, testing::ValuesIn(FILL_CASES),
                         fixtures::CaseName());

}  // namespace
