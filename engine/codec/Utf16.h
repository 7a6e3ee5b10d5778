#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// Text lengths counted as UTF-16 code units over UTF-8 text: a code point
// above U+FFFF counts two units, any other one. A malformed byte (a stray
// continuation byte, a truncated sequence) counts as one unit of its own, so
// bad text never makes a length or a cut fail.
std::size_t Utf16Length(std::string_view utf8);

// The longest start of utf8 that holds at most units UTF-16 units, cut only
// between code points: a pair that would be split is left out whole.
std::string_view Utf16Prefix(std::string_view utf8, std::size_t units);

}  // namespace engine
