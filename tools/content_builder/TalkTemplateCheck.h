#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace content_builder {

// Checks the templates the talk scripts name, on the plain sources: every
// RecordChara, SetBG and DispPrefab row of MstEventTalk (kind EventTalk) and
// every RecordChara and DispPrefab row of MstBattleTalk (kind BattleTalk)
// names, by a safe name, a template that exists under Prefabs/ + the kind's
// directory (a built-in load), or there or under AssetBundleResources/Prefabs/
// (a load through the bundles, which the built-in tree stands in for). A
// story row of a Tutorial group (playTiming 1) must load built-in: the
// tutorial plays before any bundle has been downloaded. One line per problem,
// naming the table, the row and what is wrong.
std::vector<std::string> CheckTalkTemplates(const std::filesystem::path& content);

}  // namespace content_builder
