// A cut written to a temporary file, to be heard before it is written where
// the user wants it: the same job as the split command's, another target. An
// exact cut is heard from its samples as a gapless player plays them, written
// out as a WAVE file: the platform's MP3 decoder may ignore the LAME tag (and
// play the frames before the stretch) or mishandle frames that lie wholly
// within its delay, as GStreamer's mpg123 element does. The files go when the
// preview is discarded, and with the preview.
#pragma once

#include <vector>

#include <wx/string.h>

#include "job/cut_job.h"

namespace corvane {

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
    // The file to play: the cut's samples as a WAVE file, or the cut itself
    // when it has no gapless length to honour or is too long to write out.
    const wxString& playPath() const { return m_playPath.empty() ? m_path : m_playPath; }
    // Removes the file. One the system will not let go of yet (the player
    // may still hold it on Windows) is tried again by every later Discard.
    void Discard();

private:
    wxString m_path;
    wxString m_playPath;
    std::vector<wxString> m_held;  // files the system would not remove yet
};

}  // namespace corvane
