#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/frame/sound/WaveFile.h"

using namespace game::WaveFile;

namespace {

std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(TEST_FIXTURE_DIR) / "wave" / name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// `depth` chunks inside one another around one "data" chunk of two bytes:
// the outermost a "RIFF", the others of id `inner_id`, each header followed
// by the form type "WAVE" (12 bytes a level).
std::vector<std::uint8_t> Nested(std::size_t depth, const char* inner_id) {
  std::vector<std::uint8_t> bytes;
  const std::size_t total = depth * 12 + 10;
  bytes.reserve(total);
  auto put32 = [&](std::size_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (std::size_t level = 0; level < depth; ++level) {
    const char* id = level == 0 ? "RIFF" : inner_id;
    bytes.insert(bytes.end(), id, id + 4);
    put32(total - level * 12 - 8);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E'});
  }
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a', 2, 0, 0, 0, 7, 9});
  return bytes;
}

std::vector<std::uint8_t> Bytes(const IWaveFileChunk& chunk) {
  ByteWriter w;
  chunk.Write(w);
  return w.Bytes();
}

class WaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { log.AddSink(&sink); }
  void TearDown() override { log.RemoveSink(&sink); }
  engine::Log log;
  engine::MemoryLogSink sink;
};

TEST_F(WaveFileTest, FileWithOneLoopReadsIntoThreeChunksAndRoundTripsByteForByte) {
  const auto bytes = Fixture("one_loop.wav");
  ASSERT_FALSE(bytes.empty());
  log.SetEcho(false);
  WaveFileChunkReader reader(log);
  auto chunk = reader.ReadFile(bytes);
  ASSERT_TRUE(chunk) << reader.Error();
  auto* riff = dynamic_cast<RiffChunk*>(chunk.get());
  ASSERT_NE(riff, nullptr);
  ASSERT_EQ(riff->Chunks.size(), 3u);
  EXPECT_NE(dynamic_cast<UnknownChunk*>(riff->Chunks[0].get()), nullptr);
  EXPECT_EQ(riff->Chunks[0]->Id(), "fmt ");
  auto* sampler = dynamic_cast<SamplerChunk*>(riff->Chunks[1].get());
  ASSERT_NE(sampler, nullptr);
  EXPECT_EQ(riff->Chunks[2]->Id(), "data");
  EXPECT_EQ(riff->Chunks[2]->PayloadSize(), 400u);

  EXPECT_EQ(sampler->Manufacturer, 0x01000041u);
  EXPECT_EQ(sampler->SamplePeriod, 125000u);
  EXPECT_EQ(sampler->MIDIRootNote, 60u);
  ASSERT_EQ(sampler->SampleLoops.size(), 1u);
  EXPECT_EQ(sampler->SampleLoops[0].LoopIdentifier, 1u);
  EXPECT_EQ(sampler->SampleLoops[0].LoopStart, 40u);
  EXPECT_EQ(sampler->SampleLoops[0].LoopEnd, 360u);
  EXPECT_EQ(sampler->PayloadSize(), 60u);
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Info, "sampler chunk 60"));
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Info, "sample loop 0"));

  EXPECT_EQ(riff->PayloadSize() + 8, bytes.size());
  EXPECT_EQ(Bytes(*riff), bytes);
}

TEST_F(WaveFileTest, SamplerPayloadGrowsBy24PerLoop) {
  SamplerChunk sampler;
  EXPECT_EQ(sampler.PayloadSize(), 36u);
  sampler.SampleLoops.resize(2);
  EXPECT_EQ(sampler.PayloadSize(), 84u);
  sampler.SampleLoops[1].LoopEnd = 99;
  sampler.SamplerData = 7;
  const auto bytes = Bytes(sampler);
  ASSERT_EQ(bytes.size(), 8u + 84u);
  log.SetEcho(false);
  WaveFileChunkReader reader(log);
  auto back = reader.ReadFile(bytes);
  auto* read = dynamic_cast<SamplerChunk*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->SampleLoops.size(), 2u);
  EXPECT_EQ(read->SampleLoops[1].LoopEnd, 99u);
  EXPECT_EQ(read->SamplerData, 7u) << "written back as read";
}

TEST_F(WaveFileTest, ChunkRunningPastItsContainerIsAnErrorForTheWholeFile) {
  log.SetEcho(false);
  WaveFileChunkReader reader(log);
  EXPECT_EQ(reader.ReadFile(Fixture("overrun.wav")), nullptr);
  EXPECT_TRUE(reader.Failed());
  EXPECT_NE(reader.Error().find("chunk 'data' at byte 36 declares 4000 bytes but only 400 remain"),
            std::string::npos)
      << reader.Error();
  std::vector<std::uint8_t> more = Fixture("one_loop.wav");
  ByteReader next(more);
  EXPECT_EQ(reader.Read(next), nullptr) << "nothing further is read after an error";
}

TEST_F(WaveFileTest, CutShortHeadersAndSamplersAreErrors) {
  log.SetEcho(false);
  const std::vector<std::uint8_t> header_cut = {'R', 'I', 'F', 'F', 4, 0};
  // A sampler that claims three loops but holds none.
  std::vector<std::uint8_t> sampler = {'s', 'm', 'p', 'l', 36, 0, 0, 0};
  for (int i = 0; i < 36; ++i) sampler.push_back(i == 28 ? 3 : 0);
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {{header_cut, "cut short"},
               {sampler, "declares 3 loops"},
               {{'R', 'I', 'F', 'F', 2, 0, 0, 0, 'W', 'A'}, "no form type"}};
  for (const auto& c : cases) {
    WaveFileChunkReader reader(log);
    EXPECT_EQ(reader.ReadFile(c.bytes), nullptr) << c.message;
    EXPECT_NE(reader.Error().find(c.message), std::string::npos) << reader.Error();
  }
}

TEST_F(WaveFileTest, OddLengthChunkKeepsItsPadByteAndRoundTrips) {
  const auto bytes = Fixture("odd_chunk.wav");
  log.SetEcho(false);
  WaveFileChunkReader reader(log);
  auto chunk = reader.ReadFile(bytes);
  ASSERT_TRUE(chunk) << reader.Error();
  auto* riff = dynamic_cast<RiffChunk*>(chunk.get());
  ASSERT_EQ(riff->Chunks.size(), 3u);
  EXPECT_EQ(riff->Chunks[1]->Id(), "LIST");
  EXPECT_EQ(riff->Chunks[1]->PayloadSize() % 2, 1u);
  EXPECT_EQ(riff->Chunks[2]->Id(), "data") << "the pad byte is not taken for the next chunk";
  EXPECT_EQ(Bytes(*riff), bytes);
}

TEST_F(WaveFileTest, NestingIsBoundedAndADeeperFileIsRefusedWithItsPlace) {
  log.SetEcho(false);
  const struct {
    std::size_t depth;
    const char* inner;
    bool reads;
  } cases[] = {
      {1, "RIFF", true},
      {WaveFileChunkReader::kMaxDepth, "RIFF", true},
      {WaveFileChunkReader::kMaxDepth + 1, "RIFF", false},
      {20000, "RIFF", false},   // 240 KB
      {100000, "RIFF", false},  // 1.2 MB
      {100000, "LIST", true},   // one raw chunk inside the RIFF: not read into
  };
  for (const auto& c : cases) {
    sink.Clear();
    const auto bytes = Nested(c.depth, c.inner);
    WaveFileChunkReader reader(log);
    auto chunk = reader.ReadFile(bytes, "deep.wav");
    const std::string label = std::to_string(c.depth) + " x " + c.inner;
    if (c.reads) {
      ASSERT_TRUE(chunk) << label << ": " << reader.Error();
      EXPECT_EQ(Bytes(*chunk), bytes) << label << ": written back byte for byte";
      EXPECT_EQ(sink.Errors(), 0) << label;
      continue;
    }
    EXPECT_EQ(chunk, nullptr) << label;
    // The first RIFF past the bound starts after kMaxDepth headers of 12 bytes.
    const std::string place = "RIFF chunk at byte " + std::to_string(WaveFileChunkReader::kMaxDepth * 12) +
                              " nests deeper than " + std::to_string(WaveFileChunkReader::kMaxDepth);
    EXPECT_NE(reader.Error().find(place), std::string::npos) << label << ": " << reader.Error();
    EXPECT_EQ(sink.Errors(), 1) << label;
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "deep.wav: " + place)) << label;
  }
}

TEST_F(WaveFileTest, ErrorsAreLoggedOnceWithTheFileName) {
  log.SetEcho(false);
  WaveFileChunkReader reader(log);
  EXPECT_EQ(reader.ReadFile(Fixture("overrun.wav"), "overrun.wav"), nullptr);
  EXPECT_EQ(sink.Errors(), 1);
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "overrun.wav: chunk 'data' at byte 36 declares 4000"));
}

}  // namespace
