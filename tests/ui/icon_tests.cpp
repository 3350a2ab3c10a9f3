// The application icon and where a minimised window draws it.
#include "tests/ui/ui_test_support.h"
#include "ui/kit/app_icon.h"

using namespace corvane;

// The expected origins equal (client - icon + 1) / 2 on each axis, cut toward zero: 100 gives 69 /
// 2 = 34, 33 gives 2 / 2 = 1, and 31 gives 0.
TEST(MinimisedIcon, IsCentredRoundingHalvesTowardZero)
{
    struct Case {
        wxSize client;
        wxPoint origin;
    };
    const Case cases[] = {
        {wxSize(36, 36), wxPoint(2, 2)},
        {wxSize(31, 31), wxPoint(0, 0)},
        {wxSize(0, 0), wxPoint(-15, -15)},  // -31 / 2 truncates to -15
        {wxSize(100, 33), wxPoint(34, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinimisedIconOrigin(c.client, wxSize(32, 32)), c.origin)
            << c.client.x << "x" << c.client.y;
    }
}

TEST(MainIcon, HoldsEverySizeFromTheCompiledInImages)
{
    const wxIconBundle icons = LoadMainIcon();
    ASSERT_EQ(icons.GetIconCount(), 4u);
    for (int size : {16, 32, 48, 256}) {
        // Without a fallback, a missing size gives an invalid icon instead of another size
        // standing in for it.
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << size;
        EXPECT_EQ(icon.GetWidth(), size);
        EXPECT_EQ(icon.GetHeight(), size);
    }
}
