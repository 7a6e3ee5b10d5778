#include "game/frame/sound/WaveFile.h"

#include "engine/core/Log.h"

namespace game::WaveFile {

// ---- Bytes -----------------------------------------------------------------------

bool ByteReader::ReadUInt32(std::uint32_t& out) {
  if (Remaining() < 4) return false;
  const std::uint8_t* p = bytes_.data() + pos_;
  out = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  pos_ += 4;
  return true;
}

bool ByteReader::ReadId(std::string& out) {
  if (Remaining() < 4) return false;
  out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), 4);
  pos_ += 4;
  return true;
}

bool ByteReader::ReadBytes(std::size_t n, std::vector<std::uint8_t>& out) {
  if (Remaining() < n) return false;
  out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
             bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return true;
}

bool ByteReader::ReadView(std::size_t n, std::span<const std::uint8_t>& out) {
  if (Remaining() < n) return false;
  out = bytes_.subspan(pos_, n);
  pos_ += n;
  return true;
}

bool ByteReader::Skip(std::size_t n) {
  if (Remaining() < n) return false;
  pos_ += n;
  return true;
}

void ByteWriter::WriteUInt32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteId(std::string_view id) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes_.push_back(static_cast<std::uint8_t>(i < id.size() ? id[i] : ' '));
}

void ByteWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

namespace {

std::uint32_t Padded(std::uint32_t size) { return size + (size & 1u); }

}  // namespace

// ---- Reader ----------------------------------------------------------------------

void WaveFileChunkReader::Fail(std::string error) {
  if (!error_.empty()) return;
  error_ = std::move(error);
  log_.Error("WaveFile", (file_name_.empty() ? std::string("wave file") : file_name_) + ": " + error_);
}

std::unique_ptr<IWaveFileChunk> WaveFileChunkReader::Read(ByteReader& reader) {
  if (Failed()) return nullptr;
  const std::size_t at = reader.FileOffset();
  std::string id;
  std::uint32_t length = 0;
  if (!reader.ReadId(id) || !reader.ReadUInt32(length)) {
    Fail("chunk header at byte " + std::to_string(at) + " is cut short");
    return nullptr;
  }
  const std::size_t payload_offset = reader.FileOffset();
  std::span<const std::uint8_t> payload;
  if (!reader.ReadView(length, payload)) {
    Fail("chunk '" + id + "' at byte " + std::to_string(at) + " declares " + std::to_string(length) +
         " bytes but only " + std::to_string(reader.Remaining()) + " remain");
    return nullptr;
  }
  // The pad byte of an odd length; a file that ends right before it is accepted.
  if ((length & 1u) != 0 && reader.Remaining() > 0) reader.Skip(1);

  std::unique_ptr<IWaveFileChunk> chunk;
  if (id == "RIFF") {
    if (depth_ >= kMaxDepth) {
      Fail("RIFF chunk at byte " + std::to_string(at) + " nests deeper than " + std::to_string(kMaxDepth) +
           " chunks");
      return nullptr;
    }
    ++depth_;
    chunk = std::make_unique<RiffChunk>(payload, payload_offset, *this);
    --depth_;
  } else if (id == "smpl") {
    chunk = std::make_unique<SamplerChunk>(payload, payload_offset, *this);
  } else {
    chunk = std::make_unique<UnknownChunk>(id, std::vector<std::uint8_t>(payload.begin(), payload.end()));
  }
  if (Failed()) return nullptr;
  return chunk;
}

std::unique_ptr<IWaveFileChunk> WaveFileChunkReader::ReadFile(std::span<const std::uint8_t> bytes,
                                                              std::string_view file_name) {
  file_name_ = file_name;
  ByteReader reader(bytes);
  return Read(reader);
}

// ---- RIFF ------------------------------------------------------------------------

RiffChunk::RiffChunk(std::span<const std::uint8_t> payload, std::size_t payload_offset,
                     WaveFileChunkReader& reader) {
  ByteReader in(payload, payload_offset);
  if (!in.Skip(4)) {
    reader.Fail("RIFF chunk at byte " + std::to_string(payload_offset - 8) + " has no form type");
    return;
  }
  while (in.Remaining() > 0 && !reader.Failed()) {
    auto chunk = reader.Read(in);
    if (!chunk) break;
    Chunks.push_back(std::move(chunk));
  }
}

std::uint32_t RiffChunk::PayloadSize() const {
  std::uint32_t size = 4;
  for (const auto& c : Chunks) size += Padded(c->PayloadSize()) + 8;
  return size;
}

void RiffChunk::Write(ByteWriter& writer) const {
  writer.WriteId("RIFF");
  writer.WriteUInt32(PayloadSize());
  writer.WriteId("WAVE");
  for (const auto& c : Chunks) c->Write(writer);
}

// ---- Sampler ---------------------------------------------------------------------

SamplerChunk::SamplerChunk(std::span<const std::uint8_t> payload, std::size_t payload_offset,
                           WaveFileChunkReader& reader) {
  reader.log().Info("sampler chunk " + std::to_string(payload.size()));
  ByteReader in(payload, payload_offset);
  std::uint32_t loop_count = 0;
  std::uint32_t* fields[] = {&Manufacturer, &Product,     &SamplePeriod, &MIDIRootNote, &MIDIPitchFraction,
                             &SMPTEFormat,  &SMPTEOffset, &loop_count,   &SamplerData};
  for (std::uint32_t* f : fields) {
    if (!in.ReadUInt32(*f)) {
      reader.Fail("sampler chunk at byte " + std::to_string(payload_offset - 8) +
                  " is too short for its fields");
      return;
    }
  }
  if (loop_count > in.Remaining() / SampleLoop::Size) {
    reader.Fail("sampler chunk at byte " + std::to_string(payload_offset - 8) + " declares " +
                std::to_string(loop_count) + " loops but holds " +
                std::to_string(in.Remaining() / SampleLoop::Size));
    return;
  }
  SampleLoops.reserve(loop_count);
  for (std::uint32_t i = 0; i < loop_count; ++i) {
    reader.log().Info("sample loop " + std::to_string(i));
    SampleLoop loop;
    in.ReadUInt32(loop.LoopIdentifier);
    in.ReadUInt32(loop.LoopType);
    in.ReadUInt32(loop.LoopStart);
    in.ReadUInt32(loop.LoopEnd);
    in.ReadUInt32(loop.LoopFraction);
    in.ReadUInt32(loop.LoopPlayCount);
    SampleLoops.push_back(loop);
  }
}

std::uint32_t SamplerChunk::PayloadSize() const {
  return 36 + SampleLoop::Size * static_cast<std::uint32_t>(SampleLoops.size());
}

void SamplerChunk::Write(ByteWriter& writer) const {
  writer.WriteId("smpl");
  writer.WriteUInt32(PayloadSize());
  for (std::uint32_t v : {Manufacturer, Product, SamplePeriod, MIDIRootNote, MIDIPitchFraction, SMPTEFormat,
                          SMPTEOffset, static_cast<std::uint32_t>(SampleLoops.size()), SamplerData})
    writer.WriteUInt32(v);
  for (const SampleLoop& l : SampleLoops)
    for (std::uint32_t v :
         {l.LoopIdentifier, l.LoopType, l.LoopStart, l.LoopEnd, l.LoopFraction, l.LoopPlayCount})
      writer.WriteUInt32(v);
}

// ---- Unknown ---------------------------------------------------------------------

void UnknownChunk::Write(ByteWriter& writer) const {
  writer.WriteId(id_);
  writer.WriteUInt32(PayloadSize());
  writer.WriteBytes(Payload);
  if ((Payload.size() & 1u) != 0) {
    const std::uint8_t pad[1] = {0};
    writer.WriteBytes(pad);
  }
}

}  // namespace game::WaveFile
