#include "game/data/MasterAccess.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/JsonRecordList.h"
#include "engine/core/LogText.h"
#include "engine/core/SettingLimits.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterTables.h"
#include "game/data/VersionList.h"
#include "game/net/URLAccess.h"
#include "game/net/VYRWebRequest.h"

namespace game {

namespace {

// The threads, the calling one included, that decipher and read the built-in
// tables at start-up.
constexpr std::size_t kReadingThreads = 4;

// The first `size` bytes of the SHA-256 digest of a setting's text.
std::string DigestOfSetting(engine::World& world, std::string_view setting, std::size_t size) {
  const auto digest = engine::codec::Sha256(world.settings().GetString(setting));
  return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

}  // namespace

MasterAccess::MasterAccess(engine::World& world)
    : world_(world),
      tables_(world.State<MasterTables>()),
      key_(DigestOfSetting(world, kKeyPhraseSetting, 32)),
      iv_(DigestOfSetting(world, kIvPhraseSetting, 16)) {}

std::string MasterAccess::EncryptMaster(std::string_view plain_text) const {
  auto cipher = engine::codec::AesCbcEncrypt(key_, iv_, plain_text);
  return cipher ? engine::codec::Base64Encode(*cipher) : std::string();
}

std::optional<std::string> MasterAccess::DecryptMaster(std::string_view cipher_text) const {
  auto bytes = engine::codec::Base64Decode(cipher_text);
  if (!bytes) return std::nullopt;
  return engine::codec::AesCbcDecrypt(key_, iv_, *bytes);
}

bool MasterAccess::SetMaster(std::string_view master_name, std::string_view json_text, MstLoadMode mode) {
  return tables_.SetMaster(master_name, json_text, mode);
}

std::optional<std::string> MasterAccess::ReadBuiltIn(std::string_view data_name, std::string& stored) const {
  if (!engine::IsSafeName(data_name)) {
    world_.log().Error("master table name refused: \"" + std::string(data_name) + "\"");
    return std::nullopt;
  }
  auto text = world_.resources().LoadText(std::string(kResourceDir) + std::string(data_name));
  if (!text) return std::nullopt;
  stored = std::move(*text);
  auto plain = DecryptMaster(stored);
  if (!plain)
    world_.log().Error("master table " + std::string(data_name) +
                       ": built-in text does not decipher; table left as it was");
  return plain;
}

std::string MasterAccess::DefaultMasterLoad(std::string_view data_name) {
  std::string stored;
  if (auto plain = ReadBuiltIn(data_name, stored)) SetMaster(data_name, *plain);
  return stored;
}

engine::HttpHandle MasterAccess::GetJsonString(std::string_view fileName,
                                               std::shared_ptr<std::optional<std::string>> jsonText) {
  if (!engine::IsSafeName(fileName)) {
    world_.log().Error("Master DL Error. table name refused: \"" + engine::LogOutside(fileName) + "\"");
    *jsonText = std::string();
    return {};
  }
  engine::HttpRequest request;
  request.method = engine::HttpRequest::Method::Get;
  request.url = URLAccess::MasterURL(world_) + std::string(fileName) + ".json";
  request.headers = {{"Content-Type", "application/json"},
                     {"Accepted", "application/json"},
                     {"Cache-Control", "no-cache"},
                     {"X-Rorazidev", world_.settings().GetString("app_version")}};
  request.connect_timeout = engine::TimeoutSetting(world_, "net.download_connect_timeout", 5);
  request.total_timeout = engine::TimeoutSetting(world_, "net.download_timeout", 30);
  request.max_body_bytes = URLAccess::MaxAnswerBytes(world_);
  engine::World& world = world_;
  const std::string name(fileName);
  return VYRWebRequest::Request(world_, request, [&world, name, jsonText](const engine::HttpResponse& r) {
    if (r.outcome != engine::HttpOutcome::Answered || r.status >= 400) {
      world.log().Error("master " + name + ": " +
                        (r.outcome == engine::HttpOutcome::Answered
                             ? "HTTP status " + std::to_string(r.status)
                             : engine::LogOutside(r.error)));
      *jsonText = std::string();
      world.log().Error("Master DL Error. RequestError");
      world.log().Error("Master DL Error. NetworkError");
    } else if (r.status == 200) {
      *jsonText = r.body;
    } else {
      world.log().Error("Master DL Error. ResponseCode Error(" + std::to_string(r.status) + ")");
      *jsonText = std::string();
    }
  });
}

// Everything reading the built-in tables makes before anything is logged
// or any table changes: the names in load order, and the lines to log and
// the readings to take in the order a load of one table at a time meets
// them.
struct MasterAccess::BuiltInRead {
  struct Step {
    std::optional<MstLogLine> line;  // a line to log, or
    MstTableBase* table = nullptr;   // a table to take reading
    std::unique_ptr<MstTableBase::Reading> reading;
  };
  std::vector<std::string> order;
  std::vector<Step> steps;
  void Log(std::string line) {
    steps.push_back({MstLogLine{engine::LogLevel::Error, std::move(line)}, nullptr, nullptr});
  }
};

// The built-in tables read on another thread while the start-up goes on
// (ReadBuiltInTablesAhead), with the key and vector it read them with.
class MasterAccess::BuiltInAhead {
 public:
  std::string key;
  std::string iv;
  std::future<BuiltInRead> read;  // its destruction waits for an untaken reading
};

MasterAccess::BuiltInRead MasterAccess::ReadBuiltInTables() const {
  BuiltInRead read;
  // The list is no table of its own: it is only read here, deciphered once.
  read.order.emplace_back("list");
  auto list_text = world_.resources().LoadText(std::string(kResourceDir) + "list");
  if (!list_text) {
    read.Log("master version list \"list\" is missing from the built-in resources");
    return read;
  }
  const std::optional<std::string> plain = DecryptMaster(*list_text);
  if (!plain) read.Log("master table list: built-in text does not decipher; table left as it was");
  if (list_text->empty()) {
    read.Log("master version list \"list\" is missing from the built-in resources");
    return read;
  }
  if (!plain) {
    read.Log("master version list \"list\" does not decipher");
    return read;
  }
  std::string error;
  auto rows =
      engine::json::ReadRecordList<VersionList>(*plain, error, [&](std::size_t i, const std::string& why) {
        read.Log("master version list: row " + std::to_string(i) + " skipped: " + why);
      });
  if (!rows) {
    read.Log("master version list: " + error);
    return read;
  }
  // The files are read in load order; their deciphering and reading, the
  // bulk of the start-up, run side by side.
  struct Job {
    std::string name;
    bool refused = false;
    bool found = false;  // a built-in copy is there
    std::string stored;  // the text as stored
    MstTableBase* table = nullptr;
    std::optional<std::string> plain;
    std::unique_ptr<MstTableBase::Reading> reading;
  };
  std::vector<Job> jobs(rows->size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Job& job = jobs[i];
    job.name = (*rows)[rows->size() - 1 - i].mstName;
    read.order.push_back(job.name);
    job.refused = !engine::IsSafeName(job.name);
    if (job.refused) continue;
    if (auto text = world_.resources().LoadText(std::string(kResourceDir) + job.name)) {
      job.found = true;
      job.stored = std::move(*text);
    }
    job.table = tables_.Find(job.name);
  }
  // The largest texts first, so the last to finish are short.
  std::vector<Job*> by_size;
  for (Job& job : jobs)
    if (job.found) by_size.push_back(&job);
  std::stable_sort(by_size.begin(), by_size.end(),
                   [](const Job* a, const Job* b) { return a->stored.size() > b->stored.size(); });
  std::atomic<std::size_t> next{0};
  auto work = [this, &by_size, &next] {
    for (std::size_t i; (i = next.fetch_add(1)) < by_size.size();) {
      Job& job = *by_size[i];
      job.plain = DecryptMaster(job.stored);
      if (job.plain && job.table != nullptr) job.reading = job.table->Read(*job.plain, MstLoadMode::BuiltIn);
    }
  };
  {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({cores - 1, kReadingThreads - 1, by_size.size() / 2});
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
  }
  for (Job& job : jobs) {
    if (job.refused) {
      read.Log("master table name refused: \"" + job.name + "\"");
    } else if (job.found && !job.plain) {
      read.Log("master table " + job.name + ": built-in text does not decipher; table left as it was");
    } else if (job.reading) {
      read.steps.push_back({std::nullopt, job.table, std::move(job.reading)});
    }
  }
  return read;
}

void MasterAccess::ReadBuiltInTablesAhead() {
  auto& ahead = world_.State<BuiltInAhead>();
  ahead.key = key_;
  ahead.iv = iv_;
  // A copy of this access reads: it holds the World and its tables by
  // reference, which outlive the reading (the World waits for it).
  ahead.read = std::async(std::launch::async, [access = *this] { return access.ReadBuiltInTables(); });
}

std::vector<std::string> MasterAccess::LoadBuiltInTables() {
  BuiltInRead read;
  bool taken = false;
  if (world_.HasState<BuiltInAhead>()) {
    auto& ahead = world_.State<BuiltInAhead>();
    if (ahead.read.valid()) {
      BuiltInRead early = ahead.read.get();
      // A reading with other phrases than this access's is not this access's reading.
      if (ahead.key == key_ && ahead.iv == iv_) {
        read = std::move(early);
        taken = true;
      }
    }
  }
  if (!taken) read = ReadBuiltInTables();
  // Each table takes its reading in load order, logging what its load met as
  // a load of its own would have, so the tables and the log are as after one
  // load at a time.
  for (BuiltInRead::Step& step : read.steps) {
    if (step.line)
      world_.log().Write(step.line->level, step.line->line);
    else
      step.table->Take(std::move(step.reading), world_.log());
  }
  return std::move(read.order);
}

}  // namespace game
