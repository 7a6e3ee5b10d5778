#pragma once
#include <string>
#include <string_view>

namespace engine {

// Escapes text as URI data: every byte of its UTF-8 form except the
// unreserved characters (A-Z a-z 0-9 - . _ ~) becomes "%XX" in upper-case
// hexadecimal, so a line feed is "%0A" and a space "%20".
std::string EscapeUriData(std::string_view utf8);

}  // namespace engine
