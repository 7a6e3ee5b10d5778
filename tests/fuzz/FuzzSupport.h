#pragma once
// What the fuzz targets share: the input as text, a failed invariant as a
// crash that libFuzzer keeps, a temporary directory per process and a quiet
// World on it. Built only into the fuzz targets (tests/fuzz/fuzz.cmake).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fuzz_support {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The log goes to stderr only when FUZZ_LOG is set (to look at one input);
// a fuzz run would otherwise spend its time printing.
inline bool LogWanted() { return std::getenv("FUZZ_LOG") != nullptr; }

inline void Quiet(engine::Log& log) { log.SetEcho(LogWanted()); }

// A broken invariant: says which and stops, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* file, int line, const char* check, std::string_view detail) {
  std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)%s%.*s\n", check, file, line,
               detail.empty() ? "" : ": ", static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz_support

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz_support::Fail(__FILE__, __LINE__, #cond, {}))
#define FUZZ_CHECK_MSG(cond, detail) \
  ((cond) ? (void)0 : ::fuzz_support::Fail(__FILE__, __LINE__, #cond, (detail)))

namespace fuzz_support {

// A directory of this process under the system's temporary directory, made
// on first use and removed when the process ends normally (a crash leaves it
// for a look). Two targets running at once never share one.
class ProcessDir {
 public:
  ProcessDir() {
    path_ = std::filesystem::temp_directory_path() / ("touchgame-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~ProcessDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ProcessDir(const ProcessDir&) = delete;
  ProcessDir& operator=(const ProcessDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // An empty directory under this one, emptied first when it exists.
  std::filesystem::path Fresh(std::string_view name) const {
    const auto dir = path_ / std::string(name);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
  }

 private:
  std::filesystem::path path_;
};

// The harness's one directory per process: libFuzzer calls the target
// function again and again, so the directory outlives a call.
inline const ProcessDir& Dir() {
  static const ProcessDir dir;
  return dir;
}

// A World with a manual wall clock, its persistent and cache directories
// under `dir`, on the resource tree `resource_dir` (the fuzz build's own
// tree when empty), the log quiet.
inline std::unique_ptr<engine::World> MakeWorld(const std::filesystem::path& dir,
                                                std::filesystem::path resource_dir = {}) {
  engine::WorldConfig config;
#ifdef FUZZ_RESOURCE_DIR
  config.resource_dir = resource_dir.empty() ? std::filesystem::path(FUZZ_RESOURCE_DIR) : resource_dir;
#else
  config.resource_dir = resource_dir.empty() ? dir / "res" : resource_dir;
#endif
  config.persistent_dir = dir / "data";
  config.cache_dir = dir / "cache";
  config.seed = 1;
  config.manual_wall_clock = true;
  config.echo_log = LogWanted();
  return std::make_unique<engine::World>(config);
}

}  // namespace fuzz_support
