#include "engine/resource/Resources.h"

#include "engine/core/JsonRead.h"
#include "engine/resource/AssetCache.h"
#include "engine/resource/ResourcePath.h"

namespace engine {

namespace {

// LoadText's reason for a path that names nothing.
constexpr std::string_view kNotFound = "not found";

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
  auto file = Locate(path);
  if (!file) {
    if (!IsSafeResourcePath(path)) return fail("path refused");
    std::error_code ec;
    const bool is_dir = std::filesystem::is_directory(root_ / std::filesystem::path(std::string(path)), ec);
    return fail(is_dir ? "is a directory" : std::string(kNotFound));
  }
  return ReadTextFile(*file, error);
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
