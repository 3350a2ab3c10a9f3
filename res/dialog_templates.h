// The two dialog templates, as data: for each control its number, name, kind,
// text and rectangle in dialog units, in template order. Template order is
// also creation order and Tab order. Texts are UTF-8.
#pragma once

#include <cstddef>

#include "res/resource.h"
#include "res/ui_texts.h"

enum class ControlKind {
    PushButton,     // flat push button with a tab stop
    DefPushButton,  // the dialog's default button
    PathField,      // read-only single-line edit with a thin sunken edge
    TimeField,      // right-aligned edit that takes typed digits only
    UpDown,         // arrows that step the time field before it
    TagField,       // single-line edit, any text
    NumberField,    // right-aligned single-line edit for a decimal; its text is the default
    LabelLeft,      // static text, left-aligned
    LabelRight,     // static text, right-aligned
    GroupBox,       // frame with a caption, no tab stop
    CheckBox,       // a check box with its label, a tab stop
    Player,         // the preview player
    WaveStrip,      // the waveform strip under it
    Icon,           // the application icon
};

struct ControlTemplate {
    int id;
    const char* name;  // symbolic name, "" for labels and group boxes
    ControlKind kind;
    const char* text;
    int x, y, w, h;  // dialog units
    // Greyed out when made (the dialog enables it when it applies).
    bool disabled = false;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int w, h;  // dialog units
    const ControlTemplate* controls;
    std::size_t count;

    const ControlTemplate* begin() const { return controls; }
    const ControlTemplate* end() const { return controls + count; }
};

// The tables keep one control to a line, as the layout reads.
// clang-format off
inline constexpr ControlTemplate CUTTER_CONTROLS[] = {
    {IDOK, "IDOK", ControlKind::PushButton, "退   出", 218, 344, 124, 35},
    {IDC_BROWSE_SOURCE, "IDC_BROWSE_SOURCE", ControlKind::DefPushButton, "浏览...", 17, 20, 56, 22},
    {IDC_SOURCE_PATH, "IDC_SOURCE_PATH", ControlKind::PathField, "", 84, 24, 250, 15},
    {IDC_STATIC, "", ControlKind::GroupBox, "第一步:选择要分割的MP3文件", 7, 7, 342, 41},
    {IDC_STATIC, "", ControlKind::GroupBox, "第二步:选择要分割的时间段", 7, 53, 342, 144},
    {IDC_STATIC, "", ControlKind::GroupBox, "第三步:指定新生成的MP3文件的保存位置", 7, 203, 342, 44},
    {IDC_SPLIT, "IDC_SPLIT", ControlKind::PushButton, "开始分割", 15, 344, 188, 35},
    {IDC_BROWSE_TARGET, "IDC_BROWSE_TARGET", ControlKind::PushButton, "浏览...", 17, 218, 56, 22},
    {IDC_TARGET_PATH, "IDC_TARGET_PATH", ControlKind::PathField, "", 84, 222, 250, 15},
    {IDC_STATIC, "", ControlKind::LabelLeft, "小时", 53, 162, 16, 8},
    {IDC_START_MIN, "IDC_START_MIN", ControlKind::TimeField, "", 72, 159, 20, 14},
    {IDC_START_MIN_SPIN, "IDC_START_MIN_SPIN", ControlKind::UpDown, "", 94, 159, 11, 14},
    {IDC_STATIC, "", ControlKind::LabelLeft, "分钟", 107, 162, 16, 8},
    {IDC_START_SEC, "IDC_START_SEC", ControlKind::TimeField, "", 126, 159, 20, 14},
    {IDC_START_SEC_SPIN, "IDC_START_SEC_SPIN", ControlKind::UpDown, "", 148, 159, 11, 14},
    {IDC_STATIC, "", ControlKind::LabelLeft, "秒", 161, 162, 8, 8},
    {IDC_END_HOUR, "IDC_END_HOUR", ControlKind::TimeField, "", 185, 159, 20, 14},
    {IDC_END_HOUR_SPIN, "IDC_END_HOUR_SPIN", ControlKind::UpDown, "", 206, 159, 11, 14},
    {IDC_STATIC, "", ControlKind::LabelLeft, "小时", 219, 162, 16, 8},
    {IDC_END_MIN, "IDC_END_MIN", ControlKind::TimeField, "", 238, 159, 20, 14},
    {IDC_END_MIN_SPIN, "IDC_END_MIN_SPIN", ControlKind::UpDown, "", 260, 159, 11, 14},
    {IDC_STATIC, "", ControlKind::LabelLeft, "分钟", 273, 162, 16, 8},
    {IDC_END_SEC, "IDC_END_SEC", ControlKind::TimeField, "", 292, 159, 20, 14},
    {IDC_END_SEC_SPIN, "IDC_END_SEC_SPIN", ControlKind::UpDown, "", 314, 159, 11, 14},
    {IDC_STATIC, "", ControlKind::LabelLeft, "秒", 328, 162, 8, 8},
    {IDC_STATIC, "", ControlKind::LabelLeft, "--", 173, 162, 8, 8},
    {IDC_START_HOUR, "IDC_START_HOUR", ControlKind::TimeField, "", 18, 159, 20, 14},
    {IDC_START_HOUR_SPIN, "IDC_START_HOUR_SPIN", ControlKind::UpDown, "", 40, 159, 11, 14},
    {IDC_PLAYER, "IDC_PLAYER", ControlKind::Player, "", 18, 65, 316, 48},
    {IDC_SET_START, "IDC_SET_START", ControlKind::PushButton, "设置为起始点", 114, 79, 56, 14},
    {IDC_SET_END, "IDC_SET_END", ControlKind::PushButton, "设置为终止点", 194, 79, 56, 14},
    {IDC_STATIC, "", ControlKind::GroupBox, "第四步:设置歌曲信息（可选项）", 7, 253, 342, 53},
    {IDC_STATIC, "", ControlKind::LabelRight, "标题：", 14, 271, 32, 8},
    {IDC_STATIC, "", ControlKind::LabelRight, "艺术家：", 176, 271, 33, 8},
    {IDC_STATIC, "", ControlKind::LabelRight, "备注：", 176, 289, 33, 8},
    {IDC_STATIC, "", ControlKind::LabelLeft, "唱片集：", 14, 289, 32, 8},
    {IDC_TAG_TITLE, "IDC_TAG_TITLE", ControlKind::TagField, "", 49, 267, 121, 14},
    {IDC_TAG_ALBUM, "IDC_TAG_ALBUM", ControlKind::TagField, "", 49, 285, 121, 14},
    {IDC_TAG_ARTIST, "IDC_TAG_ARTIST", ControlKind::TagField, "", 212, 267, 121, 14},
    {IDC_TAG_COMMENT, "IDC_TAG_COMMENT", ControlKind::TagField, "", 212, 285, 121, 14},
    // Added last, so that every earlier control keeps its place in the Tab order.
    {IDC_EXACT_MODE, "IDC_EXACT_MODE", ControlKind::CheckBox, EXACT_MODE_LABEL, 15, 311, 327, 12},
    // Under the player in step 2; last in the template, as the check box.
    {IDC_WAVE_STRIP, "IDC_WAVE_STRIP", ControlKind::WaveStrip, "", 18, 115, 316, 40},
    // Under the time fields: hear the stretch's edges, and the cut itself.
    {IDC_PLAY_FROM_START, "IDC_PLAY_FROM_START", ControlKind::PushButton, PLAY_FROM_START_LABEL, 18,
     177, 100, 14},
    {IDC_PLAY_TO_END, "IDC_PLAY_TO_END", ControlKind::PushButton, PLAY_TO_END_LABEL, 126, 177, 100,
     14},
    {IDC_PREVIEW_CUT, "IDC_PREVIEW_CUT", ControlKind::PushButton, PREVIEW_CUT_LABEL, 234, 177, 100,
     14},
    // The shaping row, between the check box and "开始分割"; last, so that
    // the Tab order of every earlier control stays. Its controls and their
    // labels start greyed out: they apply to exact cuts alone.
    {IDC_STATIC, "", ControlKind::LabelLeft, FADE_IN_LABEL, 15, 329, 16, 8, true},
    {IDC_FADE_IN, "IDC_FADE_IN", ControlKind::NumberField, "", 33, 326, 24, 14, true},
    {IDC_STATIC, "", ControlKind::LabelLeft, SECONDS_UNIT, 59, 329, 8, 8, true},
    {IDC_STATIC, "", ControlKind::LabelLeft, FADE_OUT_LABEL, 75, 329, 16, 8, true},
    {IDC_FADE_OUT, "IDC_FADE_OUT", ControlKind::NumberField, "", 93, 326, 24, 14, true},
    {IDC_STATIC, "", ControlKind::LabelLeft, SECONDS_UNIT, 119, 329, 8, 8, true},
    {IDC_STATIC, "", ControlKind::LabelLeft, GAIN_LABEL, 135, 329, 16, 8, true},
    {IDC_GAIN, "IDC_GAIN", ControlKind::NumberField, "", 153, 326, 28, 14, true},
    {IDC_STATIC, "", ControlKind::LabelLeft, DECIBEL_UNIT, 183, 329, 10, 8, true},
    {IDC_LOUDNESS, "IDC_LOUDNESS", ControlKind::CheckBox, LOUDNESS_LABEL, 201, 327, 54, 12, true},
    {IDC_LOUDNESS_TARGET, "IDC_LOUDNESS_TARGET", ControlKind::NumberField, LOUDNESS_DEFAULT, 257,
     326, 24, 14, true},
    {IDC_STATIC, "", ControlKind::LabelLeft, LUFS_UNIT, 283, 329, 20, 8, true},
};

inline constexpr DialogTemplate CUTTER_DIALOG = {
    IDD_CUTTER_DIALOG,
    CORVANE_CAPTION "  " CORVANE_PUBLISHER "(" CORVANE_WEB_ADDRESS ")",
    356,
    386,
    CUTTER_CONTROLS,
    sizeof CUTTER_CONTROLS / sizeof CUTTER_CONTROLS[0],
};

inline constexpr ControlTemplate ABOUT_CONTROLS[] = {
    {IDC_STATIC, "", ControlKind::Icon, "", 11, 17, 20, 20},
    {IDC_STATIC, "", ControlKind::LabelLeft, "快速分割MP3,制作个性铃音!", 40, 7, 107, 8},
    {IDC_STATIC, "", ControlKind::LabelLeft,
     CORVANE_PUBLISHER "(" CORVANE_WEB_ADDRESS "),我心唯它!", 40, 21, 101, 26},
    {IDOK, "IDOK", ControlKind::DefPushButton, "确定", 178, 7, 50, 16},
};
// clang-format on

inline constexpr DialogTemplate ABOUT_DIALOG = {
    IDD_ABOUTBOX, "关于Corvane",  235,
    55,           ABOUT_CONTROLS, sizeof ABOUT_CONTROLS / sizeof ABOUT_CONTROLS[0],
};
