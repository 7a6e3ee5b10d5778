// fuzz_settings: the settings reading (engine/core/Settings.h) over settings
// that hold the game's own (the fuzz build's resource tree's settings.json).
// The first byte's low bit picks the entry point, the rest is its text:
//   0 LoadFile of a file of this process holding the text;
//   1 ApplyOverride of the text as "key=value".
// LoadFile takes exactly the texts whose outside-JSON parse is an object;
// then every member reads back as in the text and every other setting is as
// it was. A refusal names its fault and changes nothing. An override is
// refused only without "=", with an empty key or with a value nested too
// deep; a taken one stores the value as JSON when it parses, else as text.
// Every getter answers for every key the text held.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include "engine/core/Settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonRead.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The settings every input starts from: the game's, and one key of each kind.
const nlohmann::json& Base() {
  static const nlohmann::json base = [] {
    nlohmann::json j = nlohmann::json::object();
#ifdef FUZZ_RESOURCE_DIR
    std::string error;
    if (auto text = engine::ReadTextFile(fs::path(FUZZ_RESOURCE_DIR) / "settings.json", &error))
      if (auto parsed = engine::ParseOutsideJson(*text, &error); parsed && parsed->is_object()) j = *parsed;
#endif
    j["fuzz.string"] = "kept";
    j["fuzz.int"] = 7;
    j["fuzz.real"] = 0.5;
    j["fuzz.bool"] = true;
    j["fuzz.object"] = {{"a", 1}};
    return j;
  }();
  return base;
}

void CheckUnchangedExcept(const engine::Settings& settings, const nlohmann::json* replaced) {
  for (const auto& [key, value] : Base().items()) {
    if (replaced != nullptr && replaced->contains(key)) continue;
    const nlohmann::json* now = settings.Find(key);
    FUZZ_CHECK_MSG(now != nullptr && *now == value, "a setting the text did not name changed: " + key);
  }
}

void AskEveryGetter(const engine::Settings& settings, const std::string& key) {
  (void)settings.GetString(key, "d");
  (void)settings.GetInt(key, 1);
  (void)settings.GetDouble(key, 1.5);
  (void)settings.GetBool(key, true);
  FUZZ_CHECK(settings.Has(key));
}

void FuzzLoadFile(engine::Settings& settings, std::string_view text) {
  const fs::path file = fuzz_support::Dir().path() / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good());
  }
  std::string error;
  const bool loaded = settings.LoadFile(file, &error);
  std::string parse_error;
  const std::optional<nlohmann::json> parsed = engine::ParseOutsideJson(text, &parse_error);
  const bool is_object = parsed && parsed->is_object();
  FUZZ_CHECK_MSG(loaded == is_object, loaded ? "took a text that is no JSON object" : error);
  if (!loaded) {
    FUZZ_CHECK_MSG(!error.empty(), "a refused file names its fault");
    CheckUnchangedExcept(settings, nullptr);
    return;
  }
  for (const auto& [key, value] : parsed->items()) {
    const nlohmann::json* now = settings.Find(key);
    FUZZ_CHECK_MSG(now != nullptr && *now == value, "a member does not read back: " + key);
    AskEveryGetter(settings, key);
  }
  CheckUnchangedExcept(settings, &*parsed);
}

void FuzzOverride(engine::Settings& settings, std::string_view line) {
  std::string error;
  const bool taken = settings.ApplyOverride(line, &error);
  const std::size_t eq = line.find('=');
  const bool shaped = eq != std::string_view::npos && eq > 0;
  if (!taken) {
    FUZZ_CHECK_MSG(!error.empty(), "a refused override names its fault");
    FUZZ_CHECK_MSG(!shaped || engine::FindExcessJsonDepth(line.substr(eq + 1)).has_value(),
                   "a key=value override was refused: " + error);
    CheckUnchangedExcept(settings, nullptr);
    return;
  }
  FUZZ_CHECK_MSG(shaped, "an override without key= was taken");
  const std::string key(line.substr(0, eq));
  const std::string_view value_text = line.substr(eq + 1);
  nlohmann::json expected = nlohmann::json::parse(value_text, nullptr, /*allow_exceptions=*/false);
  if (expected.is_discarded()) expected = std::string(value_text);
  const nlohmann::json* now = settings.Find(key);
  FUZZ_CHECK_MSG(now != nullptr && *now == expected, "the override's value does not read back");
  AskEveryGetter(settings, key);
  const nlohmann::json replaced = {{key, nullptr}};
  CheckUnchangedExcept(settings, &replaced);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Settings settings;
  FUZZ_CHECK(settings.Merge(Base()));
  const std::string_view text = fuzz_support::AsText(data + 1, size - 1);
  if ((data[0] & 1) == 0)
    FuzzLoadFile(settings, text);
  else
    FuzzOverride(settings, text);
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
