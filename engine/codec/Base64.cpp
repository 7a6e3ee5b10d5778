#include "engine/codec/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace engine::codec {

namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // +1: the terminator EVP writes
  // EVP_EncodeBlock takes an int length; encode in pieces of a multiple of 3 bytes.
  constexpr std::size_t kPiece = 3 * (1 << 28);
  std::size_t written = 0;
  for (std::size_t pos = 0; pos < bytes.size(); pos += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - pos);
    written += static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                        reinterpret_cast<const unsigned char*>(bytes.data() + pos), static_cast<int>(n)));
  }
  out.resize(written);
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  std::size_t pad = 0;
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - pad; ++i)
    if (!InAlphabet(text[i])) return std::nullopt;
  // EVP_DecodeBlock decodes "=" as zero bits and counts them as output bytes;
  // the padding count tells how many of the last bytes are not data.
  std::string out(text.size() / 4 * 3, '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // The bytes decoded from the padding hold the last character's unused bits;
  // Base64Encode leaves them zero, so a text with any set is not its output.
  if (out.find_first_not_of('\0', out.size() - pad) != std::string::npos) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace engine::codec
