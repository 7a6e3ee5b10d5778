#pragma once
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
class Bundle {
 public:
  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Opens the archive held in bytes; null with the reason in *error when the
  // bytes are not a readable zip archive. name is kept for messages.
  static std::unique_ptr<Bundle> Open(std::string bytes, std::string name, std::string* error = nullptr);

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
