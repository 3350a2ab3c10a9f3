// ID3v2 and APE through TagLib, which runs inside the window's process:
// reading a hostile file's tags into the four fields, and writing a cut's
// tag from it. Texts come out as valid UTF-8; a written tag reads back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tags/rich_tags.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    scratch.Clear();
    const std::string source = scratch.file("in.mp3");
    fuzz::WriteAll(source, data, size);

    const std::optional<TagTexts> texts = ReadRichTagTexts(source);
    if (texts) {
        for (const std::string* text :
             {&texts->title, &texts->artist, &texts->album, &texts->comment})
            FUZZ_CHECK(fuzz::IsValidUtf8(*text), "a tag text is valid UTF-8");
    }

    const TagTexts wanted{"铃声", "Artist", "", "注释"};
    const std::vector<uint8_t> tag = RenderCutId3v2(wanted, source);
    FUZZ_CHECK(tag.size() >= 10 && tag[0] == 'I' && tag[1] == 'D' && tag[2] == '3' && tag[3] == 3,
               "a cut always gets an ID3v2.3 tag when it has texts");

    // The tag, then a few silent frames, read back as a file of its own.
    std::vector<uint8_t> file = tag;
    const uint8_t frame[4] = {0xFF, 0xFB, 0x90, 0x64};
    for (int i = 0; i < 3; ++i) {
        file.insert(file.end(), frame, frame + 4);
        file.insert(file.end(), 413, 0);
    }
    const std::string out = scratch.file("out.mp3");
    fuzz::WriteAll(out, file.data(), file.size());
    const std::optional<TagTexts> back = ReadRichTagTexts(out);
    FUZZ_CHECK(back && back->title == wanted.title && back->artist == wanted.artist &&
                   back->comment == wanted.comment,
               "the written tag reads back field for field");
    return 0;
}
