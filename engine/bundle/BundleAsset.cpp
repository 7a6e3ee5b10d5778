#include "engine/bundle/BundleAsset.h"

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"

namespace engine {

std::optional<std::string> ReadBundleAsset(const Bundle& bundle, std::string_view name, Log& log,
                                           std::string* source,
                                           std::initializer_list<std::string_view> extensions) {
  std::string entry(name);
  bool found = bundle.Contains(entry);
  for (auto ext = extensions.begin(); !found && ext != extensions.end(); ++ext) {
    entry.assign(name).append(*ext);
    found = bundle.Contains(entry);
  }
  if (!found) {
    log.Error("bundle asset '" + bundle.Name() + ":" + std::string(name) + "' is not in the bundle");
    return std::nullopt;
  }
  std::string error;
  std::optional<std::string> text = bundle.Read(entry, &error);
  if (!text) {
    log.Error("bundle asset '" + bundle.Name() + ":" + entry + "': " + error);
    return std::nullopt;
  }
  if (source != nullptr) *source = bundle.Name() + ":" + entry;
  return text;
}

TemplateRef TemplateFromText(std::string_view text, std::string source, Log& log) {
  const std::string where = "template " + source;
  std::optional<nlohmann::json> tree = ParseOutsideJson(text, where, log);
  if (!tree) return nullptr;
  if (!tree->is_object()) {
    log.Error(where + ": not a JSON object tree");
    return nullptr;
  }
  return std::make_shared<Template>(Template{std::move(source), std::move(*tree)});
}

TemplateRef LoadBundleTemplate(const Bundle& bundle, std::string_view name, Log& log) {
  std::string source;
  const std::optional<std::string> text = ReadBundleAsset(bundle, name, log, &source);
  return text ? TemplateFromText(*text, std::move(source), log) : nullptr;
}

AudioClipRef LoadBundleClip(const Bundle& bundle, std::string_view name, Log& log) {
  std::string source;
  const std::optional<std::string> bytes = ReadBundleAsset(bundle, name, log, &source, {".wav", ".json"});
  if (!bytes) return nullptr;
  std::string error;
  std::optional<AudioClip> clip = bytes->compare(0, 4, "RIFF") == 0 ? ParseWaveHeader(*bytes, error)
                                                                    : ParseClipDescription(*bytes, error);
  if (!clip) {
    log.Error("audio clip " + source + ": " + error);
    return nullptr;
  }
  clip->name = std::move(source);
  return std::make_shared<const AudioClip>(std::move(*clip));
}

}  // namespace engine
