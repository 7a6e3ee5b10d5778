// fuzz_bundle: a bundle as downloaded (engine/bundle/): Bundle::Open on the
// bytes with an entry limit of 1 MiB, then for each entry (the first 32) the
// read and the readers of what bundles hold: a template, an audio clip and a
// sprite atlas by the entry's name. Invariants: an archive opens only when
// every entry declares at most the limit; a read gives exactly the declared
// bytes or nothing (so nothing larger than the limit is ever allocated: run
// with -rss_limit_mb, as scripts/fuzz does); whatever opened reads the same
// when opened again from its own bytes.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include "engine/bundle/Bundle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/BundleAsset.h"
#include "engine/core/Log.h"
#include "engine/draw/SpriteAtlas.h"
#include "engine/resource/Template.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::uint64_t kLimit = std::uint64_t{1} << 20;
constexpr std::size_t kEntries = 32;

// The entry's name without its extension: what the game asks a bundle for.
std::string Stem(const std::string& entry) {
  const std::size_t dot = entry.rfind('.');
  const std::size_t slash = entry.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return entry;
  return entry.substr(0, dot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  fuzz_support::Quiet(log);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::unique_ptr<engine::Bundle> bundle = engine::Bundle::Open(bytes, "fuzz.unity3d", &error, kLimit);
  if (!bundle) {
    FUZZ_CHECK_MSG(!error.empty(), "a refused bundle names its fault");
    return 0;
  }
  std::size_t n = 0;
  for (const std::string& entry : bundle->EntryNames()) {
    if (++n > kEntries) break;
    FUZZ_CHECK(bundle->Contains(entry));
    std::string why;
    const std::optional<std::string> text = bundle->Read(entry, &why);
    if (text) {
      FUZZ_CHECK_MSG(text->size() <= kLimit, "a read stays within the limit");
      // Read twice, the same bytes.
      FUZZ_CHECK(bundle->Read(entry) == text);
    } else {
      FUZZ_CHECK_MSG(!why.empty(), "a failed read names its fault");
    }
    const std::string stem = Stem(entry);
    engine::TemplateRef tree = engine::LoadBundleTemplate(*bundle, stem, log);
    if (tree) FUZZ_CHECK(tree->tree.is_object());
    engine::LoadBundleClip(*bundle, stem, log);
    engine::SpriteAtlas::FromBundle(*bundle, stem, log);
  }
  // The archive opens again from its own bytes, with the same entries.
  const std::unique_ptr<engine::Bundle> again = engine::Bundle::Open(bytes, "again", &error, kLimit);
  FUZZ_CHECK_MSG(again != nullptr, error);
  FUZZ_CHECK(again->EntryNames() == bundle->EntryNames());
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
