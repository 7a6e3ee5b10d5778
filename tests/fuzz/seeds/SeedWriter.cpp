// fuzz_seed_writer OUT_DIR MASTER_DIR...: writes the seed inputs that no
// content file holds as they are, each into OUT_DIR/<target>/:
//   save_records  each save record's encoding (start values, and a played
//                 game's), and the whole records of a new and of a played game;
//   save_file     the plain records of a new game, a played game and an older
//                 layout (to be enciphered by the target), and a new game's
//                 enciphered file as it is;
//   codec         Base64 texts, zlib streams and cipher texts of a few plain
//                 texts, built-in master cipher texts, plain texts to round-trip;
//   master_table  the tables "<name>.json" of each MASTER_DIR, led by their
//                 table's byte; the first MASTER_DIR must hold every table;
//   api_answer    the loopback server's answers to each request kind (a new
//                 account, its handover, stones, adverts, presents, a
//                 purchase, the asset list of the built server tree, the
//                 maintenance and version-up answers), led by the kind's byte.
// Each file starts with the byte that picks the target's operation (see the
// target). Exit code 0 when every seed was written.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/MessagePack.h"
#include "engine/codec/Zlib.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTableList.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "game/net/ApiRequests.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/game_server/lib/GameServer.h"

namespace {

namespace fs = std::filesystem;

class SeedDir {
 public:
  SeedDir(const fs::path& out, std::string_view target) : dir_(out / std::string(target)) {
    fs::create_directories(dir_);
  }
  // Writes one seed: the leading byte, then the bytes.
  void Put(std::string_view name, unsigned char lead, std::string_view bytes) {
    std::ofstream f(dir_ / ("seed-" + std::string(name)), std::ios::binary | std::ios::trunc);
    f.put(static_cast<char>(lead));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.good()) {
      std::cerr << "fuzz_seed_writer: cannot write " << (dir_ / std::string(name)).string() << "\n";
      ok_ = false;
    }
  }
  bool ok() const { return ok_; }

 private:
  fs::path dir_;
  bool ok_ = true;
};

// A game some way in: every record holds something.
void Play(engine::World& world, game::SaveData& save) {
  using namespace game;
  save.userData.userID = std::string("fuzz-user");
  save.userData.userName = std::string("SUMMONER");
  save.userData.tutorialState = TutorialState::Finished;
  save.summonerData.levelBattleCardHold = 2;
  save.summonerData.levelArrowUsablleTime = 1;
  save.optionData.language = LanguageType::English;
  save.optionData.bgm_volume = 0.25f;
  save.itemData.AddItem(world, 4001, 3);
  save.itemData.AddItem(world, 2001, 12);
  for (const auto& [area, state] : {std::pair{10101, 5}, std::pair{10102, 3}, std::pair{10105, 2}}) {
    QuestAreaData result;
    result.area_id = area;
    result.play_count = 3;
    result.win_count = 2;
    result.clear_state = state;
    result.jewel_max = 40;
    result.exp_max = 120;
    save.questData.AddQuestAreaData(world, result);
  }
  UserTsukaima familiar;
  familiar.mst_id = 200;
  familiar.level = 6;
  familiar.friendly = 12.5f;
  familiar.level_attack = familiar.level_vital = familiar.level_defense = 2;
  EnsureList(save.tsukaimaData.userTsukaimas).push_back(familiar);
  PlayerEquipment loadout;
  loadout.m_TsukaimaMstId = 200;
  loadout.m_MagicMstId = 10021;
  save.playerEquipmentList.AddPlayerEquipment(loadout);
  save.playerEquipmentList.currentTsukaima = 1;
  save.presentReceivedTmpData.AddPresent(11, 2);
  save.shopData.AddPlayTalkGroup(3);
  save.shopData.AddPurchasedProducts(101, 2);
  save.shopData.AddLookedProduct(102);
  save.configData.volumeSE = 0.5f;
  save.battleData.AddDefeatEnemyCount(1001, 14);
  save.battleData.AddDeadEnemy(1002);
  save.eventTalkData.AddPlayedEvent(7);
  save.spEnemyLotData.lotValue = 40;
}

void SaveSeeds(engine::World& world, const fs::path& out, bool& ok) {
  game::SaveData fresh(world);
  fresh.SetFilePath(fuzz_support::Dir().Fresh("seed_new") / game::SaveData::kFileName);
  ok = fresh.InitializeData() && ok;
  game::SaveData played(world);
  played.SetFilePath(fuzz_support::Dir().Fresh("seed_played") / game::SaveData::kFileName);
  played.InitializeData();
  Play(world, played);
  game::SaveData old(world);
  old.SetFilePath(fuzz_support::Dir().Fresh("seed_old") / game::SaveData::kFileName);
  old.InitializeData();
  Play(world, old);
  old.userData.saveDataVersion.reset();

  SeedDir records(out, "save_records");
  std::size_t i = 0;
  engine::ForEachField<game::SaveData>([&](const auto& desc) {
    using R = typename std::decay_t<decltype(desc)>::Type;
    const auto lead = static_cast<unsigned char>(i);
    records.Put(std::string(desc.name) + "-start", lead, engine::msgpack::Encode(R{}));
    records.Put(std::string(desc.name) + "-played", lead, engine::msgpack::Encode(played.*(desc.member)));
    ++i;
  });
  const auto whole = static_cast<unsigned char>(engine::FieldCount<game::SaveData>());
  records.Put("whole-new", whole, fresh.Serialize());
  records.Put("whole-played", whole, played.Serialize());
  records.Put("whole-old", whole, old.Serialize());

  SeedDir file(out, "save_file");
  file.Put("plain-new", 0, fresh.Serialize());
  file.Put("plain-played", 0, played.Serialize());
  file.Put("plain-old", 0, old.Serialize());
  const auto enciphered = world.files().ReadAll(fresh.filepath());
  if (!enciphered) std::cerr << "fuzz_seed_writer: the new game's save did not write\n";
  file.Put("file-new", 1, enciphered.value_or(""));
  ok = ok && enciphered && records.ok() && file.ok();
}

void CodecSeeds(engine::World& world, const fs::path& out, bool& ok) {
  using namespace engine::codec;
  SeedDir codec(out, "codec");
  const std::vector<std::string> plains = {
      "", "a", "ab", "abc", "{\"frame_rate\": 60}", std::string(300, 'z') + "tail"};
  const auto digest = Sha256("seed");
  const std::string key(reinterpret_cast<const char*>(digest.data()), digest.size());
  const std::string iv = key.substr(4, 16);
  for (std::size_t n = 0; n < plains.size(); ++n) {
    const std::string& p = plains[n];
    const std::string tag = std::to_string(n);
    codec.Put("base64-" + tag, 0, Base64Encode(p));
    codec.Put("zlib-" + tag, 1, ZlibCompress(p, static_cast<int>(n) % 10));
    codec.Put("aes128-" + tag, 2,
              key.substr(0, 16) + iv + AesCbcEncrypt(key.substr(0, 16), iv, p).value_or(""));
    codec.Put("aes256-" + tag, 8, key + iv + AesCbcEncrypt(key, iv, p).value_or(""));
    const std::string key_phrase = "seed-key-phrase";
    const std::string iv_phrase = "iv";
    const game::SaveCipher save(key_phrase, iv_phrase);
    codec.Put("save-" + tag, 3,
              std::string(1, static_cast<char>(key_phrase.size())) + key_phrase +
                  std::string(1, static_cast<char>(iv_phrase.size())) + iv_phrase +
                  save.Encrypt(p).value_or(""));
    codec.Put("master-" + tag, 4, game::MasterAccess(world).EncryptMaster(p));
    codec.Put("plain-" + tag, 5, p);
  }
  for (const char* table : {"list", "MstWorld", "MstQuest"}) {
    const auto text = world.resources().LoadText(std::string(game::MasterAccess::kResourceDir) + table);
    if (!text) {
      std::cerr << "fuzz_seed_writer: no built-in master text " << table << "\n";
      ok = false;
      continue;
    }
    codec.Put(std::string("builtin-") + table, 4, *text);
  }
  ok = ok && codec.ok();
}

template <class... R>
void MasterSeeds(game::MstTypeList<R...>, const fs::path& out, const std::vector<fs::path>& dirs, bool& ok) {
  SeedDir seeds(out, "master_table");
  std::size_t i = 0;
  auto one = [&](std::string_view table) {
    const auto lead = static_cast<unsigned char>(i++);
    seeds.Put(std::string(table) + "-empty", lead, "[]");
    for (std::size_t d = 0; d < dirs.size(); ++d) {
      const fs::path file = dirs[d] / (std::string(table) + ".json");
      std::error_code ec;
      if (d > 0 && !fs::exists(file, ec)) continue;
      std::string error;
      const auto text = engine::ReadTextFile(file, &error);
      if (!text) {
        std::cerr << "fuzz_seed_writer: master table " << table << ": " << error << "\n";
        ok = false;
        continue;
      }
      seeds.Put(std::string(table) + "-" + std::to_string(d), lead, *text);
    }
  };
  (one(R::kTable), ...);
  ok = ok && seeds.ok();
}

// A request kind's path and form as the game sends them.
template <class R>
struct Asking : R {
  using R::R;
  std::string Path() const { return std::string(this->API_URL()); }
  engine::HttpFields Form() {
    engine::HttpFields form;
    this->addField(form);
    return form;
  }
};

// The body the server answers to one request kind, with the game's identity
// header; empty when no answer came.
template <class R>
std::string Answer(engine::World& world, const tools::GameServer& server, Asking<R>& ask) {
  engine::HttpRequest request;
  request.method = engine::HttpRequest::Method::Post;
  request.url = server.BaseUrl() + ask.Path();
  request.form = ask.Form();
  request.headers.emplace_back(
      std::string(game::Api::CommunicationBase::kHeaderName),
      game::MasterAccess(world).EncryptMaster(game::Api::CommunicationBase::IdentityText(world)));
  std::optional<engine::HttpResponse> got;
  engine::HttpClient& client = engine::HttpClient::Of(world);
  const engine::HttpHandle handle = client.Send(request, [&](const engine::HttpResponse& r) { got = r; });
  const auto start = std::chrono::steady_clock::now();
  while (!got && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    client.Poll();
    client.Wait(10);
  }
  return got ? got->body : std::string();
}

void AnswerSeeds(engine::World& world, const fs::path& out, bool& ok) {
  namespace Req = game::Api::Request;
  tools::GameServer::Config config;
  config.resource_dir = world.resources().Root();
#ifdef FUZZ_SERVER_TREE_DIR
  if (fs::is_directory(FUZZ_SERVER_TREE_DIR)) config.server_tree = FUZZ_SERVER_TREE_DIR;
#endif
  config.key_phrase = world.settings().GetString("master.key_phrase");
  config.iv_phrase = world.settings().GetString("master.iv_phrase");
  tools::GameServer server(config);
  if (!server.Start(0)) {
    std::cerr << "fuzz_seed_writer: the loopback server did not start\n";
    ok = false;
    return;
  }
  world.settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
  SeedDir seeds(out, "api_answer");
  auto put = [&](const std::string& name, unsigned char lead, const std::string& body) {
    // An error status comes with no body: nothing to seed.
    if (body.empty()) return;
    seeds.Put("answer-" + name, lead, body);
  };
  Asking<Req::Standard::Check> check(world);
  put("check", 0, Answer(world, server, check));
  Asking<Req::Standard::Myaccount> account(world);
  const std::string made = Answer(world, server, account);
  put("myaccount", 1, made);
  // The new account is the player's from here on.
  const nlohmann::json made_json = nlohmann::json::parse(made, nullptr, false);
  const nlohmann::json* response =
      made_json.is_object() && made_json.contains("response") ? &made_json["response"] : nullptr;
  if (response == nullptr || !(*response)["user_id"].is_string() || !(*response)["pass"].is_string()) {
    std::cerr << "fuzz_seed_writer: the new account came without an id and a pass\n";
    ok = false;
    return;
  }
  game::UserData& user = world.State<game::GlobalData>().SaveData.userData;
  user.userID = (*response)["user_id"].get<std::string>();
  user.uuid = (*response)["pass"].get<std::string>();
  Asking<Req::User::Info> info(world);
  put("user-info", 3, Answer(world, server, info));
  Asking<Req::User::Ads> ads(world);
  put("watch-ads", 4, Answer(world, server, ads));
  Asking<Req::Present::PresentList> presents(world);
  put("present-list", 5, Answer(world, server, presents));
  Asking<Req::Present::PresentReceive> receive(world);
  put("present-receive", 6, Answer(world, server, receive));
  Asking<Req::Payment::ShopPurchase> buy(world);
  buy._shop_id = 1;
  buy._buy_count = 1;
  put("shop-buy", 7, Answer(world, server, buy));
  Asking<Req::Asset::Info> assets(world);
  put("asset-info", 8, Answer(world, server, assets));
  Asking<Req::Standard::HandoverAccount> handover(world);
  const nlohmann::json state = server.StateCopy();
  handover._id = std::stoi(*user.userID);
  handover._handover_pass = state["accounts"][*user.userID].value("handover_pass", std::string());
  put("handover", 2, Answer(world, server, handover));
  server.SetMode("maintenance");
  put("maintenance", 0, Answer(world, server, check));
  server.SetMode("version_up");
  put("version-up", 8, Answer(world, server, assets));
  server.Stop();
  ok = ok && seeds.ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fuzz_seed_writer OUT_DIR MASTER_DIR...\n";
    return 2;
  }
  const fs::path out = argv[1];
  const std::vector<fs::path> master_dirs(argv + 2, argv + argc);
  auto world = fuzz_support::MakeWorld(fuzz_support::Dir().path());
  bool ok = game::SetupGameWorld(*world, {});
  game::MasterAccess(*world).LoadBuiltInTables();
  SaveSeeds(*world, out, ok);
  CodecSeeds(*world, out, ok);
  MasterSeeds(game::AllMasterTables{}, out, master_dirs, ok);
  AnswerSeeds(*world, out, ok);
  if (!ok) std::cerr << "fuzz_seed_writer: some seeds were not written (see above)\n";
  return ok ? 0 : 1;
}

#endif  // FUZZ_TARGET_BUILD
