#include "engine/resource/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/JsonRead.h"
#include "engine/resource/AssetCache.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Template.h"

namespace engine {

namespace {

// LoadText's reason for a path that names nothing.
constexpr std::string_view kNotFound = "not found";

// What became of one candidate file of a resource path.
enum class FileRead : std::uint8_t { Read, NotAFile, Failed };

// Reads path when it names a regular file (Read, with text the content as
// large as the file is when opened, read straight into a buffer of that size
// so it is copied once); NotAFile when nothing, or something other than a
// regular file, is there; Failed with reason, in the words of ReadTextFile
// (engine/core/JsonRead.h), when a regular file cannot be read.
FileRead ReadRegularFile(const std::string& path, std::string& text, std::string& reason) {
  // O_NONBLOCK: opening a pipe or a device must not wait; a regular file ignores it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    if (err != ENOENT && err != ENOTDIR && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      reason = "cannot be opened: " + std::string(std::strerror(err));
      return FileRead::Failed;
    }
    return FileRead::NotAFile;
  }
  struct stat st {};
  FileRead result = FileRead::Read;
  if (::fstat(fd, &st) != 0) {
    reason = "cannot be read: " + std::string(std::strerror(errno));
    result = FileRead::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    result = FileRead::NotAFile;
  } else {
    // A file that shrinks meanwhile ends where its read ends.
    text.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
      const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        reason = "cannot be read: " + std::string(std::strerror(errno));
        result = FileRead::Failed;
        break;
      }
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
    }
    text.resize(filled);
  }
  ::close(fd);
  return result;
}

}  // namespace

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) const {
  if (!IsSafeResourcePath(path)) {
    log_.Error("resource path refused: \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  std::error_code ec;
  const std::filesystem::path base = root_ / std::filesystem::path(std::string(path));
  for (const char* ext : {"", ".json", ".txt"}) {
    std::filesystem::path p = base;
    if (*ext) p += ext;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) const {
  auto fail = [error](std::string reason) -> std::optional<std::string> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  if (!IsSafeResourcePath(path)) {
    log_.Error("resource path refused: \"" + std::string(path) + "\"");
    return fail("path refused");
  }
  // The candidates of Locate, each opened at once rather than looked at first.
  const std::filesystem::path base = root_ / std::filesystem::path(std::string(path));
  std::string file = base.native();
  const std::size_t stem = file.size();
  std::string text;
  std::string reason;
  for (const char* ext : {"", ".json", ".txt"}) {
    file.resize(stem);
    file += ext;
    switch (ReadRegularFile(file, text, reason)) {
      case FileRead::Read:
        return text;
      case FileRead::Failed:
        return fail(std::move(reason));
      case FileRead::NotAFile:
        break;
    }
  }
  std::error_code ec;
  return fail(std::filesystem::is_directory(base, ec) ? "is a directory" : std::string(kNotFound));
}

TemplateRef Resources::LoadTemplate(std::string_view path) {
  auto it = cache_.find(std::string(path));
  if (it != cache_.end()) return it->second;
  const std::string where = "template " + std::string(path);
  std::string reason;
  auto text = LoadText(path, &reason);
  if (!text) {
    if (reason == kNotFound)
      log_.Warning("template not found: " + std::string(path));
    else
      log_.Error(where + ": " + reason);
    return nullptr;
  }
  std::optional<nlohmann::json> tree = ParseOutsideJson(*text, where, log_);
  if (!tree) return nullptr;
  if (!tree->is_object()) {
    log_.Error(where + ": not a JSON object tree");
    return nullptr;
  }
  auto t = std::make_shared<Template>(Template{std::string(path), std::move(*tree)});
  cache_.emplace(std::string(path), t);
  return t;
}

void Resources::LoadTemplateAsync(std::string_view path, std::function<void(TemplateRef)> done) {
  pending_.push_back({std::string(path), std::move(done), frame_});
}

void Resources::CompletePending(std::int64_t frame) {
  frame_ = frame;
  if (pending_.empty()) return;
  // Callbacks may request further loads; those complete on a later frame.
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (auto& p : pending_) (p.requested_frame < frame ? due : later).push_back(std::move(p));
  pending_ = std::move(later);
  for (auto& p : due) {
    TemplateRef t = LoadTemplate(p.path);
    if (p.done) p.done(t);
  }
}

int Resources::ReleaseUnused() { return EraseUnheld(cache_); }

}  // namespace engine
