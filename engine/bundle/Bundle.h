#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One opened bundle: a zip archive read in memory (libzip over a buffer),
// never extracted to disk. Entries are read by their path inside the archive;
// what a read gives is the caller's own copy, so it stays valid after the
// bundle is closed (closing keeps everything already loaded from it).
//
// Bundles come from outside, so nothing an archive declares is trusted: an
// entry whose declared size passes the bundle's entry limit refuses the whole
// archive at Open, before anything is allocated for it, and a read inflates
// at most the declared size (an entry that inflates to more, or to less, or
// fails its checksum, is damaged).
class Bundle {
 public:
  // The entry limit unless a caller gives another (the setting
  // "bundle.max_bytes").
  static constexpr std::uint64_t kDefaultMaxEntryBytes = std::uint64_t{64} << 20;

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Opens the archive held in bytes; null with the reason in *error when the
  // bytes are not a readable zip archive or an entry declares more than
  // max_entry_bytes. name is kept for messages.
  static std::unique_ptr<Bundle> Open(std::string bytes, std::string name, std::string* error = nullptr,
                                      std::uint64_t max_entry_bytes = kDefaultMaxEntryBytes);

  const std::string& Name() const { return name_; }
  // Entry paths in archive order (directories left out).
  const std::vector<std::string>& EntryNames() const { return entries_; }
  bool Contains(std::string_view path) const;
  // The whole entry; nullopt when missing or unreadable (reason in *error).
  std::optional<std::string> Read(std::string_view path, std::string* error = nullptr) const;

 private:
  Bundle() = default;
  std::string name_;
  std::string bytes_;        // the archive; the zip reads straight from it
  void* archive_ = nullptr;  // zip_t*
  std::vector<std::string> entries_;
};

}  // namespace engine
