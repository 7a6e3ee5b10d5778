#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Zip archives written byte by byte, for bundles that lie: entries that
// declare another size than their data inflates to, and deflate data made
// without ever holding what it inflates to.
namespace zip_craft {

struct Entry {
  std::string name;
  std::uint16_t method = 8;  // 0 stored, 8 deflated
  std::string data;          // as stored in the archive (raw deflate for 8)
  std::uint32_t declared_size = 0;
  std::uint32_t crc = 0;
};

// One archive: local headers and data, the central directory, its end.
std::string Archive(const std::vector<Entry>& entries);

// Raw deflate data of `bytes` zero bytes, made in pieces of 1 MiB (so a
// gigabyte costs a megabyte of memory and a fraction of a second).
std::string DeflatedZeros(std::uint64_t bytes);

// An entry deflating text truthfully (size and checksum as they are).
Entry Deflated(std::string name, const std::string& text);

// An archive of exactly `size` bytes (at least 108): one stored entry "a.txt"
// padding it out, so a listed size can be served as it stands.
std::string ArchiveOfSize(std::size_t size);

// The peak resident memory of this process since the last ResetPeak, in bytes
// (VmHWM of /proc/self/status; 0 where it cannot be read).
std::uint64_t PeakResidentBytes();
// The current resident memory in bytes.
std::uint64_t ResidentBytes();
// Starts a new peak at the current resident memory (/proc/self/clear_refs);
// false where the system does not allow it.
bool ResetPeak();

}  // namespace zip_craft
