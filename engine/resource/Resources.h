#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// An object tree in JSON, loaded from the resources and instantiated by the
// World (engine/resource/Template.h defines it).
struct Template;
using TemplateRef = std::shared_ptr<const Template>;

// The resource root: a directory of built-in resources found by relative path.
// A path may name a file directly or without its extension (".json", ".txt").
class Resources {
 public:
  Resources(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(log) {}

  const std::filesystem::path& Root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  // The regular file of a resource path, or nullopt (refused paths are logged).
  std::optional<std::filesystem::path> Locate(std::string_view path) const;
  bool Exists(std::string_view path) const { return Locate(path).has_value(); }
  // Synchronous text (or bytes) of a resource; nullopt when it cannot be had,
  // with *error (when given) set to the reason: "not found", "is a
  // directory" (a directory and no file by that name), "path refused",
  // "cannot be opened: <cause>", "cannot be read: <cause>".
  std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr) const;

  // A template by path, loaded now and cached; null when missing (a warning)
  // or not a valid template: a directory, text that ParseOutsideJson
  // (engine/core/JsonRead.h) refuses, a top level that is not an object
  // (errors naming the path and the fault).
  TemplateRef LoadTemplate(std::string_view path);
  // The same, delivered on a later frame, always: with null when missing.
  void LoadTemplateAsync(std::string_view path, std::function<void(TemplateRef)> done);
  bool IsCached(std::string_view path) const { return cache_.count(std::string(path)) != 0; }
  // Drops cached templates nobody else holds.
  int ReleaseUnused();

  // Called by the World at the start of each frame: completes the loads
  // requested before this frame.
  void CompletePending(std::int64_t frame);
  std::int64_t CurrentFrame() const { return frame_; }
  void SetCurrentFrame(std::int64_t frame) { frame_ = frame; }

 private:
  std::filesystem::path root_;
  Log& log_;
  std::unordered_map<std::string, TemplateRef> cache_;
  struct Pending {
    std::string path;
    std::function<void(TemplateRef)> done;
    std::int64_t requested_frame;
  };
  std::vector<Pending> pending_;
  std::int64_t frame_ = 0;
};

}  // namespace engine
