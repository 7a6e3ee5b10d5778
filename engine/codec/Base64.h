#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::codec {

// Standard alphabet with "=" padding, one line with no breaks.
std::string Base64Encode(std::string_view bytes);

// Strict inverse of Base64Encode: the length must be a multiple of 4, every
// character must be in the alphabet, and "=" may only end the text (at most
// two). Anything else, including white space or line breaks, is refused.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine::codec
