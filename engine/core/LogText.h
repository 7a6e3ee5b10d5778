#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A text that came from outside (a server's answer, a downloaded or read
// file) made safe to put into a log line: every byte is kept, none starts a
// new line or a terminal sequence, and none is taken as colour markup.
//   - control bytes (below 0x20 and 0x7f) become "\n", "\r", "\t" or "\xNN",
//     a NUL among them ("\x00"), so nothing is cut at it;
//   - a backslash becomes "\\", so an escape in the text stays told apart;
//   - "<" becomes "\x3c" where it opens a colour tag ("<color=" or "</color",
//     in any case);
//   - a text longer than max_bytes is cut there and ends in "..." with the
//     byte count, so one answer cannot flood the log.
// Bytes of 0x80 and above (UTF-8) are kept as they are.
std::string LogOutside(std::string_view text, std::size_t max_bytes = 256);

}  // namespace engine
