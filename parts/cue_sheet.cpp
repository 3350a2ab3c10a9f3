/*
 * Reads a cue sheet's text into tracks with titles, performers and start times in CD frames. The
 * bytes are first brought to UTF-8 and split into lines, and a sheet naming several files is
 * refused before its tracks are read. ParseCueSheet then goes line by line, with the last track
 * added as the one that later lines describe. The first error stops it, and Fail records the line
 * and message for the caller.
 */
#include "parts/cue_sheet.h"

#include <cctype>

#include "lang/translate.h"
#include "tags/gbk_codec.h"

namespace corvane {

namespace {

constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";

// Decides whether a sheet is taken as UTF-8 or converted from GBK, so one malformed sequence
// anywhere is enough to answer false.
bool ValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t more = 0;
        // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2. Those two,
        // stray continuation bytes and anything above F4 fall through to the refusal below.
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            more = 3;
        else if (lead >= 0x80)
            return false;
        // The lead byte counts among the bytes left, so a three-byte character needs three: with
        // two left, 2 <= 2 refuses it.
        if (text.size() - i <= more)
            return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

// The words of a line: blank-separated, a double-quoted word taken whole.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            // A quote that is not closed takes the rest of the line. An empty pair of quotes still
            // gives a word, an empty one.
            const size_t end = close == std::string::npos ? line.size() : close;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const size_t end = line.find_first_of(" \t", i);
            word = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? line.size() : end;
        }
        words.push_back(word);
    }
    return words;
}

std::string Upper(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// One to three digits.
bool Number(const std::string& text, int64_t& value)
{
    // The limit on digits also keeps the value below 1000, so the sums made from it cannot
    // overflow.
    if (text.empty() || text.size() > 3)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// mm:ss:ff, minutes of any width a CD allows (up to 999), seconds below 60,
// frames below 75.
bool CueTime(const std::string& text, int64_t& frames)
{
    const size_t first = text.find(':');
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    // Exactly two colons are required; a third is refused here.
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return false;
    int64_t minutes = 0, seconds = 0, rest = 0;
    if (!Number(text.substr(0, first), minutes) ||
        !Number(text.substr(first + 1, second - first - 1), seconds) ||
        !Number(text.substr(second + 1), rest) || seconds >= 60 || rest >= CUE_FRAMES_PER_SECOND)
        return false;
    // For "03:25:40" this is (3 * 60 + 25) * 75 + 40 = 15415 frames.
    frames = (minutes * 60 + seconds) * CUE_FRAMES_PER_SECOND + rest;
    return true;
}

// Returns false so that a caller can record the error and leave in one statement.
bool Fail(CueError& error, int32_t line, const std::string& message)
{
    error.line = line;
    error.message = message;
    return false;
}

std::string TrackName(const CueTrack& track)
{
    const std::string number = std::to_string(track.number);
    return "TRACK " + std::string(number.size() < 2 ? "0" : "") + number;
}

// The text's lines, without their line ends (LF or CR LF).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    // A text ending in a line end gives one more, empty line, and an empty text gives one. Empty
    // lines are kept because error line numbers are counted from positions in this list.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// False, naming the second FILE line, when the sheet names more than one
// file: its tracks lie in other files than the one source being split.
bool OneFile(const std::vector<std::string>& lines, CueError& error)
{
    int32_t files = 0;
    int32_t secondLine = 0;
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::vector<std::string> words = Words(lines[at]);
        if (words.empty() || Upper(words[0]) != "FILE")
            continue;
        // Counting goes on past the second FILE so that the message can give the total, while the
        // line reported stays that of the second.
        if (++files == 2)
            secondLine = static_cast<int32_t>(at + 1);
    }
    if (files < 2)
        return true;
    return Fail(error, secondLine,
                Fill(Tr("the cue sheet names %s files; one source is split at a time"),
                     {std::to_string(files)}));
}

}  // namespace

std::string CueTextAsUtf8(const std::string& bytes)
{
    // The mark has to go, or it would stick to the first word and hide that line's command.
    if (bytes.compare(0, 3, UTF8_BOM) == 0)
        return bytes.substr(3);
    return ValidUtf8(bytes) ? bytes : GbkToUtf8(bytes);
}

// On failure `sheet` may already hold the tracks read so far, so it is to be used only when this
// returns true. Commands not handled here are passed over.
bool ParseCueSheet(const std::string& bytes, CueSheet& sheet, CueError& error)
{
    sheet = CueSheet{};
    const std::vector<std::string> lines = Lines(CueTextAsUtf8(bytes));
    // Before any track: a second file's times start again from zero, and
    // would read as tracks out of order.
    if (!OneFile(lines, error))
        return false;
    // Tells whether the current track has had its INDEX 01. It is checked when the next TRACK
    // begins and once more after the last line, since the last track has no successor to trigger
    // the check.
    bool hasIndex = false;
    for (size_t at = 0; at < lines.size(); ++at) {
        const auto lineNumber = static_cast<int32_t>(at + 1);
        const std::vector<std::string> words = Words(lines[at]);
        if (words.empty())
            continue;
        const std::string command = Upper(words[0]);
        // Fetched anew for each line, because adding a track can move the vector's elements and
        // leave an older pointer dangling.
        CueTrack* track = sheet.tracks.empty() ? nullptr : &sheet.tracks.back();
        if (command == "TRACK") {
            int64_t number = 0;
            if (words.size() < 2 || !Number(words[1], number) || number == 0)
                return Fail(error, lineNumber, Tr("TRACK needs a number from 1 to 99"));
            // The error points at the line of the track lacking its index, not at the TRACK line
            // that revealed it.
            if (track && !hasIndex)
                return Fail(error, track->line,
                            Fill(Tr("%s has no INDEX 01"), {TrackName(*track)}));
            CueTrack next;
            next.number = static_cast<int32_t>(number);
            next.line = lineNumber;
            sheet.tracks.push_back(next);
            hasIndex = false;
        } else if (command == "TITLE" || command == "PERFORMER") {
            const std::string value = words.size() > 1 ? words[1] : "";
            // Before the first TRACK these lines describe the whole sheet; after it, the latest
            // track.
            std::string& field = command == "TITLE" ? (track ? track->title : sheet.title)
                                                    : (track ? track->performer : sheet.performer);
            field = value;
        } else if (command == "INDEX" && track) {
            int64_t index = 0;
            if (words.size() < 3 || !Number(words[1], index))
                return Fail(error, lineNumber, Tr("INDEX needs a number and a time mm:ss:ff"));
            int64_t frames = 0;
            // INDEX 00 only ends the stretch before in the window's list: a
            // split, which passes it over, refuses no sheet for it.
            if (index == 0 && CueTime(words[2], frames))
                track->gapFrames = frames;
            // Index 00 has been noted by now, and higher indexes mark points inside a track, so
            // their times are not even checked.
            if (index != 1)
                continue;
            if (!CueTime(words[2], frames))
                return Fail(error, lineNumber,
                            Fill(Tr("\"%s\" is not a time mm:ss:ff"), {words[2]}));
            // The track before always has its start by now, since a TRACK line is refused until
            // then. An equal start is refused too, as it would leave that track with no length.
            if (sheet.tracks.size() > 1 &&
                frames <= sheet.tracks[sheet.tracks.size() - 2].startFrames)
                return Fail(
                    error, lineNumber,
                    Fill(Tr("%s does not begin after the track before it"), {TrackName(*track)}));
            track->startFrames = frames;
            hasIndex = true;
        }
    }
    if (sheet.tracks.empty())
        return Fail(error, 0, Tr("the cue sheet has no TRACK"));
    if (!hasIndex)
        return Fail(error, sheet.tracks.back().line,
                    Fill(Tr("%s has no INDEX 01"), {TrackName(sheet.tracks.back())}));
    // A track without a performer of its own takes the sheet's; an empty title is left empty.
    for (CueTrack& track : sheet.tracks) {
        if (track.performer.empty())
            track.performer = sheet.performer;
    }
    return true;
}

}  // namespace corvane
