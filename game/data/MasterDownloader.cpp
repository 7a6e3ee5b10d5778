#include "game/data/MasterDownloader.h"

#include <memory>
#include <optional>

#include "engine/codec/JsonRecordList.h"
#include "engine/core/LogText.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/ResourcePath.h"
#include "game/data/LocalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"

namespace game {

void MasterDownloader::DLMasterList(OnError errorCallback) {
  // A new run of the flow: nothing of an earlier run counts.
  if (list_routine_ != 0) StopRoutine(list_routine_);
  list_transfer_.Cancel();
  is_download_list_ = false;
  is_download_complete_ = false;
  list_routine_ = StartRoutine(CoDLMasterList(std::move(errorCallback)));
}

void MasterDownloader::DLMaster() {
  if (table_routine_ != 0) StopRoutine(table_routine_);
  table_transfer_.Cancel();
  is_download_complete_ = false;
  table_routine_ = StartRoutine(CoDLMaster());
}

void MasterDownloader::ForceDownloadOK() {
  is_download_list_ = true;
  MasterAccess(world()).DefaultMasterLoad("list");
}

engine::Routine MasterDownloader::CoFetch(std::string name, std::string& out, engine::HttpHandle& transfer) {
  auto cell = std::make_shared<std::optional<std::string>>();
  transfer = MasterAccess(world()).GetJsonString(name, cell);
  auto arrived = [&cell] { return cell->has_value(); };
  co_await engine::Until(arrived);
  out = std::move(**cell);
}

engine::Routine MasterDownloader::CoDLMasterList(OnError errorCallback) {
  std::string text;
  const std::string list_name = "list";
  co_await CoFetch(list_name, text, list_transfer_);
  auto fail = [&](const std::string& why) {
    if (!why.empty()) world().log().Error("master version list: " + why + "; tables left as they were");
    if (errorCallback) errorCallback();
  };
  if (text.empty()) {
    fail("");
    co_return;
  }
  const std::optional<std::string> plain = MasterAccess(world()).DecryptMaster(text);
  if (!plain) {
    fail("the downloaded text does not decipher");
    co_return;
  }
  std::string error;
  auto rows = engine::json::ReadRecordList<VersionList>(
      *plain, error, [](std::size_t, const std::string&) {}, engine::json::BadRow::FailWhole);
  if (!rows) {
    fail(error);
    co_return;
  }
  need_list_ = std::move(*rows);
  is_download_list_ = true;
}

engine::Routine MasterDownloader::CoDLMaster() {
  co_await engine::NextFrame();
  LocalData local(world());
  MasterAccess access(world());
  MasterTables& tables = world().State<MasterTables>();
  // A copy: the list may not change under the loop, whatever a caller does.
  const std::vector<VersionList> entries = need_list_;
  for (const VersionList& entry : entries) {
    const std::string& name = entry.mstName;
    if (!engine::IsSafeName(name)) {
      world().log().Error("master table name refused: \"" + engine::LogOutside(name) + "\"; skipped");
      continue;
    }
    std::string text;
    co_await CoFetch(name, text, table_transfer_);
    if (text.empty()) {
      world().log().Error("master table " + name + ": download failed; table left as it was");
      continue;
    }
    const std::optional<std::string> plain = access.DecryptMaster(text);
    if (!plain) {
      world().log().Error("master table " + name +
                          ": the downloaded text does not decipher; table left as it was");
      continue;
    }
    // A name that is no table is cached and changes nothing; a known table
    // that does not read whole is logged by its load and stays.
    if (tables.Find(name) != nullptr && !access.SetMaster(name, *plain, MstLoadMode::Strict)) continue;
    local.Save(LocalDataStructure{entry.version, text}, name);
    world().log().Info("mst:" + name);
  }
  is_download_complete_ = true;
}

void MasterDownloader::Describe(engine::TypeBuilder<MasterDownloader>& t) {}

}  // namespace game
