#include "ui/window/cut_preview.h"

#include <algorithm>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "decode/wav_export.h"
#include "ui/kit/file_system_path.h"

namespace corvane {

namespace {

constexpr char TEMP_PREFIX[] = "corvane-preview-";
// Beyond this a stretch is played from the cut itself: its samples would
// take some 10 MB a minute of the temporary folder.
constexpr int64_t WAV_PREVIEW_MAX_SECONDS = 20 * 60;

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
    if (report.ok()) {
        m_path = path;
        // The exact engine's cuts are the ones whose delay and padding a
        // player must honour; the fixed-rate cut's frames are all heard.
        if (job.engine == CutEngine::Exact) {
            const wxString wav = reserved + ".wav";
            if (WriteGaplessWav(job.target, FileSystemPath(wav), WAV_PREVIEW_MAX_SECONDS).empty())
                m_playPath = wav;
        }
    }
    wxRemoveFile(reserved);
    return report;
}

void CutPreview::Discard()
{
    for (wxString* file : {&m_path, &m_playPath}) {
        if (!file->empty())
            m_held.push_back(*file);
        file->clear();
    }
    const auto gone = [](const wxString& file) {
        return !wxFileExists(file) || wxRemoveFile(file);
    };
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), gone), m_held.end());
}

}  // namespace corvane
