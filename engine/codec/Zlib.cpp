#include "engine/codec/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine::codec {

namespace {

// zlib counts in uInt; feed and drain in pieces no larger than this.
constexpr std::size_t kPiece = 1u << 30;

}  // namespace

std::string ZlibCompress(std::string_view bytes, int level) {
  if (level != Z_DEFAULT_COMPRESSION) level = std::clamp(level, 0, 9);
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return {};
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  std::size_t in_left = bytes.size();
  std::size_t out_left = out.size();
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.avail_in = static_cast<uInt>(std::min(in_left, kPiece));
    z.avail_out = static_cast<uInt>(std::min(out_left, kPiece));
    const uInt in_before = z.avail_in;
    const uInt out_before = z.avail_out;
    rc = deflate(&z, z.avail_in == in_left ? Z_FINISH : Z_NO_FLUSH);
    in_left -= in_before - z.avail_in;
    out_left -= out_before - z.avail_out;
  }
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return {};
  out.resize(out.size() - out_left);
  return out;
}

std::optional<std::string> ZlibDecompress(std::string_view stream) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string out;
  char chunk[16384];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  std::size_t in_left = stream.size();
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.avail_in = static_cast<uInt>(std::min(in_left, kPiece));
    const uInt in_before = z.avail_in;
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof(chunk);
    rc = inflate(&z, Z_NO_FLUSH);
    in_left -= in_before - z.avail_in;
    out.append(chunk, sizeof(chunk) - z.avail_out);
  }
  inflateEnd(&z);
  // Z_BUF_ERROR here means the input ran out before the stream's end.
  if (rc != Z_STREAM_END || in_left != 0) return std::nullopt;
  return out;
}

}  // namespace engine::codec
