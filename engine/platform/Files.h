#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's two directories (lasting data and a cache that may be cleared) and
// the file operations that must not lose data: atomic replacement, binary
// reads, and moving a bad file aside instead of overwriting it. No call throws.
class Files {
 public:
  struct WriteResult {
    bool ok;
    std::string error;
  };

  // The directories are created when a write first needs them.
  Files(std::filesystem::path persistent_dir, std::filesystem::path cache_dir);

  const std::filesystem::path& PersistentDir() const { return persistent_dir_; }
  const std::filesystem::path& CacheDir() const { return cache_dir_; }

  // $XDG_DATA_HOME (or ~/.local/share) and $XDG_CACHE_HOME (or ~/.cache), each
  // with a folder "touchgame". A relative XDG value is ignored.
  static std::filesystem::path DefaultPersistentDir();
  static std::filesystem::path DefaultCacheDir();

  // Replaces the file with exactly these bytes, or leaves the previous file as
  // it was: writes a temporary file "." + name + ".tmp-<pid>-<n>" in the same
  // directory (created if missing), syncs it, renames it over the target and
  // syncs the directory. On failure the temporary is removed and the error
  // names the path and the cause; a process killed before the rename leaves
  // the temporary behind (see RemoveLeftoverTemporaries).
  WriteResult WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

  // The whole content of a regular file; nullopt when it is missing or unreadable.
  std::optional<std::string> ReadAll(const std::filesystem::path& path) const;

  // Renames the file to "<name>.<tag>-<N>" in its own directory with the first
  // N from 1 that is free; never replaces an existing file and never deletes.
  // Returns the new path, or nullopt when the file is missing, the tag is empty
  // or holds a "/", or the rename fails.
  std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view tag);

  struct CleanResult {
    std::size_t removed = 0;
    std::size_t failed = 0;  // matched but could not be removed
    std::string error;       // the first failure, naming the path and the cause
  };

  // Removes what interrupted WriteAtomic calls of this file left behind: the
  // regular files in its directory named exactly "." + file name +
  // ".tmp-<digits>-<digits>" (WriteAtomic's temporaries). Nothing else is
  // touched: not the file itself, another file's temporaries, a directory, a
  // symbolic link or a name that only looks alike. Call it when no other
  // process writes the same file (at start, once the file in place is read).
  CleanResult RemoveLeftoverTemporaries(const std::filesystem::path& path);
  // The same for every file of one directory (not its subdirectories): each
  // regular file named "." + a name + ".tmp-<digits>-<digits>". For a
  // directory whose files only this process writes (a cache, at start).
  CleanResult RemoveLeftoverTemporariesIn(const std::filesystem::path& dir);

  // Test hook: makes WriteAtomic fail after the temporary file is written and
  // synced, just before the rename, as an interrupted save would.
  void SetFailBeforeRenameForTest(bool fail) { fail_before_rename_ = fail; }

 private:
  std::filesystem::path persistent_dir_;
  std::filesystem::path cache_dir_;
  std::uint64_t temp_counter_ = 0;
  bool fail_before_rename_ = false;
};

}  // namespace engine
