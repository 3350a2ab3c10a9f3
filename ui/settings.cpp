/*
 * Keeps the user's window mode and last folders in wx's global config, under one key each.
 * UseUserSettings has to install the file-backed config first: while none is set, reads give false
 * or an empty string and writes do nothing. A write ends in Save, so it goes to the file at once.
 */
#include "ui/settings_internal.h"

#include <wx/confbase.h>
#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

constexpr const char* APP_NAME = "corvane";
constexpr const char* EXACT_MODE_KEY = "/Window/ExactMode";
constexpr const char* OPEN_FOLDER_KEY = "/Window/OpenFolder";
constexpr const char* SAVE_FOLDER_KEY = "/Window/SaveFolder";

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
    // Only a wxFileConfig needs the folder; with another kind of config in its place no folder is
    // made.
    if (dynamic_cast<wxFileConfig*>(&config) && !wxDirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    config.Flush();
}

}  // namespace

wxString UserSettingsPath()
{
    wxString base;
    // A relative XDG_CONFIG_HOME counts as unset: a home of /home/u then gives
    // /home/u/.config/corvane/corvane.conf.
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxIsAbsolutePath(base))
        base = wxFileName::GetHomeDir() + "/.config";
    return base + "/" + APP_NAME + "/" + APP_NAME + ".conf";
}

void UseUserSettings()
{
    // Set hands back the config it replaces, which is then ours to delete; at the first call that
    // may be null, and delete does nothing.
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

wxString ReadLastFolder(FolderKind kind)
{
    wxConfigBase* config = Config();
    const wxString folder = config ? config->Read(FolderKey(kind), wxString()) : wxString();
    // A folder removed since it was stored reads as empty, though its key stays.
    return wxDirExists(folder) ? folder : wxString();
}

void WriteLastFolder(FolderKind kind, const wxString& folder)
{
    if (wxConfigBase* config = Config()) {
        config->Write(FolderKey(kind), folder);
        Save(*config);
    }
}
