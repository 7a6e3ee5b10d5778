#pragma once
#include <string>
#include <string_view>

namespace testing_support {

// Lower-case hex of bytes, two digits each, for comparing binary output.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

}  // namespace testing_support
