#include "engine/reflect/TypeRegistry.h"
#include "game/frame/FrameTypesParts.h"
#include "game/frame/ads/VYRAds.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/frame/bundles/VYRAssetBundleManager.h"

namespace game {

void RegisterFrameBundleAndAdTypes(engine::TypeRegistry& types) {
  types.Add<AssetBundleLoader>("AssetBundleLoader");
  types.Add<AssetBundleDownloader>("AssetBundleDownloader");
  types.Add<AssetBundleDownloadView>("AssetBundleDownloadView");
  types.Add<VYRAssetBundleManager>("VYRAssetBundleManager");
  types.Add<VYRAds>("VYRAds");
}

}  // namespace game
