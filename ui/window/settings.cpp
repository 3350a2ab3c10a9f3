/*
 * Keeps the window's settings in wxWidgets' process-wide config, which UseUserSettings points at
 * the user's file. Each read and write fetches that config afresh; without one, reads give their
 * defaults and writes do nothing. A writer sets its keys and then calls Save, so a change goes to
 * the file at once rather than at exit. Kept presets are numbered groups, read and searched from 1
 * up to the first missing number.
 */
#include "ui/window/settings_internal.h"

#include <wx/confbase.h>
#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "lang/language_choice.h"

namespace corvane {

namespace {

constexpr const char* APP_NAME = "corvane";
constexpr const char* EXACT_MODE_KEY = "/Window/ExactMode";
constexpr const char* OPEN_FOLDER_KEY = "/Window/OpenFolder";
constexpr const char* SAVE_FOLDER_KEY = "/Window/SaveFolder";
constexpr const char* LANGUAGE_KEY = "/Window/Language";
constexpr const char* FADE_IN_KEY = "/Shape/FadeIn";
constexpr const char* FADE_OUT_KEY = "/Shape/FadeOut";
constexpr const char* GAIN_KEY = "/Shape/Gain";
constexpr const char* LOUDNESS_KEY = "/Shape/Loudness";
constexpr const char* LOUDNESS_TARGET_KEY = "/Shape/LoudnessTarget";
constexpr const char* CHOSEN_PRESET_KEY = "/Shape/Preset";
// Each kept preset a group of its own, numbered in the order kept.
constexpr const char* PRESETS_GROUP = "/Presets";

const char* FolderKey(FolderKind kind)
{
    return kind == FolderKind::Open ? OPEN_FOLDER_KEY : SAVE_FOLDER_KEY;
}

// The config, or none: reading and writing never create wx's own default.
wxConfigBase* Config() { return wxConfigBase::Get(false); }

void Save(wxConfigBase& config)
{
    // wxFileConfig writes the file, not the folder it goes in.
    const wxFileName file(UserSettingsPath());
    // Only a file config needs the folder; any other kind, such as one a test sets, goes straight
    // to the flush. The full mkdir makes missing parents too, so a home without ~/.config will do.
    if (dynamic_cast<wxFileConfig*>(&config) && !wxDirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    config.Flush();
}

}  // namespace

wxString UserSettingsPath()
{
    wxString base;
    // An unset, empty or relative value falls back to ~/.config, as the XDG rules want; with
    // /tmp/x the file is /tmp/x/corvane/corvane.conf.
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxIsAbsolutePath(base))
        base = wxFileName::GetHomeDir() + "/.config";
    return base + "/" + APP_NAME + "/" + APP_NAME + ".conf";
}

void UseUserSettings()
{
    // Set hands back the config that was there before, now the caller's to free; delete accepts
    // null too, so the first call and a later one both work.
    delete wxConfigBase::Set(new wxFileConfig(APP_NAME, wxEmptyString, UserSettingsPath(),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
}

bool ReadExactMode()
{
    wxConfigBase* config = Config();
    return config && config->ReadBool(EXACT_MODE_KEY, false);
}

void WriteExactMode(bool on)
{
    if (wxConfigBase* config = Config()) {
        config->Write(EXACT_MODE_KEY, on);
        Save(*config);
    }
}

// Each key falls back by itself: a file that holds only the gain gives that gain and takes the
// other four from `defaults`.
ShapeTexts ReadShapeTexts(const ShapeTexts& defaults)
{
    wxConfigBase* config = Config();
    if (!config)
        return defaults;
    ShapeTexts texts;
    texts.fadeIn = config->Read(FADE_IN_KEY, defaults.fadeIn);
    texts.fadeOut = config->Read(FADE_OUT_KEY, defaults.fadeOut);
    texts.gain = config->Read(GAIN_KEY, defaults.gain);
    texts.loudness = config->ReadBool(LOUDNESS_KEY, defaults.loudness);
    texts.loudnessTarget = config->Read(LOUDNESS_TARGET_KEY, defaults.loudnessTarget);
    return texts;
}

void WriteShapeTexts(const ShapeTexts& texts)
{
    if (wxConfigBase* config = Config()) {
        config->Write(FADE_IN_KEY, texts.fadeIn);
        config->Write(FADE_OUT_KEY, texts.fadeOut);
        config->Write(GAIN_KEY, texts.gain);
        config->Write(LOUDNESS_KEY, texts.loudness);
        config->Write(LOUDNESS_TARGET_KEY, texts.loudnessTarget);
        Save(*config);
    }
}

std::string ReadUiLanguage()
{
    wxConfigBase* config = Config();
    const std::string language =
        config ? config->Read(LANGUAGE_KEY, wxString()).ToStdString() : std::string();
    for (const char* known : CATALOG_LANGUAGES)
        if (language == known)
            return language;
    return "";
}

void WriteUiLanguage(const std::string& language)
{
    if (wxConfigBase* config = Config()) {
        config->Write(LANGUAGE_KEY, wxString::FromUTF8(language));
        Save(*config);
    }
}

std::vector<RingPreset> ReadUserPresets()
{
    std::vector<RingPreset> presets;
    wxConfigBase* config = Config();
    if (!config)
        return presets;
    // The numbers must run without a gap: with groups 1, 2 and 4 the walk ends at 3 and the last
    // is not seen. A group without a name is passed over but does not end the walk.
    for (int i = 1; config->HasGroup(wxString::Format("%s/%d", PRESETS_GROUP, i)); ++i) {
        const wxString group = wxString::Format("%s/%d/", PRESETS_GROUP, i);
        RingPreset preset;
        preset.name = config->Read(group + "Name", wxString());
        preset.lengthSeconds = config->Read(group + "Length", wxString());
        preset.shape.fadeIn = config->Read(group + "FadeIn", wxString());
        preset.shape.fadeOut = config->Read(group + "FadeOut", wxString());
        preset.shape.gain = config->Read(group + "Gain", wxString());
        preset.shape.loudness = config->ReadBool(group + "Loudness", false);
        preset.shape.loudnessTarget = config->Read(group + "LoudnessTarget", wxString());
        if (!preset.name.empty())
            presets.push_back(preset);
    }
    return presets;
}

void WriteUserPreset(const RingPreset& preset)
{
    wxConfigBase* config = Config();
    if (!config)
        return;
    // A name kept before is kept again in its place.
    int at = 1;
    // Ends on the group with the same name or on the first free number. With A in 1 and B in 2,
    // keeping B again rewrites group 2, and keeping C makes group 3, which leaves the numbers
    // without a gap.
    for (; config->HasGroup(wxString::Format("%s/%d", PRESETS_GROUP, at)); ++at) {
        if (config->Read(wxString::Format("%s/%d/Name", PRESETS_GROUP, at), wxString()) ==
            preset.name)
            break;
    }
    const wxString group = wxString::Format("%s/%d/", PRESETS_GROUP, at);
    config->Write(group + "Name", preset.name);
    config->Write(group + "Length", preset.lengthSeconds);
    config->Write(group + "FadeIn", preset.shape.fadeIn);
    config->Write(group + "FadeOut", preset.shape.fadeOut);
    config->Write(group + "Gain", preset.shape.gain);
    config->Write(group + "Loudness", preset.shape.loudness);
    config->Write(group + "LoudnessTarget", preset.shape.loudnessTarget);
    Save(*config);
}

// Kept by name, not by place in the list, so presets added ahead of it do not change which one is
// meant.
wxString ReadChosenPreset()
{
    wxConfigBase* config = Config();
    return config ? config->Read(CHOSEN_PRESET_KEY, wxString()) : wxString();
}

void WriteChosenPreset(const wxString& name)
{
    if (wxConfigBase* config = Config()) {
        config->Write(CHOSEN_PRESET_KEY, name);
        Save(*config);
    }
}

wxString ReadLastFolder(FolderKind kind)
{
    wxConfigBase* config = Config();
    const wxString folder = config ? config->Read(FolderKey(kind), wxString()) : wxString();
    // Checked at each read and not erased: a folder on a drive that is away now is offered again
    // once it is back.
    return wxDirExists(folder) ? folder : wxString();
}

void WriteLastFolder(FolderKind kind, const wxString& folder)
{
    if (wxConfigBase* config = Config()) {
        config->Write(FolderKey(kind), folder);
        Save(*config);
    }
}

}  // namespace corvane
