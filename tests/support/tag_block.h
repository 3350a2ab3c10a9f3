// Hand-made 128-byte ID3v1 blocks and ID3v2 tags, laid out byte by byte
// apart from the program's own tag code, for every test that checks a tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tagblock {

// "TAG" (or `identifier`) and the fields, each cut or zero-filled to its width;
// texts may hold zero bytes of their own.
std::vector<uint8_t> Make(const std::string& title, const std::string& artist,
                          const std::string& album, const std::string& year,
                          const std::string& comment, uint8_t genre,
                          const std::string& identifier = "TAG");

// An ID3v2 tag of `version` (3 or 4) around `body`: the ten-byte header
// with the body's size, and a footer after it when `flags` sets 0x10.
std::vector<uint8_t> Id3v2(const std::vector<uint8_t>& body, uint8_t version = 3,
                           uint8_t flags = 0);

}  // namespace tagblock
