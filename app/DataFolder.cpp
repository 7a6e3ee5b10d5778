#include "app/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace app {

namespace {

bool Fail(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return false;
}

}  // namespace

bool PrepareWritableFolder(const std::filesystem::path& folder, std::string* reason) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(reason, folder.string() + " cannot be created: " + ec.message());
  if (!fs::is_directory(folder, ec)) return Fail(reason, folder.string() + " is not a folder");
  // A name of this process's own, so two runs over one folder never meet.
  const fs::path probe = folder / (".write-check-" + std::to_string(getpid()));
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (f == nullptr) return Fail(reason, folder.string() + " cannot be written: " + std::strerror(errno));
  const bool written = std::fputs("ok\n", f) >= 0;
  const bool closed = std::fclose(f) == 0;
  const int saved_errno = errno;
  fs::remove(probe, ec);
  if (!written || !closed)
    return Fail(reason, folder.string() + " cannot be written: " + std::strerror(saved_errno));
  return true;
}

}  // namespace app
