/*
 * Turns the state of a world into one byte string and folds such strings into a running digest, so
 * that two runs can be compared by plain equality. StateRecord::Of walks the world in a fixed
 * order and hands each value to a Writer, which appends it to the string being built. The bytes
 * hold no field names or tags, so the order of the writes is itself the format: moving, adding or
 * dropping one can change the digests taken from records.
 */
#include "tests/golden/StateRecord.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/codec/Crypto.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/Material.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/data/GlobalData.h"
#include "tests/support/Bytes.h"

namespace golden {

namespace {

// Appends values in a fixed little-endian layout; text is preceded by its length.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void U64(std::uint64_t v) {
    // Shifting picks the bytes by value, lowest first, so the host's byte order plays no part:
    // 0x0102 gives 02 01 and then six zero bytes.
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void Bool(bool v) { out_.push_back(v ? '\1' : '\0'); }
  // The bit pattern is written, not the value: 0.0f and -0.0f compare equal but differ here in the
  // sign bit.
  void Float(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void Double(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  void Vec(engine::Vec3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
  void Int(int v) { U32(static_cast<std::uint32_t>(v)); }
  // The length keeps neighbouring texts apart: "ab" then "c" starts with 2, "a" then "bc" with 1,
  // though the letters run on alike.
  void Text(std::string_view s) {
    Count(s.size());
    out_.append(s);
  }

 private:
  std::string& out_;
};

// The object and its subtree, depth first. Names with the child counts give
// every path without writing it out.
void WriteObject(Writer& w, const engine::SceneObject& o) {
  w.Text(o.name());
  w.Bool(o.activeSelf());
  w.Bool(o.activeInHierarchy());
  w.Vec(o.LocalPosition());
  w.Vec(o.LocalScale());
  w.Float(o.LocalRotation());
  w.Text(o.tag);
  w.Int(o.layer);
  w.Count(o.components().size());
  for (const auto& c : o.components()) {
    w.Text(c->TypeName());
    w.Bool(c->enabled());
  }
  // Written for a leaf too, as 0. A holding B holding C gives the counts 1, 1, 0; A holding both B
  // and C gives 2, 0, 0.
  w.Count(o.children().size());
  for (const engine::SceneObject* child : o.children()) WriteObject(w, *child);
}

void WriteDrawList(Writer& w, const engine::Drawing& drawing) {
  const auto& list = drawing.DrawList();
  w.I64(drawing.BuiltFrame());
  w.Count(list.size());
  for (const engine::DrawItem& item : list) {
    // Without a renderer an empty path is written, so the later fields keep their place.
    w.Text(item.renderer != nullptr ? item.renderer->object().Path() : std::string());
    w.Text(item.sprite);
    w.Float(item.color.r);
    w.Float(item.color.g);
    w.Float(item.color.b);
    w.Float(item.color.a);
    w.Bool(item.flip_x);
    w.Bool(item.flip_y);
    w.Int(item.sorting_layer);
    w.Int(item.sorting_order);
    w.Vec(item.position);
    w.Vec(item.scale);
    w.Float(item.rotation);
    w.U64(item.sequence);
    // The flag tells a missing material from one with an empty shader name and no floats.
    w.Bool(item.material != nullptr);
    if (item.material != nullptr) {
      w.Text(item.material->shader);
      w.Count(item.material->floats.size());
      for (const engine::MaterialFloat& f : item.material->floats) {
        w.Text(f.name);
        w.Float(f.value);
      }
    }
  }
}

// A file that cannot be opened gives an empty string, so a save not yet written is recorded with
// length 0 instead of stopping the run.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::string StateRecord::Of(engine::World& world, Save save) {
  std::string out;
  Writer w(out);
  const engine::Time& t = world.time();
  w.I64(t.frame_count);
  w.I64(t.fixed_step_count);
  w.Double(t.time);
  w.Double(t.unscaled_time);
  w.Double(t.fixed_time);
  w.Float(t.time_scale);
  w.I64(world.clock().NowMillis());
  // The random source's next output, from a copy: how far the run has drawn.
  engine::Random probe = world.random();
  // Drawing from the world's own source would shift its later draws, and taking a record would
  // then alter the run.
  w.U64(probe.Next());
  w.Text(world.CurrentSceneName());
  w.Bool(world.SceneLoadPending());

  w.Count(world.roots().size());
  for (const engine::SceneObject* root : world.roots()) WriteObject(w, *root);

  // Asked only when present: making the drawing state would add frame work.
  w.Bool(world.HasState<engine::Drawing>());
  if (world.HasState<engine::Drawing>()) WriteDrawList(w, world.State<engine::Drawing>());

  // Without writes nothing here, not even a flag, so compare only records taken with the same
  // choice.
  if (save == Save::With) {
    w.Bool(world.HasState<game::GlobalData>());
    if (world.HasState<game::GlobalData>()) {
      const game::SaveData& data = world.State<game::GlobalData>().SaveData;
      // The save in memory, then the one on disk: a change not yet saved shows in the first alone.
      w.Text(data.Serialize());
      w.Text(FileBytes(data.filepath()));
    }
  }
  return out;
}

// Hashes 64 bytes: the running digest, then the record's own. The running one depends on what came
// before, which makes the order of records count.
void RecordChain::Add(std::string_view record) {
  const auto step = engine::codec::Sha256(record);
  std::string both(reinterpret_cast<const char*>(digest_.data()), digest_.size());
  both.append(reinterpret_cast<const char*>(step.data()), step.size());
  digest_ = engine::codec::Sha256(both);
}

std::string RecordChain::Hex() const {
  return testing_support::Hex(
      std::string_view(reinterpret_cast<const char*>(digest_.data()), digest_.size()));
}

std::string Sha256Hex(std::string_view bytes) {
  const auto digest = engine::codec::Sha256(bytes);
  return testing_support::Hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace golden
