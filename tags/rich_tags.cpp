#include "tags/rich_tags.h"

#include <apetag.h>
#include <commentsframe.h>
#include <id3v1genres.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "files/file_kind.h"
#include "files/platform_files.h"

namespace corvane {

namespace {

// Frames of the source's ID3v2 tag that a cut keeps: they describe the work,
// not the stretch. Everything else (lengths, seek tables, lyrics, play
// counts, private data) would be wrong or meaningless for a cut.
constexpr const char* KEPT_FRAMES[] = {
    "APIC",                                  // cover art
    "TDRC", "TYER", "TDAT", "TORY", "TDOR",  // dates
    "TCON",                                  // genre
    "TRCK", "TPOS",                          // track and disc
    "TCOM", "TPE2",                          // composer, album artist
};
// ID3v1 genre "none".
constexpr uint8_t NO_GENRE = 255;
constexpr size_t YEAR_BYTES = 4;

bool IsKept(const TagLib::ByteVector& id)
{
    return std::any_of(std::begin(KEPT_FRAMES), std::end(KEPT_FRAMES),
                       [&id](const char* kept) { return id == kept; });
}

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

TagTexts TextsOf(const TagLib::Tag& tag)
{
    return {Utf8(tag.title()), Utf8(tag.artist()), Utf8(tag.album()), Utf8(tag.comment())};
}

// TagLib reads the file only after the same check every other reader makes:
// a FIFO would block the open, a device has no tag.
std::unique_ptr<TagLib::MPEG::File> OpenTagged(const std::string& path)
{
    if (IsNonRegularFile(path))
        return nullptr;
    // A wide name on Windows, where TagLib reads a narrow one in the ANSI code page.
    const std::filesystem::path name = PathFromUtf8(path);
    auto file = std::make_unique<TagLib::MPEG::File>(name.c_str(), false);
    if (!file->isValid())
        return nullptr;
    return file;
}

void AddText(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text)
{
    if (text.empty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF16);
    frame->setText(TagLib::String(text, TagLib::String::UTF8));
    tag.addFrame(frame);
}

void AddComment(TagLib::ID3v2::Tag& tag, const std::string& text)
{
    if (text.empty())
        return;
    auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
    frame->setLanguage("chi");
    frame->setText(TagLib::String(text, TagLib::String::UTF8));
    tag.addFrame(frame);
}

// Leaves only the kept frames in `tag`.
void DropUnkept(TagLib::ID3v2::Tag& tag)
{
    // A plain copy of the pointers: a copy of TagLib's list would share its
    // ownership of the frames and delete them a second time.
    std::vector<TagLib::ID3v2::Frame*> dropped;
    for (TagLib::ID3v2::Frame* frame : tag.frameList()) {
        if (!IsKept(frame->frameID()))
            dropped.push_back(frame);
    }
    for (TagLib::ID3v2::Frame* frame : dropped)
        tag.removeFrame(frame, true);
}

// The year's first four bytes, as an ID3v1 slot holds them.
void PutYear(TagRecord& record, unsigned int year)
{
    std::memset(record.year, 0, sizeof record.year);
    if (year == 0 || year > 9999)
        return;
    const std::string text = std::to_string(year);
    std::memcpy(record.year, text.data(), std::min(text.size(), YEAR_BYTES));
}

}  // namespace

std::optional<TagTexts> ReadRichTagTexts(const std::string& path)
{
    const std::unique_ptr<TagLib::MPEG::File> file = OpenTagged(path);
    if (!file)
        return std::nullopt;
    if (file->hasID3v2Tag()) {
        const TagTexts texts = TextsOf(*file->ID3v2Tag());
        if (!texts.empty())
            return texts;
    }
    if (file->hasAPETag()) {
        const TagTexts texts = TextsOf(*file->APETag());
        if (!texts.empty())
            return texts;
    }
    return std::nullopt;
}

std::vector<uint8_t> RenderCutId3v2(const TagTexts& texts, const std::string& sourcePath,
                                    const std::string& track, int64_t lengthMs)
{
    // The source's tag is edited in memory only and never saved.
    const std::unique_ptr<TagLib::MPEG::File> file =
        sourcePath.empty() ? nullptr : OpenTagged(sourcePath);
    TagLib::ID3v2::Tag standalone;
    TagLib::ID3v2::Tag* tag = &standalone;
    if (file && file->hasID3v2Tag()) {
        tag = file->ID3v2Tag();
        DropUnkept(*tag);
    }
    AddText(*tag, "TIT2", texts.title);
    AddText(*tag, "TPE1", texts.artist);
    AddText(*tag, "TALB", texts.album);
    AddComment(*tag, texts.comment);
    if (!track.empty()) {
        tag->removeFrames("TRCK");
        AddText(*tag, "TRCK", track);
    }
    if (lengthMs >= 0) {
        tag->removeFrames("TLEN");
        AddText(*tag, "TLEN", std::to_string(lengthMs));
    }
    if (tag->frameList().isEmpty())
        return {};
    const TagLib::ByteVector bytes = tag->render(TagLib::ID3v2::v3);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void KeepSourceYearAndGenre(TagRecord& record, const std::string& sourcePath)
{
    const std::unique_ptr<TagRecord> v1 = ReadFileTag(sourcePath);
    if (v1) {
        std::memcpy(record.year, v1->year, sizeof record.year);
        record.genre = v1->genre;
        return;
    }
    PutYear(record, 0);
    record.genre = NO_GENRE;
    const std::unique_ptr<TagLib::MPEG::File> file = OpenTagged(sourcePath);
    if (!file || !file->hasID3v2Tag())
        return;
    const TagLib::ID3v2::Tag& tag = *file->ID3v2Tag();
    PutYear(record, tag.year());
    const int index = TagLib::ID3v1::genreIndex(tag.genre());
    if (index >= 0 && index < NO_GENRE)
        record.genre = static_cast<uint8_t>(index);
}

}  // namespace corvane
