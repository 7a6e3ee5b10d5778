#include "tests/support/game/ZipCraft.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zip_craft {

namespace {

void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

std::uint64_t StatusField(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) != 0) continue;
    std::istringstream rest(line.substr(std::string(field).size()));
    std::uint64_t kb = 0;
    rest >> kb;
    return kb * 1024;
  }
  return 0;
}

}  // namespace

std::string Archive(const std::vector<Entry>& entries) {
  std::string out;
  std::string central;
  for (const Entry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto stored = static_cast<std::uint32_t>(e.data.size());
    auto common = [&](std::string& s) {
      Put16(s, 20);  // version needed
      Put16(s, 0);   // flags
      Put16(s, e.method);
      Put16(s, 0);     // time
      Put16(s, 0x21);  // date: 1980-01-01
      Put32(s, e.crc);
      Put32(s, stored);
      Put32(s, e.declared_size);
      Put16(s, static_cast<std::uint32_t>(e.name.size()));
      Put16(s, 0);  // extra field length
    };
    Put32(out, 0x04034b50);
    common(out);
    out += e.name;
    out += e.data;
    Put32(central, 0x02014b50);
    Put16(central, 20);  // made by
    common(central);
    Put16(central, 0);  // comment length
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += e.name;
  }
  const auto central_at = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, central_at);
  Put16(out, 0);
  return out;
}

std::string DeflatedZeros(std::uint64_t bytes) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  const std::string piece(std::size_t{1} << 20, '\0');
  std::string out;
  char buffer[65536];
  auto drain = [&](int flush) {
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof(buffer);
      deflate(&z, flush);
      out.append(buffer, sizeof(buffer) - z.avail_out);
    } while (z.avail_out == 0);
  };
  // After a full flush the coder starts afresh, so every whole piece after
  // the first deflates to the same bytes: they are made once and repeated.
  std::string first, repeated;
  std::uint64_t left = bytes;
  std::uint64_t pieces_done = 0;
  while (left >= piece.size() && pieces_done < 2) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(piece.size());
    const std::size_t before = out.size();
    drain(Z_FULL_FLUSH);
    (pieces_done == 0 ? first : repeated) = out.substr(before);
    left -= piece.size();
    ++pieces_done;
  }
  while (left >= piece.size()) {
    out += repeated;
    left -= piece.size();
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
  z.avail_in = static_cast<uInt>(left);
  drain(Z_FINISH);
  deflateEnd(&z);
  return out;
}

Entry Deflated(std::string name, const std::string& text) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  Entry e;
  e.name = std::move(name);
  e.method = 8;
  e.data = std::move(out);
  e.declared_size = static_cast<std::uint32_t>(text.size());
  e.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  return e;
}

std::string ArchiveOfSize(std::size_t size) {
  // 30 + 46 bytes of headers, the name twice, 22 of the directory's end.
  constexpr std::size_t kOverhead = 30 + 46 + 2 * 5 + 22;
  Entry e;
  e.name = "a.txt";
  e.method = 0;
  e.data.assign(size > kOverhead ? size - kOverhead : 0, 'p');
  e.declared_size = static_cast<std::uint32_t>(e.data.size());
  e.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
  return Archive({e});
}

std::uint64_t PeakResidentBytes() { return StatusField("VmHWM:"); }
std::uint64_t ResidentBytes() { return StatusField("VmRSS:"); }

bool ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace zip_craft
