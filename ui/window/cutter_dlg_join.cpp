// The main dialog's whole-file commands: the source without the listed
// stretches, the listed stretches joined, and several files joined (dropped
// on the window or chosen from its menu). Each writes one file, step 3's,
// on the worker, through the join job: every frame copied but the few made
// anew at each seam. The rest of the dialog is in cutter_dlg.cpp.
#include "ui/window/cutter_dlg.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdlib>

#include "job/join_job.h"
#include "res/ui_texts.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/file_system_path.h"
#include "ui/kit/ui_text.h"
#include "ui/window/cut_messages.h"
#include "ui/window/settings.h"

namespace corvane {

namespace {

// The progress bar counts the job's work in thousandths.
constexpr int JOIN_PROGRESS_RANGE = 1000;

}  // namespace

void CCutterDlg::OnKeepRest(wxCommandEvent&) { JoinListed(false); }

void CCutterDlg::OnJoinListed(wxCommandEvent&) { JoinListed(true); }

void CCutterDlg::JoinListed(bool keepListed)
{
    const wxString source = ListSource();
    if (source.empty())
        return;
    JoinJob job;
    job.sources = {FileSystemPath(source)};
    job.remove = true;
    job.keepStretches = keepListed;
    for (const PlannedPart& part : m_stretches.Items())
        job.stretchesSamples.emplace_back(part.startSample, part.endSample);
    RunJoin(job);
}

void CCutterDlg::JoinFiles(const wxArrayString& files)
{
    if (m_jobRunning || files.size() < 2)
        return;
    wxString names;
    for (const wxString& file : files)
        names += wxFileName(file).GetFullName() + "\n";
    if (wxMessageBox(
            wxString::Format(UiText(JOIN_FILES_QUESTION), static_cast<int>(files.size()), names),
            UiText(CORVANE_CAPTION), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    JoinJob job;
    for (const wxString& file : files)
        job.sources.push_back(FileSystemPath(file));
    RunJoin(job);
}

void CCutterDlg::OnJoinFilesCommand()
{
    const wxArrayString files = AskSourceFiles(this, SourceFolder());
    if (files.size() >= 2)
        JoinFiles(files);
}

void CCutterDlg::RunJoin(JoinJob& job)
{
    // Step 3's file; chosen now when there is none, as its "浏览..." does.
    wxString target = GetDlgItemText(IDC_TARGET_PATH);
    if (target.empty()) {
        wxCommandEvent browse(wxEVT_BUTTON, IDC_BROWSE_TARGET);
        OnBrowseTarget(browse);
        target = GetDlgItemText(IDC_TARGET_PATH);
        if (target.empty())
            return;
    } else if (wxFileExists(target) && !ConfirmReplace(this, target)) {
        return;
    }
    job.target = FileSystemPath(target);
    job.texts = TagFieldTexts();
    job.check = true;
    job.cancel = &m_jobCancel;
    job.progress = [this](int64_t done, int64_t total) {
        const auto part =
            static_cast<int>(done * JOIN_PROGRESS_RANGE / std::max<int64_t>(total, 1));
        CallAfter([this, part] { JobProgress(part); });
    };

    JoinReport report;
    RunOnWorker([&] { report = RunJoinJob(job); }, JOIN_PROGRESS_RANGE);
    if (report.ok())
        return Tell(JoinDoneText(report, wxFileName(target).GetFullName()), wxICON_INFORMATION);
    if (report.result == CutResult::Cancelled)
        return Tell(WHY_CANCELLED, wxICON_INFORMATION);
    Tell(JoinFailedText(report), wxICON_EXCLAMATION);
}

}  // namespace corvane
