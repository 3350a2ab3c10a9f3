// The window program's texts, UTF-8, each defined here once: the program, its
// tests and the Windows resources (corvane.rc, generated from corvane.rc.in)
// take them from this file. The dialog templates' own texts are in
// dialog_templates.h. The few the resource compiler reads too are macros, so
// that any C preprocessor can hand them on; the rest are C++ constants.
#pragma once

#include "res/resource.h"

// Who made the program and what it is called: the version block, the main
// dialog's caption and the About box.
#define CORVANE_PUBLISHER "Halvern"
#define CORVANE_PRODUCT_NAME "Corvane"

// The About item of the window menu, string IDS_ABOUTBOX.
#define CORVANE_ABOUT_MENU_ITEM "关于Corvane(&A)..."

#ifdef __cplusplus

#include "res/version.h"

// The program's name and version as every message box's caption shows it.
#define CORVANE_CAPTION CORVANE_PRODUCT_NAME "V" CORVANE_VERSION_MAJOR_MINOR

// The split command's prompts, in the order it checks the fields, and its
// two results.
inline constexpr char NO_SOURCE_PROMPT[] = "请先选择要分割的MP3文件";
inline constexpr char NO_TIMES_PROMPT[] = "请先选择要分割的时间段";
inline constexpr char NO_TARGET_PROMPT[] = "请先指定新生成的MP3文件的保存位置";
inline constexpr char CUT_DONE_MESSAGE[] = "分割完成！";
inline constexpr char CUT_FAILED_MESSAGE[] = "分割失败！";

// The file dialogs: our own titles (GTK gives a file dialog none of its own),
// the name of their one filter, and the question before a file is replaced
// (%s: its name).
inline constexpr char OPEN_DIALOG_TITLE[] = "打开";
inline constexpr char SAVE_DIALOG_TITLE[] = "另存为";
inline constexpr char MP3_FILTER_NAME[] = "MP3 文件 (*.MP3)";
inline constexpr char REPLACE_QUESTION[] = "“%s”已经存在。\n要替换它吗？";

// The player's transport controls.
inline constexpr char PLAYER_PLAY[] = "播放";
inline constexpr char PLAYER_PAUSE[] = "暂停";
inline constexpr char PLAYER_STOP[] = "停止";
inline constexpr char PLAYER_STOP_TIP[] = "停止，回到开头";
inline constexpr char PLAYER_SLIDER_TIP[] = "拖动跳到任意位置；←/→ 每次 1 秒，PgUp/PgDn 每次 10 秒";

// The player's status line (%s: the file's name; the reason for a failure).
inline constexpr char PLAYER_IDLE[] = "尚未打开文件：请先在第一步中选择要分割的 MP3 文件。";
inline constexpr char PLAYER_LOADING[] = "正在打开 %s …";
inline constexpr char PLAYER_READY[] =
    "就绪：播放到要分割的位置，再点“设置为起始点”或“设置为终止点”。";
inline constexpr char PLAYER_FAILED[] = "无法播放：%s";

// Why the player cannot play a file, shown after PLAYER_FAILED.
inline constexpr char PLAYER_NO_FILE[] = "没有指定文件。";
inline constexpr char PLAYER_IS_FOLDER[] = "这是一个文件夹，不是文件。";
inline constexpr char PLAYER_MISSING[] = "文件不存在。";
inline constexpr char PLAYER_NOT_A_FILE[] = "这不是普通文件。";
inline constexpr char PLAYER_UNREADABLE[] = "没有读取这个文件的权限。";
inline constexpr char PLAYER_EMPTY[] = "文件是空的。";
inline constexpr char PLAYER_UNDECODABLE[] =
    "GStreamer 无法解码：不是音频、文件损坏或缺少解码插件。";
inline constexpr char PLAYER_TIMED_OUT[] = "媒体层在 %d 秒内没有载入这个文件。";  // %d: seconds
inline constexpr char PLAYER_LOAD_REFUSED[] = "媒体层拒绝载入这个文件。";
inline constexpr char PLAYER_NO_BACKEND[] = "这个 wxWidgets 没有 GStreamer 媒体后端。";
inline constexpr char PLAYER_BACKEND_FAILED[] = "GStreamer 媒体后端无法启动。";
// Heads the message box of an error the media layer reports at once.
inline constexpr char PLAYER_OPEN_ERROR_INTRO[] = "无法打开文件：\n";

#endif  // __cplusplus
