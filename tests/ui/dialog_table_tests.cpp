// The main dialog's table against a copy written out by hand from the
// layout: the window tests compare the built dialog with the same table the
// builder reads, so a wrong number or place in the table would pass them.
#include <gtest/gtest.h>

#include <string>

#include "res/dialog_templates.h"

namespace {

struct Row {
    int id;
    const char* text;
    int x, y, w, h;  // dialog units
};

// In template order.
constexpr Row MAIN_DIALOG_ROWS[] = {
    {1, "退   出", 218, 344, 124, 35},
    {1000, "浏览...", 17, 20, 56, 22},
    {1001, "", 84, 24, 250, 15},
    {-1, "第一步:选择要分割的MP3文件", 7, 7, 342, 41},
    {-1, "第二步:选择要分割的时间段", 7, 53, 342, 144},
    {-1, "第三步:指定新生成的MP3文件的保存位置", 7, 203, 342, 44},
    {1003, "开始分割", 15, 344, 188, 35},
    {1002, "浏览...", 17, 218, 56, 22},
    {1004, "", 84, 222, 250, 15},
    {-1, "小时", 53, 162, 16, 8},
    {1007, "", 72, 159, 20, 14},
    {1008, "", 94, 159, 11, 14},
    {-1, "分钟", 107, 162, 16, 8},
    {1009, "", 126, 159, 20, 14},
    {1010, "", 148, 159, 11, 14},
    {-1, "秒", 161, 162, 8, 8},
    {1011, "", 185, 159, 20, 14},
    {1012, "", 206, 159, 11, 14},
    {-1, "小时", 219, 162, 16, 8},
    {1013, "", 238, 159, 20, 14},
    {1014, "", 260, 159, 11, 14},
    {-1, "分钟", 273, 162, 16, 8},
    {1015, "", 292, 159, 20, 14},
    {1016, "", 314, 159, 11, 14},
    {-1, "秒", 328, 162, 8, 8},
    {-1, "--", 173, 162, 8, 8},
    {1017, "", 18, 159, 20, 14},
    {1018, "", 40, 159, 11, 14},
    {1019, "", 18, 65, 316, 48},
    {1005, "设置为起始点", 114, 79, 56, 14},
    {1006, "设置为终止点", 194, 79, 56, 14},
    {-1, "第四步:设置歌曲信息（可选项）", 7, 253, 342, 53},
    {-1, "标题：", 14, 271, 32, 8},
    {-1, "艺术家：", 176, 271, 33, 8},
    {-1, "备注：", 176, 289, 33, 8},
    {-1, "唱片集：", 14, 289, 32, 8},
    {1020, "", 49, 267, 121, 14},
    {1021, "", 49, 285, 121, 14},
    {1022, "", 212, 267, 121, 14},
    {1023, "", 212, 285, 121, 14},
    {1024, "精确分割（按每帧实际时长，支持 VBR、封面、各种采样率）", 15, 311, 327, 12},
    {1025, "", 18, 115, 316, 40},
    {1026, "听起始点后 3 秒", 18, 177, 100, 14},
    {1027, "听终止点前 3 秒", 126, 177, 100, 14},
    {1028, "试听分割结果", 234, 177, 100, 14},
    {-1, "淡入", 15, 329, 16, 8},
    {1029, "", 33, 326, 24, 14},
    {-1, "秒", 59, 329, 8, 8},
    {-1, "淡出", 75, 329, 16, 8},
    {1030, "", 93, 326, 24, 14},
    {-1, "秒", 119, 329, 8, 8},
    {-1, "音量", 135, 329, 16, 8},
    {1031, "", 153, 326, 28, 14},
    {-1, "dB", 183, 329, 10, 8},
    {1032, "响度统一", 201, 327, 54, 12},
    {1033, "-14", 257, 326, 24, 14},
    {-1, "LUFS", 283, 329, 20, 8},
};

}  // namespace

TEST(MainDialogTable, MatchesTheLayoutRowByRow)
{
    constexpr std::size_t ROWS = sizeof MAIN_DIALOG_ROWS / sizeof MAIN_DIALOG_ROWS[0];
    static_assert(ROWS == 57);
    ASSERT_EQ(CUTTER_DIALOG.count, ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) {
        const Row& want = MAIN_DIALOG_ROWS[i];
        const ControlTemplate& got = CUTTER_DIALOG.controls[i];
        SCOPED_TRACE(testing::Message()
                     << "row " << i << " (" << want.id << " \"" << want.text << "\")");
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(std::string(got.text), want.text);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.w, want.w);
        EXPECT_EQ(got.h, want.h);
    }
    // 16 units taller than before the shaping row, which sits between the
    // check box and the two buttons.
    EXPECT_EQ(CUTTER_DIALOG.w, 356);
    EXPECT_EQ(CUTTER_DIALOG.h, 386);
}
