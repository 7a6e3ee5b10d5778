#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/VersionList.h"

namespace game {

// Fetches the version list "list" and then every table it names, one table
// at a time, and replaces each loaded table whole. Lives with its scene; the
// scene polls the flags once per frame. No version is compared: every named
// table is fetched at every run.
//
// A list that cannot be fetched, deciphered or read (a row that does not
// read fails it whole, logged with the row) runs the error callback and
// leaves every table as it was. A table that cannot be fetched, deciphered
// or read stays as it was, is not cached, and the routine goes on with the
// next entry; IsDownloadComplete is always set at the end. A name failing
// the safe-name rule is logged and skipped: it reaches no address or path.
//
// Each run reports on itself alone: DLMasterList clears both flags (and ends
// a list fetch still under way), DLMaster clears IsDownloadComplete (and ends
// a table run still under way), so a scene that starts its flow again waits
// for the list and the tables again. The list and the tables have a transfer
// each: starting one never cancels the other.
class MasterDownloader : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MasterDownloader>& t);
  using OnError = std::function<void()>;

  void DLMasterList(OnError errorCallback = {});
  // Marks the list handled without a download (after the caller's notice);
  // NeedList keeps what it held.
  void ForceDownloadOK();
  void DLMaster();

  const std::vector<VersionList>& NeedList() const { return need_list_; }
  bool IsDownloadList() const { return is_download_list_; }
  bool IsDownloadComplete() const { return is_download_complete_; }
  bool IsNeedDownload() const { return !need_list_.empty(); }

 private:
  engine::Routine CoDLMasterList(OnError errorCallback);
  engine::Routine CoDLMaster();
  // Fetches one name through transfer; the text, empty when the download failed.
  engine::Routine CoFetch(std::string name, std::string& out, engine::HttpHandle& transfer);

  std::vector<VersionList> need_list_;
  bool is_download_list_ = false;
  bool is_download_complete_ = false;
  engine::HttpHandle list_transfer_;   // the version list's download under way
  engine::HttpHandle table_transfer_;  // the current table's download under way
  engine::RoutineId list_routine_ = 0;
  engine::RoutineId table_routine_ = 0;
};

}  // namespace game
