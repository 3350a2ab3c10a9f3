#include "lang/language_choice.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

using namespace corvane;

namespace {

// gettext's variables as a user's environment sets them (nullptr: unset),
// and the catalog the programs must choose.
struct ChoiceCase {
    const char* name;
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* catalog;
};

const ChoiceCase CHOICE_CASES[] = {
    {"nothing_set", nullptr, nullptr, nullptr, nullptr, ""},
    {"c_locale", nullptr, nullptr, nullptr, "C", ""},
    {"posix_locale", nullptr, "POSIX", nullptr, "zh_CN.UTF-8", ""},
    {"c_utf8_locale", nullptr, "C.UTF-8", nullptr, "zh_CN.UTF-8", ""},
    // gettext reads no LANGUAGE under the C locale.
    {"language_ignored_under_c", "zh_TW", nullptr, nullptr, "C.UTF-8", ""},
    {"mainland", nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh_CN"},
    {"singapore_writes_simplified", nullptr, nullptr, nullptr, "zh_SG.UTF-8", "zh_CN"},
    {"bare_chinese", nullptr, nullptr, nullptr, "zh", "zh_CN"},
    {"taiwan", nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zh_TW"},
    {"hong_kong_writes_traditional", nullptr, nullptr, nullptr, "zh_HK.UTF-8", "zh_TW"},
    {"macau_writes_traditional", nullptr, nullptr, nullptr, "zh_MO", "zh_TW"},
    {"us_english", nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
    {"british_english_with_modifier", nullptr, nullptr, nullptr, "en_GB.ISO-8859-15@euro", "en"},
    {"no_catalog_fits", nullptr, nullptr, nullptr, "de_DE.UTF-8", ""},
    // LC_ALL before LC_MESSAGES before LANG.
    {"lc_all_first", nullptr, "en_US.UTF-8", "zh_TW.UTF-8", "zh_CN.UTF-8", "en"},
    {"lc_messages_before_lang", nullptr, "", "zh_TW.UTF-8", "en_US.UTF-8", "zh_TW"},
    // LANGUAGE's list replaces the locale, taken in order, its misses skipped.
    {"language_list_in_order", "de:zh_HK:en", nullptr, nullptr, "en_US.UTF-8", "zh_TW"},
    {"language_list_misses_all", "de:fr", nullptr, nullptr, "en_US.UTF-8", ""},
    {"empty_language_is_unset", "", nullptr, nullptr, "zh_TW.UTF-8", "zh_TW"},
    // Windows' names: a hyphen and the script.
    {"windows_taiwan", nullptr, nullptr, nullptr, "zh-TW", "zh_TW"},
    {"windows_traditional_script", nullptr, nullptr, nullptr, "zh-Hant-HK", "zh_TW"},
    {"windows_simplified_script", nullptr, nullptr, nullptr, "zh-Hans-HK", "zh_CN"},
    // Names that only begin like a catalog's.
    {"english_prefix_only", nullptr, nullptr, nullptr, "eno", ""},
    {"chinese_prefix_only", nullptr, nullptr, nullptr, "zhx_CN", ""},
};

class LanguageChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, PicksTheCatalog)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(CatalogFor(WantedLocales(c.language, c.lcAll, c.lcMessages, c.lang)), c.catalog);
}

INSTANTIATE_TEST_SUITE_P(Environments, LanguageChoice, testing::ValuesIn(CHOICE_CASES),
                         fixtures::CaseName());

}  // namespace
