#include "app/ViewModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {

namespace {
// The module beside the running executable.
std::filesystem::path ModulePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path(".") : exe.parent_path()) / "libtouchgame_view.so";
}
}  // namespace

std::unique_ptr<ViewSession> OpenView(engine::World& world, const ViewRequest& request, std::string* error) {
  const std::filesystem::path path = ModulePath();
  // Kept loaded for the rest of the run: the session's code lives in it.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    *error =
        "the view module " + path.string() + " cannot be loaded (" + (why ? why : "unknown reason") + ")";
    return nullptr;
  }
  auto entry = reinterpret_cast<ViewEntry>(dlsym(module, kViewEntry));
  if (entry == nullptr) {
    *error = "the view module " + path.string() + " has no entry " + kViewEntry;
    return nullptr;
  }
  return std::unique_ptr<ViewSession>(entry(world, request));
}

}  // namespace app
