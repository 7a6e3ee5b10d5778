#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "game/data/MstDataManagerBase.h"

namespace engine {
class World;
}

namespace game {

class MasterTables;

// The master cipher and the loading of the built-in master tables.
//
// A master cipher text is the Base64 text of AES-256-CBC (PKCS7) cipher bytes;
// the key is the SHA-256 digest of the key pass phrase, the initialisation
// vector the first 16 bytes of the SHA-256 digest of the vector pass phrase.
// Both phrases are settings ("master.key_phrase", "master.iv_phrase"), read
// when the MasterAccess is made.
class MasterAccess {
 public:
  static constexpr std::string_view kKeyPhraseSetting = "master.key_phrase";
  static constexpr std::string_view kIvPhraseSetting = "master.iv_phrase";
  static constexpr std::string_view kResourceDir = "MasterData/";

  explicit MasterAccess(engine::World& world);

  std::string EncryptMaster(std::string_view plain_text) const;
  // The plain text, or nullopt when the text is not Base64 or does not decipher.
  std::optional<std::string> DecryptMaster(std::string_view cipher_text) const;

  // Loads the built-in copy of one table: deciphers "MasterData/<name>" and
  // hands its JSON to the table of that name. Returns the resource text as
  // stored (still enciphered), or the empty text when there is no resource.
  // A text that does not decipher or parse is logged with the table's name
  // and leaves that table as it was.
  std::string DefaultMasterLoad(std::string_view data_name);

  // Hands a table's JSON text to its table; "list" and unknown names do
  // nothing. In Strict mode a text with a row that does not read fails whole
  // and leaves the table as it was (MstLoadMode).
  bool SetMaster(std::string_view master_name, std::string_view json_text,
                 MstLoadMode mode = MstLoadMode::BuiltIn);

  // Sends the download of one table (or "list") from the master data
  // address and, once it has ended, puts the body into *jsonText: the text,
  // or the empty text for a failed request (logged). The caller clears the
  // cell beforehand and keeps the handle; dropping it cancels the download.
  // A name failing the safe-name rule is logged and answered empty at once.
  // Time-outs: "net.download_connect_timeout" (5 s) to connect and
  // "net.download_timeout" (30 s) in all.
  [[nodiscard]] engine::HttpHandle GetJsonString(std::string_view fileName,
                                                 std::shared_ptr<std::optional<std::string>> jsonText);

  // The start-up load: the version list "list" first, then every table it
  // names from its last row to its first. Returns the names in load order.
  // Takes the reading begun by ReadBuiltInTablesAhead when there is one.
  std::vector<std::string> LoadBuiltInTables();

  // Begins reading the built-in tables on another thread, for the next
  // LoadBuiltInTables of this World to take: the tables and the log then come
  // out as from a LoadBuiltInTables alone, only sooner. Nothing changes
  // before that load; a reading made with other pass phrases than the
  // loading access's is dropped and the tables read again.
  void ReadBuiltInTablesAhead();

 private:
  struct BuiltInRead;
  class BuiltInAhead;
  // The reading of every built-in table, apart from the tables and the log
  // (what LoadBuiltInTables takes); it may run on another thread.
  BuiltInRead ReadBuiltInTables() const;

  // The plain text of the built-in copy of a table, with the text as stored
  // in *stored (left empty when there is none); nullopt when there is none
  // or it does not decipher (logged).
  std::optional<std::string> ReadBuiltIn(std::string_view data_name, std::string& stored) const;

  engine::World& world_;
  MasterTables& tables_;
  std::string key_;  // 32 bytes
  std::string iv_;   // 16 bytes
};

}  // namespace game
