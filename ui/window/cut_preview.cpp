#include "ui/window/cut_preview.h"

#include <algorithm>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "ui/kit/file_system_path.h"

namespace {

constexpr char TEMP_PREFIX[] = "corvane-preview-";

}  // namespace

CutReport CutPreview::Cut(CutJob job)
{
    Discard();
    // The unique name the system gives, with the extension that players
    // choose their decoder by.
    const wxString reserved = wxFileName::CreateTempFileName(TEMP_PREFIX);
    CutReport report;
    if (reserved.empty()) {
        report.result = CutResult::TargetUnwritable;
        return report;
    }
    const wxString path = reserved + ".mp3";
    job.target = FileSystemPath(path);
    report = RunCutJob(job);
    wxRemoveFile(reserved);
    if (report.ok())
        m_path = path;
    return report;
}

void CutPreview::Discard()
{
    if (!m_path.empty())
        m_held.push_back(m_path);
    m_path.clear();
    const auto gone = [](const wxString& file) {
        return !wxFileExists(file) || wxRemoveFile(file);
    };
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), gone), m_held.end());
}
