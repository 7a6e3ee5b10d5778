// fuzz_wave: the wave file reader (game/frame/sound/WaveFile.h, ReadFile) on
// arbitrary bytes. A read gives a chunk exactly when it records no error
// (and a failed one names its fault). A chunk that was read writes bytes of
// its own declared size (8 + payload + pad); those bytes read back to a chunk
// that writes the very same bytes.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/sound/WaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace wave = game::WaveFile;

std::vector<std::uint8_t> Written(const wave::IWaveFileChunk& chunk) {
  wave::ByteWriter writer;
  chunk.Write(writer);
  return writer.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  fuzz_support::Quiet(log);
  wave::WaveFileChunkReader reader(log);
  const std::unique_ptr<wave::IWaveFileChunk> chunk = reader.ReadFile(std::span(data, size), "fuzz.wav");
  FUZZ_CHECK_MSG((chunk == nullptr) == reader.Failed(), "a chunk is read exactly when nothing failed");
  if (!chunk) {
    FUZZ_CHECK(!reader.Error().empty());
    return 0;
  }

  const std::vector<std::uint8_t> bytes = Written(*chunk);
  const std::size_t payload = chunk->PayloadSize();
  FUZZ_CHECK_MSG(bytes.size() == 8 + payload + payload % 2, "a chunk writes its declared size");

  wave::WaveFileChunkReader again_reader(log);
  const std::unique_ptr<wave::IWaveFileChunk> again = again_reader.ReadFile(bytes, "written.wav");
  FUZZ_CHECK_MSG(again != nullptr, again_reader.Error());
  FUZZ_CHECK_MSG(Written(*again) == bytes, "written bytes read back to the same bytes");
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
