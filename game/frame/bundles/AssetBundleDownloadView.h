#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The bundle download's progress: a gauge whose fill is the share done and
// a text "now / max", both in KB below 1 MiB of max and in MB from there.
class AssetBundleDownloadView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AssetBundleDownloadView>& t);

  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::Text> progress;

  // Bytes done of bytes in all. A total of 0 has nothing left to do: the
  // gauge is full and the text reads "0.00KB / 0.00KB".
  void SetProgress(std::int64_t now, std::int64_t max);
  // The text SetProgress writes.
  static std::string ProgressText(std::int64_t now, std::int64_t max);
};

}  // namespace game
