#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

fs::path XdgDir(const char* variable, const char* home_relative) {
  const char* xdg = std::getenv(variable);
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "touchgame";
  const char* home = std::getenv("HOME");
  const fs::path base = home != nullptr && home[0] != '\0' ? fs::path(home) / home_relative : fs::path(".");
  return base / "touchgame";
}

std::string Fault(const fs::path& path, const char* what, int err) {
  return path.string() + ": " + what + ": " + std::strerror(err);
}

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes a finished rename survive a power loss; a failure here does not undo the write.
void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// WriteAtomic's temporary of a file is this prefix, the process id, "-" and a counter.
std::string TemporaryPrefix(const fs::path& path) { return "." + path.filename().string() + ".tmp-"; }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<prefix><digits>-<digits>", nothing before or after.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  const std::string_view rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) &&
         AllDigits(rest.substr(dash + 1));
}

}  // namespace

Files::Files(fs::path persistent_dir, fs::path cache_dir)
    : persistent_dir_(std::move(persistent_dir)), cache_dir_(std::move(cache_dir)) {}

fs::path Files::DefaultPersistentDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

fs::path Files::DefaultCacheDir() { return XdgDir("XDG_CACHE_HOME", ".cache"); }

Files::WriteResult Files::WriteAtomic(const fs::path& path, std::string_view bytes) {
  if (path.filename().empty()) return {false, path.string() + ": not a file name"};
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {false, dir.string() + ": cannot create directory: " + ec.message()};

  // O_EXCL: never write into a file that something else already holds.
  fs::path temp;
  int fd = -1;
  do {
    temp = dir / (TemporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(++temp_counter_));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) return {false, Fault(temp, "cannot create temporary file", errno)};

  std::string error;
  if (!WriteFully(fd, bytes))
    error = Fault(temp, "write failed", errno);
  else if (::fsync(fd) != 0)
    error = Fault(temp, "sync failed", errno);
  if (::close(fd) != 0 && error.empty()) error = Fault(temp, "close failed", errno);
  if (error.empty() && fail_before_rename_) error = path.string() + ": interrupted before rename (test hook)";
  if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
    error = Fault(path, "rename failed", errno);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return {false, std::move(error)};
  }
  SyncDirectory(dir);
  return {true, {}};
}

namespace {

// Removes the regular files of dir whose names pass is_leftover.
template <class Match>
Files::CleanResult RemoveMatching(const fs::path& dir, const Match& is_leftover) {
  Files::CleanResult result;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    // No directory yet: nothing was ever written there.
    if (ec != std::errc::no_such_file_or_directory)
      result.error = dir.string() + ": cannot list: " + ec.message();
    return result;
  }
  // Collected first: removing entries while the directory is read may skip some.
  std::vector<fs::path> leftovers;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (!is_leftover(it->path().filename().string())) continue;
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && !it->is_symlink(type_ec)) leftovers.push_back(it->path());
  }
  if (ec && result.error.empty()) result.error = dir.string() + ": cannot list: " + ec.message();
  for (const fs::path& p : leftovers) {
    // unlink never removes a directory, should one take the name in between.
    if (::unlink(p.c_str()) == 0) {
      ++result.removed;
    } else if (errno != ENOENT) {
      ++result.failed;
      if (result.error.empty()) result.error = Fault(p, "cannot remove", errno);
    }
  }
  return result;
}

}  // namespace

Files::CleanResult Files::RemoveLeftoverTemporaries(const fs::path& path) {
  if (path.filename().empty()) return {};
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string prefix = TemporaryPrefix(path);
  return RemoveMatching(dir, [&](const std::string& name) { return IsTemporaryName(name, prefix); });
}

Files::CleanResult Files::RemoveLeftoverTemporariesIn(const fs::path& dir) {
  return RemoveMatching(dir, [](const std::string& name) {
    const std::size_t tmp = name.rfind(".tmp-");
    // "." + at least one character of the file's name before ".tmp-".
    return name.size() > 1 && name[0] == '.' && tmp != std::string::npos && tmp >= 2 &&
           IsTemporaryName(name, std::string_view(name).substr(0, tmp + 5));
  });
}

std::optional<std::string> Files::ReadAll(const fs::path& path) const {
  // O_NONBLOCK: a pipe or device in the file's place must not make the open
  // wait; a regular file ignores the flag, and anything else is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    out.emplace();
    out->reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof(buffer));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) out.reset();
      if (n <= 0) break;
      out->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return out;
}

std::optional<fs::path> Files::MoveAside(const fs::path& path, std::string_view tag) {
  if (tag.empty() || tag.find('/') != std::string_view::npos || path.filename().empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
  const std::string prefix = path.filename().string() + "." + std::string(tag) + "-";
  for (std::uint64_t n = 1;; ++n) {
    fs::path target = path;
    target.replace_filename(prefix + std::to_string(n));
    // RENAME_NOREPLACE makes "is it free" and the rename one step, so a file
    // that appears in between is never replaced.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
    // The file system cannot rename without replacing: check first, then rename.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (std::rename(path.c_str(), target.c_str()) == 0) return target;
    return std::nullopt;
  }
}

}  // namespace engine
