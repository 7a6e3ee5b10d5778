#include "engine/resource/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/resource/AssetCache.h"
#include "engine/resource/ResourcePath.h"

namespace engine {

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

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TemplateRef Resources::LoadTemplate(std::string_view path) {
  auto it = cache_.find(std::string(path));
  if (it != cache_.end()) return it->second;
  auto text = LoadText(path);
  if (!text) {
    log_.Warning("template not found: " + std::string(path));
    return nullptr;
  }
  auto tree = nlohmann::json::parse(*text, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) {
    log_.Error("template " + std::string(path) + ": not a JSON object tree");
    return nullptr;
  }
  auto t = std::make_shared<Template>(Template{std::string(path), std::move(tree)});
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
