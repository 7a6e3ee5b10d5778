#include "game/frame/bundles/AssetBundleDownloadView.h"

#include "engine/codec/NumberFormat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace game {

void AssetBundleDownloadView::Describe(engine::TypeBuilder<AssetBundleDownloadView>& t) {
  t.Field("gauge", &AssetBundleDownloadView::gauge).Field("progress", &AssetBundleDownloadView::progress);
}

std::string AssetBundleDownloadView::ProgressText(std::int64_t now, std::int64_t max) {
  const double mib = static_cast<double>(max) / 1024.0 / 1024.0;
  const bool kb = mib < 1;
  const double unit = kb ? 1024.0 : 1024.0 * 1024.0;
  const char* pattern = kb ? "{0:0.00}KB" : "{0:0.00}MB";
  return engine::FormatNumber(pattern, static_cast<double>(now) / unit) + " / " +
         engine::FormatNumber(pattern, static_cast<double>(max) / unit);
}

void AssetBundleDownloadView::SetProgress(std::int64_t now, std::int64_t max) {
  if (engine::Image* bar = gauge.Get())
    bar->SetFillAmount(max > 0 ? static_cast<float>(static_cast<double>(now) / static_cast<double>(max))
                               : 1.0f);
  if (engine::Text* text = progress.Get()) text->text = ProgressText(now, max);
}

}  // namespace game
