#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::codec {

// A zlib stream (header, deflate data, Adler-32 trailer). Level 0 (store) to 9
// (smallest); -1 is zlib's default; other values are clamped into 0..9.
std::string ZlibCompress(std::string_view bytes, int level = 6);

// Inverse of ZlibCompress for one whole stream of any output size; nullopt on
// a damaged stream, a wrong checksum, a stream cut short, or bytes after its end.
std::optional<std::string> ZlibDecompress(std::string_view stream);

}  // namespace engine::codec
