// A cut written to a temporary file, to be heard before it is written where
// the user wants it: the same job as the split command's, another target. The
// file goes when the preview is discarded, and with the preview.
#pragma once

#include <vector>

#include <wx/string.h>

#include "job/cut_job.h"

class CutPreview {
public:
    CutPreview() = default;
    ~CutPreview() { Discard(); }
    CutPreview(const CutPreview&) = delete;
    CutPreview& operator=(const CutPreview&) = delete;

    // Discards any earlier file, then cuts `job` into a fresh temporary file.
    CutReport Cut(CutJob job);
    // The file of the last cut that worked; empty when there is none.
    const wxString& path() const { return m_path; }
    // Removes the file. One the system will not let go of yet (the player
    // may still hold it on Windows) is tried again by every later Discard.
    void Discard();

private:
    wxString m_path;
    std::vector<wxString> m_held;  // files the system would not remove yet
};
