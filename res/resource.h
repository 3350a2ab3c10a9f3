// Resource identifiers of Corvane: dialog templates, controls, strings, the
// icon and the About command. Plain macros, because the Windows resource
// compiler reads this header too (res/corvane.rc).
#pragma once

// The publisher's web address: window caption, About box, version block.
#define CORVANE_WEB_ADDRESS "corvane.example.org"

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CUTTER_DIALOG 102
#define IDR_MAINFRAME 128

// Command of the About item in the window's menu; the low four bits are free.
#define IDM_ABOUTBOX 0x0010
// Commands of the language items in the same menu: follow the system's, then
// simplified Chinese, traditional Chinese and English; likewise free below.
#define IDM_LANGUAGE_SYSTEM 0x0030
#define IDM_LANGUAGE_ZH_CN 0x0040
#define IDM_LANGUAGE_ZH_TW 0x0050
#define IDM_LANGUAGE_EN 0x0060
// Several files joined into one, chosen in a dialog.
#define IDM_JOIN_FILES 0x0070

// The standard help command (F1).
#define ID_HELP 0xE146

#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Controls of the main dialog.
#define IDC_BROWSE_SOURCE 1000
#define IDC_SOURCE_PATH 1001
#define IDC_BROWSE_TARGET 1002
#define IDC_SPLIT 1003
#define IDC_TARGET_PATH 1004
#define IDC_SET_START 1005
#define IDC_SET_END 1006
#define IDC_START_MIN 1007
#define IDC_START_MIN_SPIN 1008
#define IDC_START_SEC 1009
#define IDC_START_SEC_SPIN 1010
#define IDC_END_HOUR 1011
#define IDC_END_HOUR_SPIN 1012
#define IDC_END_MIN 1013
#define IDC_END_MIN_SPIN 1014
#define IDC_END_SEC 1015
#define IDC_END_SEC_SPIN 1016
#define IDC_START_HOUR 1017
#define IDC_START_HOUR_SPIN 1018
#define IDC_PLAYER 1019
#define IDC_TAG_TITLE 1020
#define IDC_TAG_ALBUM 1021
#define IDC_TAG_ARTIST 1022
#define IDC_TAG_COMMENT 1023
#define IDC_EXACT_MODE 1024
#define IDC_WAVE_STRIP 1025
#define IDC_PLAY_FROM_START 1026
#define IDC_PLAY_TO_END 1027
#define IDC_PREVIEW_CUT 1028
// The shaping row of exact mode, above "开始分割".
#define IDC_FADE_IN 1029
#define IDC_FADE_OUT 1030
#define IDC_GAIN 1031
#define IDC_LOUDNESS 1032
#define IDC_LOUDNESS_TARGET 1033
// The list of stretches in step 2, made when first shown (exact mode): the
// panel, the list, its buttons and fields, and the job's progress and cancel.
#define IDC_STRETCH_PANEL 1034
#define IDC_STRETCH_LIST 1035
#define IDC_STRETCH_ADD 1036
#define IDC_STRETCH_REMOVE 1037
#define IDC_STRETCH_SPLIT 1038
#define IDC_STRETCH_PAUSES 1039
#define IDC_PAUSE_KIND 1040
#define IDC_PAUSE_LEVEL 1041
#define IDC_PAUSE_SHORTEST 1042
#define IDC_STRETCH_COUNT 1043
#define IDC_STRETCH_EQUAL 1044
#define IDC_STRETCH_EVERY 1045
#define IDC_STRETCH_OPEN_CUE 1046
#define IDC_STRETCH_SAVE_CUE 1047
#define IDC_WRITE_ALL 1048
#define IDC_JOB_PROGRESS 1049
#define IDC_JOB_CANCEL 1050
// The ring-tone presets at the end of the shaping row, made with the list.
#define IDC_SHAPE_PRESET 1051
// The list's two whole-file commands: the source without the listed
// stretches, and the listed stretches joined.
#define IDC_LIST_KEEP_REST 1052
#define IDC_LIST_JOIN 1053
