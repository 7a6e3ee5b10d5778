#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

// The chunk structure of a RIFF WAVE sound file, read into objects and
// written back: the sampler chunk ("smpl", loop points) field by field and
// every other chunk as raw bytes. All integers are 32-bit little-endian;
// chunk ids are four ASCII characters. A chunk of odd length is followed by
// one pad byte, which is read and written but not counted in its length.
namespace game::WaveFile {

// Reads little-endian values from bytes. A read past the end fails and
// leaves the reader where it was.
class ByteReader {
 public:
  // base_offset: where these bytes start in the file, for error messages.
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t base_offset = 0)
      : bytes_(bytes), base_(base_offset) {}

  bool ReadUInt32(std::uint32_t& out);
  bool ReadId(std::string& out);
  bool ReadBytes(std::size_t n, std::vector<std::uint8_t>& out);
  // The next n bytes as a view into the same buffer, without a copy.
  bool ReadView(std::size_t n, std::span<const std::uint8_t>& out);
  bool Skip(std::size_t n);
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  // Offset of the next byte in the file.
  std::size_t FileOffset() const { return base_ + pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t base_ = 0;
  std::size_t pos_ = 0;
};

// Appends little-endian values to a byte buffer.
class ByteWriter {
 public:
  void WriteUInt32(std::uint32_t v);
  void WriteId(std::string_view id);  // four characters, space-padded or cut to four
  void WriteBytes(std::span<const std::uint8_t> bytes);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class IWaveFileChunk {
 public:
  virtual ~IWaveFileChunk() = default;
  virtual std::string Id() const = 0;
  // Bytes after the chunk's eight-byte header, without a pad byte.
  virtual std::uint32_t PayloadSize() const = 0;
  virtual void Write(ByteWriter& writer) const = 0;
};

class WaveFileChunkReader;

// The file's outer chunk: the form type "WAVE" and the chunks in file order.
class RiffChunk : public IWaveFileChunk {
 public:
  RiffChunk() = default;
  // Skips the form type, then reads chunks while payload bytes remain; stops
  // at the reader's first error, keeping the chunks read before it.
  RiffChunk(std::span<const std::uint8_t> payload, std::size_t payload_offset, WaveFileChunkReader& reader);

  std::string Id() const override { return "RIFF"; }
  // 4 + for every chunk its payload, its header (8) and its pad byte.
  std::uint32_t PayloadSize() const override;
  void Write(ByteWriter& writer) const override;

  std::vector<std::unique_ptr<IWaveFileChunk>> Chunks;
};

// The sampler chunk with its loops. Sampler-specific bytes after the loops
// are not kept; SamplerData is written back as read.
class SamplerChunk : public IWaveFileChunk {
 public:
  struct SampleLoop {
    static constexpr std::uint32_t Size = 24;
    std::uint32_t LoopIdentifier = 0;
    std::uint32_t LoopType = 0;
    std::uint32_t LoopStart = 0;
    std::uint32_t LoopEnd = 0;
    std::uint32_t LoopFraction = 0;
    std::uint32_t LoopPlayCount = 0;
  };

  SamplerChunk() = default;
  // Logs "sampler chunk" with the payload's length and each loop's index; a
  // payload too short for its nine fields or its loops is an error of the reader.
  SamplerChunk(std::span<const std::uint8_t> payload, std::size_t payload_offset,
               WaveFileChunkReader& reader);

  std::string Id() const override { return "smpl"; }
  // 36 + 24 per loop.
  std::uint32_t PayloadSize() const override;
  void Write(ByteWriter& writer) const override;

  std::uint32_t Manufacturer = 0;
  std::uint32_t Product = 0;
  std::uint32_t SamplePeriod = 0;
  std::uint32_t MIDIRootNote = 0;
  std::uint32_t MIDIPitchFraction = 0;
  std::uint32_t SMPTEFormat = 0;
  std::uint32_t SMPTEOffset = 0;
  std::uint32_t SamplerData = 0;
  std::vector<SampleLoop> SampleLoops;
};

// Any other chunk, as raw bytes.
class UnknownChunk : public IWaveFileChunk {
 public:
  UnknownChunk(std::string id, std::vector<std::uint8_t> payload)
      : Payload(std::move(payload)), id_(std::move(id)) {}

  std::string Id() const override { return id_; }
  std::uint32_t PayloadSize() const override { return static_cast<std::uint32_t>(Payload.size()); }
  void Write(ByteWriter& writer) const override;

  std::vector<std::uint8_t> Payload;

 private:
  std::string id_;
};

// Reads chunks: the id, the length, the payload, the pad byte of an odd
// length. Payloads are read as views into the one buffer given to ReadFile;
// only the raw bytes of an UnknownChunk are copied, once, so reading costs at
// most the file's size again however deep the chunks nest.
// A chunk whose length runs past the end of its container, a header cut
// short, or a RIFF chunk nested deeper than kMaxDepth is an error for the
// whole file: Read returns null, Error tells which chunk and where (byte
// offset in the file), the error is logged with the file's name, and the
// reader reads nothing further.
class WaveFileChunkReader {
 public:
  // RIFF chunks inside one another, the outer one counted: a sound file has
  // one; anything deeper than this is not a sound file and is refused before
  // it can exhaust the stack.
  static constexpr int kMaxDepth = 16;

  explicit WaveFileChunkReader(engine::Log& log) : log_(log) {}

  std::unique_ptr<IWaveFileChunk> Read(ByteReader& reader);
  // Reads a whole file: its one outer chunk. Null with Error() on failure.
  // file_name names the file in the logged error.
  std::unique_ptr<IWaveFileChunk> ReadFile(std::span<const std::uint8_t> bytes,
                                           std::string_view file_name = {});

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Keeps the first error and logs it; later ones are consequences.
  void Fail(std::string error);
  engine::Log& log() { return log_; }

 private:
  engine::Log& log_;
  std::string error_;
  std::string file_name_;
  int depth_ = 0;  // RIFF chunks being read around the current one
};

}  // namespace game::WaveFile
