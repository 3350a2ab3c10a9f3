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

// The language items of the window menu: the submenu, following the system,
// and each language in its own words (the same in every catalog); then the
// note once one is chosen, which takes effect at the next start.
inline constexpr char LANGUAGE_MENU[] = "语言(&L)";
inline constexpr char LANGUAGE_SYSTEM[] = "跟随系统";
inline constexpr char LANGUAGE_ZH_CN[] = "简体中文";
inline constexpr char LANGUAGE_ZH_TW[] = "繁體中文";
inline constexpr char LANGUAGE_EN[] = "English";
inline constexpr char LANGUAGE_NEXT_START[] = "界面语言将在下次启动 Corvane 时更改。";

// The split command's prompts, in the order it checks the fields, and its
// two results.
inline constexpr char NO_SOURCE_PROMPT[] = "请先选择要分割的MP3文件";
inline constexpr char NO_TIMES_PROMPT[] = "请先选择要分割的时间段";
inline constexpr char NO_TARGET_PROMPT[] = "请先指定新生成的MP3文件的保存位置";
inline constexpr char CUT_DONE_MESSAGE[] = "分割完成！";
inline constexpr char CUT_FAILED_MESSAGE[] = "分割失败！";

// The exact mode's check box, above "开始分割".
inline constexpr char EXACT_MODE_LABEL[] = "精确分割（按每帧实际时长，支持 VBR、封面、各种采样率）";
// The shaping row under it, for exact cuts alone: its labels and units, the
// loudness check box, the target its field starts with, and the row's tip.
inline constexpr char FADE_IN_LABEL[] = "淡入";
inline constexpr char FADE_OUT_LABEL[] = "淡出";
inline constexpr char GAIN_LABEL[] = "音量";
inline constexpr char SECONDS_UNIT[] = "秒";
inline constexpr char DECIBEL_UNIT[] = "dB";
inline constexpr char LUFS_UNIT[] = "LUFS";
inline constexpr char LOUDNESS_LABEL[] = "响度统一";
inline constexpr char LOUDNESS_DEFAULT[] = "-14";
inline constexpr char SHAPE_ROW_TIP[] =
    "淡入、淡出填秒数（如 2.0），音量填 dB（如 -3.0），空或 0 表示不调整；"
    "勾选“响度统一”则把音量调到所填响度（LUFS），代替音量一栏。只改每帧的增益，不重新编码。";
// What a shaping field is called in its prompt.
inline constexpr char FADE_IN_NAME[] = "淡入秒数";
inline constexpr char FADE_OUT_NAME[] = "淡出秒数";
inline constexpr char GAIN_NAME[] = "音量";
inline constexpr char LOUDNESS_NAME[] = "响度目标";
// The prompts for a shaping value the cut cannot take (%s: the field's name
// and its text; %.1f: seconds).
inline constexpr char SHAPE_NOT_A_NUMBER[] = "%s应填一个数字（如 2.0 或 -3.0），而不是“%s”。";
inline constexpr char SHAPE_NEGATIVE_FADE[] = "%s不能小于 0。";
inline constexpr char SHAPE_GAIN_BEYOND[] = "音量只能在 -382.5 到 +382.5 dB 之间。";
inline constexpr char SHAPE_LOUDNESS_RANGE[] =
    "响度目标应在 -70 到 0 LUFS 之间（手机铃声常用 -14）。";
inline constexpr char SHAPE_FADE_TOO_LONG[] = "%s（%.1f 秒）比所选时间段（%.1f 秒）还长。";
// The line of "分割完成！" that says how the sound was shaped, its parts
// joined by SHAPE_DONE_JOIN (%.1f: seconds, dB; %s: the sign).
inline constexpr char SHAPE_DONE_FADE_IN[] = "淡入 %.1f 秒";
inline constexpr char SHAPE_DONE_FADE_OUT[] = "淡出 %.1f 秒";
inline constexpr char SHAPE_DONE_GAIN[] = "音量 %s%.1f dB";
inline constexpr char SHAPE_DONE_LOWERED[] = "（已调低，以免削波）";
inline constexpr char SHAPE_DONE_JOIN[] = "、";
// The second line of an exact cut's "分割完成！": the stretch actually cut and
// its length (%s: start and end as h:mm:ss.mmm; %.1f: seconds).
inline constexpr char CUT_DONE_RANGE[] = "%s – %s（%.1f 秒）";
// Its third line: the samples the new file decoded to when it was checked
// against the source after writing (%lld: their count).
inline constexpr char CUT_CHECKED[] = "已校验：%lld 个采样";
// After WHY_CHECK_FAILED, how the new file differs: its length in samples and
// the stretch's, the first sample that differs, or none it can be read at all.
inline constexpr char CHECK_COUNT_DIFFERS[] = "新文件解码为 %lld 个采样，应为 %lld 个。";
inline constexpr char CHECK_SAMPLE_DIFFERS[] = "新文件从第 %lld 个采样起与原文件不同。";
inline constexpr char CHECK_UNREADABLE[] = "解码器读不了新文件。";

// The second line of "分割失败！": why, in one sentence.
inline constexpr char WHY_TARGET_IS_SOURCE[] = "新文件不能是要分割的源文件本身。";
inline constexpr char WHY_TARGET_FOLDER_MISSING[] = "保存新文件的文件夹不存在。";
inline constexpr char WHY_TARGET_FOLDER_LOCKED[] = "保存新文件的文件夹不可写入。";
inline constexpr char WHY_TARGET_UNWRITABLE[] = "无法创建新文件。";
inline constexpr char WHY_SOURCE_GONE[] = "源文件已不存在。";
inline constexpr char WHY_SOURCE_UNREADABLE[] = "源文件无法读取。";
inline constexpr char WHY_NO_AUDIO[] = "源文件中找不到 MPEG 音频。";
// The fixed-rate cut of a source with audio behind a big leading tag (%d:
// the bytes it searches for its first frame).
inline constexpr char WHY_FIXED_RATE_NO_FRAME[] =
    "固定码率分割在文件开头 %d 字节内找不到 MPEG 帧。";
inline constexpr char WHY_START_BEYOND_END[] = "起始点超出了音频的结尾。";
inline constexpr char WHY_EMPTY_RANGE[] = "所选时间段内没有音频。";
inline constexpr char WHY_CHECK_FAILED[] =
    "写入后校验不符：新文件解码后与所选时间段不同，已保留以便检查。";
inline constexpr char WHY_CANNOT_SHAPE[] = "无法按要求调整这段音频的淡入淡出或音量。";
inline constexpr char WHY_CANNOT_JOIN[] = "这些文件无法逐样本地拼接在一起。";
inline constexpr char WHY_DISK_FULL[] = "磁盘已满，新文件没能写完。";
inline constexpr char WHY_WRITE_FAILED[] = "写入新文件时出错。";
inline constexpr char WHY_READ_FAILED[] = "读取源文件时出错。";
inline constexpr char WHY_CANCELLED[] = "已取消，正在写入的文件已删除。";

// The line under it when the system refused something: its reason (%s), in
// words of its own for the common ones and in the system's text for the rest.
inline constexpr char FAILURE_CAUSE[] = "原因：%s";
inline constexpr char CAUSE_NO_SPACE[] = "磁盘空间不足";
inline constexpr char CAUSE_NO_WRITE_PERMISSION[] = "没有写入权限";
inline constexpr char CAUSE_NO_READ_PERMISSION[] = "没有读取权限";
inline constexpr char CAUSE_READ_ONLY[] = "只读文件系统";
inline constexpr char CAUSE_FOLDER_MISSING[] = "文件夹不存在";
inline constexpr char CAUSE_FILE_MISSING[] = "文件不存在";
inline constexpr char CAUSE_NOT_A_FOLDER[] = "路径中有一项不是文件夹";
inline constexpr char CAUSE_TARGET_IS_FOLDER[] = "目标是文件夹";
inline constexpr char CAUSE_QUOTA[] = "超出磁盘配额";
inline constexpr char CAUSE_FILE_TOO_BIG[] = "文件太大";
inline constexpr char CAUSE_DEVICE_ERROR[] = "读写设备出错";
inline constexpr char CAUSE_NAME_TOO_LONG[] = "文件名太长";

// What the fixed-rate cut gets wrong on a source, for the player's status
// line (in one line of it: keep them short) and a failed fixed-rate cut (%s:
// one of the reasons below).
inline constexpr char FIXED_RATE_HINT[] = "%s，固定码率分割会出错，请勾选“精确分割”。";
inline constexpr char ISSUE_LEADING_DATA[] = "文件开头的标签（如封面）太大";
inline constexpr char ISSUE_FREE_FORMAT[] = "自由格式（free format）的 MP3";
inline constexpr char ISSUE_SAMPLE_RATE[] = "采样率为 %d Hz，不是 44100 Hz";  // %d: Hz
inline constexpr char ISSUE_VARIABLE_BITRATE[] = "可变码率（VBR）的 MP3";
inline constexpr char ISSUE_CRC[] = "音频帧带有 CRC 校验";
inline constexpr char ISSUE_FIRST_FRAME[] = "文件开头的数据会被当成第一帧";

// The file dialogs: our own titles (GTK gives a file dialog none of its own),
// the name of their one filter, and the question before a file is replaced
// (%s: its name).
inline constexpr char OPEN_DIALOG_TITLE[] = "打开";
inline constexpr char SAVE_DIALOG_TITLE[] = "另存为";
inline constexpr char MP3_FILTER_NAME[] = "MP3 文件 (*.MP3)";
inline constexpr char REPLACE_QUESTION[] = "“%s”已经存在。\n要替换它吗？";

// The list of stretches in step 2, under the strip, for exact cuts: its
// columns, its buttons, the pauses' kinds and fields, the count field, the
// cue sheet buttons, writing them all, and the job's cancel button.
inline constexpr char LIST_COLUMN_NUMBER[] = "序号";
inline constexpr char LIST_COLUMN_START[] = "起点";
inline constexpr char LIST_COLUMN_END[] = "终点";
inline constexpr char LIST_COLUMN_LENGTH[] = "长度";
inline constexpr char LIST_COLUMN_TITLE[] = "标题";
inline constexpr char LIST_ADD_LABEL[] = "添加当前段";
inline constexpr char LIST_REMOVE_LABEL[] = "删除";
inline constexpr char LIST_SPLIT_LABEL[] = "拆开";
inline constexpr char LIST_SPLIT_TIP[] = "在播放位置把所在的一段拆成两段（S 键）";
inline constexpr char LIST_PAUSES_LABEL[] = "按停顿分段";
inline constexpr char PAUSE_KIND_SPEECH[] = "语音";
inline constexpr char PAUSE_KIND_MUSIC[] = "音乐";
inline constexpr char PAUSE_LEVEL_TIP[] = "低于这个电平（dB）算作静音";
inline constexpr char PAUSE_SHORTEST_TIP[] = "静音至少持续这么多秒才算停顿，在停顿中间分段";
inline constexpr char LIST_COUNT_LABEL[] = "N:";
inline constexpr char LIST_EQUAL_LABEL[] = "等分 N 段";
inline constexpr char LIST_EVERY_LABEL[] = "每 N 秒一段";
inline constexpr char LIST_OPEN_CUE_LABEL[] = "打开 CUE...";
inline constexpr char LIST_SAVE_CUE_LABEL[] = "保存为 CUE...";
inline constexpr char LIST_WRITE_ALL_LABEL[] = "全部写入";
inline constexpr char JOB_CANCEL_LABEL[] = "取消";
inline constexpr char LIST_TIP[] =
    "A 或 Insert 添加当前段，S 在播放位置拆开，Delete 删除，Ctrl+Z 撤销，Ctrl+Y 重做，"
    "Ctrl+Enter 全部写入；选中一段后，起始点和终止点改的就是这一段；双击一段可修改它的标题。";
// The status line once the list is filled (%d: how many stretches), and the
// prompts of the list's commands.
inline constexpr char LIST_FILLED_NOTE[] = "列表已填入 %d 段，并已切换到精确分割。";
inline constexpr char LIST_EMPTY_PROMPT[] = "列表中还没有时间段。";
inline constexpr char LIST_BAD_COUNT[] = "N 应填一个大于 0 的数字，而不是“%s”。";
inline constexpr char LIST_NOTHING_TO_SPLIT[] =
    "播放位置不在列表的任何一段之内（在段的边上也不行）。";
inline constexpr char LIST_FILL_FAILED[] = "无法填充列表：\n%s";
inline constexpr char LIST_BAD_PAUSE_VALUE[] =
    "停顿的电平（dB）和持续秒数应填数字，持续秒数大于 0。";
// Writing them all: the question before existing files are replaced (%s:
// their names, one a line), and the results (%d: how many; %s: the files).
inline constexpr char WRITE_ALL_REPLACE[] = "下列文件已经存在：\n%s\n要替换它们吗？";
inline constexpr char WRITE_ALL_DONE[] = "全部写入完成！已写入并校验 %d 个文件：\n%s";
inline constexpr char WRITE_ALL_FAILED[] = "写入失败！已写完的 %d 个文件保留。\n%s";
inline constexpr char WRITE_ALL_CANCELLED[] =
    "已取消。已写完的 %d 个文件保留，正在写入的文件已删除。";
inline constexpr char WRITE_ALL_CANNOT_NAME[] = "无法写入：%s";
// The cue sheet dialogs' filters: reading, and writing in either encoding.
inline constexpr char CUE_FILTER_NAME[] = "CUE 文件 (*.cue)";
inline constexpr char CUE_FILTER_UTF8[] = "CUE 文件，UTF-8 (*.cue)";
inline constexpr char CUE_FILTER_GBK[] = "CUE 文件，GBK (*.cue)";
inline constexpr char CUE_SAVE_FAILED[] = "无法保存 CUE 文件：%s\n原因：%s";
// The list's box, and its whole-file commands: the source without the
// listed stretches, or them joined, as one file (step 3's), their seams
// exact to the sample; the same for several files dropped on the window
// (%d: how many; %s: their names, one a line). The results: the file's name,
// its length, the seams (%d) and the frames made anew and copied (%lld); the
// samples the farthest seam lies from where it was asked (%lld), when one does.
inline constexpr char LIST_BOX_LABEL[] = "时间段列表";
inline constexpr char LIST_KEEP_REST_LABEL[] = "去掉这些段，保留其余";
inline constexpr char LIST_KEEP_REST_TIP[] =
    "把列表中的各段从源文件中去掉，其余部分接成第三步指定的一个文件；"
    "只有接缝处的几帧重新编码，其余各帧原样复制。";
inline constexpr char LIST_JOIN_LABEL[] = "把这些段接成一个文件";
inline constexpr char LIST_JOIN_TIP[] =
    "把列表中的各段按时间先后接成第三步指定的一个文件；"
    "只有接缝处的几帧重新编码，其余各帧原样复制。";
inline constexpr char JOIN_FILES_MENU[] = "把几个文件接成一个...";
inline constexpr char JOIN_FILES_QUESTION[] = "要把这 %d 个文件按下列顺序接成一个文件吗？\n%s";
inline constexpr char JOIN_FAILED_MESSAGE[] = "写入失败！";
inline constexpr char JOIN_FAILED_FILE[] = "文件：%s";
inline constexpr char JOIN_DONE[] =
    "完成！已写入并校验“%s”，长 %s。\n接缝 %d 处：重新编码 %lld 帧，原样复制 %lld 帧。";
inline constexpr char JOIN_SHIFT_NOTE[] = "MP3 的帧长固定，有的接缝离所求位置最多差 %lld 个采样。";

// The status line while a job runs on the worker.
inline constexpr char JOB_RUNNING_NOTE[] = "正在处理，可按“取消”或 Esc 停止……";

// The ring-tone presets at the end of the shaping row: the choice's first
// entry, the built-in presets, keeping the row as a preset of one's own (its
// entry and the question for its name), and the choice's tip.
inline constexpr char PRESET_NONE[] = "预设";
inline constexpr char PRESET_RING_TONE[] = "铃声";
inline constexpr char PRESET_NOTIFICATION[] = "通知音";
inline constexpr char PRESET_ALARM[] = "闹钟";
inline constexpr char PRESET_KEEP[] = "保存为预设...";
inline constexpr char PRESET_NAME_QUESTION[] = "给这组长度和淡入淡出、音量设置起个名字：";
inline constexpr char PRESET_TIP[] =
    "一步设好长度（从起始点算起）和淡入、淡出、音量，之后仍可修改；"
    "“保存为预设...”把当前的设置留作自己的预设。";

// The player's transport controls.
inline constexpr char PLAYER_PLAY[] = "播放";
inline constexpr char PLAYER_PAUSE[] = "暂停";
inline constexpr char PLAYER_STOP[] = "停止";
inline constexpr char PLAYER_STOP_TIP[] = "停止，回到开头";
inline constexpr char PLAYER_SLIDER_TIP[] = "拖动跳到任意位置；←/→ 每次 1 秒，PgUp/PgDn 每次 10 秒";

// The buttons under the time fields: a few seconds from the start and up to
// the end (the seconds are the window's PLAY_AROUND_MS), and the cut itself,
// written to a temporary file and played; the status line's note meanwhile.
inline constexpr char PLAY_FROM_START_LABEL[] = "听起始点后 3 秒";
inline constexpr char PLAY_TO_END_LABEL[] = "听终止点前 3 秒";
inline constexpr char PREVIEW_CUT_LABEL[] = "试听分割结果";
inline constexpr char PREVIEW_NOTE[] = "试听：正在播放将要写入的新文件，播完或按“停止”回到原文件。";
// The message when the player cannot play the preview (%s: its reason).
inline constexpr char PREVIEW_UNPLAYABLE[] = "无法试听分割结果：\n%s";

// The waveform strip under the player.
inline constexpr char STRIP_TIP[] =
    "单击跳到该处；拖动绿/红标记改起始点/终止点；滚轮缩放；选中标记后 ←/→ 微调";

// Drawn in the strip when the waveform cannot be drawn, or not all of it
// (%s: one of the reasons below).
inline constexpr char STRIP_CANNOT_DRAW[] = "无法显示波形：%s";
inline constexpr char WAVE_DECODER_UNAVAILABLE[] = "解码器无法启动。";
inline constexpr char WAVE_CANNOT_OPEN[] = "文件无法打开。";
inline constexpr char WAVE_NO_AUDIO[] = "解码器在文件中找不到 MPEG 音频。";
inline constexpr char WAVE_BROKEN[] = "文件解码到中途出错，只显示出错之前的部分。";
inline constexpr char WAVE_FORMAT_CHANGED[] = "文件中途改变了采样率或声道数。";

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
inline constexpr char PLAYER_NO_AUDIO[] = "文件中找不到 MPEG 音频帧：不是 MP3 文件，或已损坏。";
// The media layer the player stands on, named in its failure texts.
#ifdef _WIN32
#define CORVANE_MEDIA_LAYER "DirectShow"
#else
#define CORVANE_MEDIA_LAYER "GStreamer"
#endif
inline constexpr char PLAYER_UNDECODABLE[] =
    CORVANE_MEDIA_LAYER " 无法解码：不是音频、文件损坏或缺少解码插件。";
inline constexpr char PLAYER_TIMED_OUT[] = "媒体层在 %d 秒内没有载入这个文件。";  // %d: seconds
inline constexpr char PLAYER_LOAD_REFUSED[] = "媒体层拒绝载入这个文件。";
inline constexpr char PLAYER_NO_BACKEND[] =
    "这个 wxWidgets 没有 " CORVANE_MEDIA_LAYER " 媒体后端。";
inline constexpr char PLAYER_BACKEND_FAILED[] = CORVANE_MEDIA_LAYER " 媒体后端无法启动。";
// Heads the message box of an error the media layer reports at once.
inline constexpr char PLAYER_OPEN_ERROR_INTRO[] = "无法打开文件：\n";

#endif  // __cplusplus
