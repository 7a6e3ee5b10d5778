#include "tools/content_builder/BundlePacker.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace content_builder {

namespace {

// The kinds the display-object factory loads through bundles (its other
// kinds are built-in only); BattleTalk's controller is built-in, the
// objects its talk shows are not.
constexpr const char* kBundleKinds[] = {
    "AreaIcon",
    "BattleMap",
    "TsukaimaBattleChara",
    "TsukaimaChara",
    "BattleEnemy",
    "BattleShadow",
    "Bullet",
    "BattleParticle",
    "SkillTimeline",
    "SkillBG",
    "SkillCutin",
    "BattleCard",
    "ItemIcon",
    "TsukaimaBattleThumbnail",
    "TsukaimaIcon",
    "TsukaimaBanner",
    "WorldBG",
    "QuestBanner",
    "WorldBanner",
    "MonsterIcon",
    "EventTalk",
    "BattleTalk",
};
constexpr const char* kBuiltInOnly[] = {"Prefabs/BattleTalk/BattleTalkController.json"};

bool IsBundleKind(const std::string& kind) {
  return std::find(std::begin(kBundleKinds), std::end(kBundleKinds), kind) != std::end(kBundleKinds);
}

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

std::string BundleName(const std::string& folder, const std::string& stem, const std::string& suffix) {
  std::string name = folder + "/" + stem;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + suffix;
}

std::optional<Placement> PlaceFile(const std::string& source, const std::string& suffix, bool bundle_only,
                                   bool offline_copies) {
  const std::vector<std::string> seg = Segments(source);
  Placement p;
  p.source = source;
  if (seg.size() == 3 && seg[0] == "Prefabs") {
    const std::string stem = fs::path(seg[2]).stem().string();
    const bool bundled = IsBundleKind(seg[1]) && std::find(std::begin(kBuiltInOnly), std::end(kBuiltInOnly),
                                                           source) == std::end(kBuiltInOnly);
    p.built_in = !bundle_only;
    p.offline_copy = bundled && !bundle_only && offline_copies;
    if (bundled) p.bundle = BundleName("Prefabs/" + seg[1], stem, suffix);
    return p;
  }
  if (seg.size() == 2 && (seg[0] == "Sounds" || seg[0] == "SpriteAtlas")) {
    p.built_in = !bundle_only;
    p.bundle =
        BundleName(seg[0] == "Sounds" ? "sound" : "spriteatlas", fs::path(seg[1]).stem().string(), suffix);
    return p;
  }
  return std::nullopt;
}

std::string AssetListJson(const std::vector<PackedBundle>& bundles) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& b : bundles)
    list.push_back({{"path", "/" + b.name}, {"version", b.version}, {"size", b.size}});
  return list.dump(1);
}

}  // namespace content_builder
