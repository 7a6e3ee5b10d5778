#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

// Copies of pictures made ready for a renderer that blits on the processor:
// scaled to the pixel size they are drawn at, flipped, nine-sliced and tinted
// by their colour, in the alpha format of the frame they are drawn onto, so a
// frame copies each 1:1 without scaling or colour modulation (SDL's software
// blitters are several times slower scaled or modulated, and far slower
// flipped). An opaque copy is drawn without blending. Pictures drawn as
// triangles (a turned card on the HUD) get copies of those triangles, filled
// once by a software renderer of the copies' own.
//
// A copy is made when first asked for, so a picture looks the same from its
// first paint on; but a source of which kMaxNewCopiesOfASource copies were
// made within kKeepPaints paints (a sprite whose size or colour changes every
// paint: a fade, a growing slash) gets no more until that window has passed,
// and the caller draws it scaled and tinted meanwhile. Copies unused for
// kKeepPaints paints are dropped; at most kMaxEntries copies and kMaxPixels
// pixels are kept, beyond which the caller draws as before until room is
// made. Once the copies a scene needs are made, a paint allocates nothing.
class ScaledLooks {
 public:
  static constexpr std::size_t kMaxEntries = 2048;
  static constexpr std::size_t kMaxPixels = std::size_t{6} << 20;  // 24 MB of 32-bit pixels
  static constexpr int kMaxSide = 2048;
  static constexpr std::int64_t kKeepPaints = 120;
  static constexpr int kMaxNewCopiesOfASource = 24;

  struct Request {
    SDL_Surface* source = nullptr;  // the picture, 32-bit with alpha
    int width = 0;                  // pixels drawn
    int height = 0;
    SDL_Color color{255, 255, 255, 255};
    bool flip_x = false;
    bool flip_y = false;
    // Nine-slice corners in the source's pixels and in the drawn pixels (0: stretched whole).
    int border_x = 0;
    int border_y = 0;
    int drawn_border_x = 0;
    int drawn_border_y = 0;
  };

  ScaledLooks(SDL_Renderer* renderer, Uint32 target_format);
  ~ScaledLooks();
  ScaledLooks(const ScaledLooks&) = delete;
  ScaledLooks& operator=(const ScaledLooks&) = delete;

  // A ready copy: its texture is drawn 1:1 at `offset` from the request's
  // top left corner (a copy is cropped to its pixels that show); a copy with
  // nothing that shows has no texture and is not drawn at all. A large copy
  // is drawn in pieces: what is wholly transparent is left out, what is
  // wholly opaque is copied unblended, the rest blended (a map's frame, a
  // window's border around a clear middle).
  struct Piece {
    SDL_Rect rect;  // in the copy's pixels
    bool blend;
  };
  struct Ready {
    SDL_Texture* texture = nullptr;
    SDL_Point offset{0, 0};
    SDL_Point size{0, 0};
    std::vector<Piece> pieces;  // empty: the whole copy at once, in the texture's blend mode
  };
  // Copies of at least this many pixels are cut into pieces of cells of
  // kPieceCell pixels a side; at most kMaxPieces pieces (else drawn whole).
  static constexpr int kPiecesFrom = 128 * 128;
  static constexpr int kPieceCell = 16;
  static constexpr std::size_t kMaxPieces = 48;

  // A picture drawn as triangles (turned, sheared): the vertices in the
  // frame's pixels, all of one colour, at most kMaxShapeVertices of them.
  static constexpr int kMaxShapeVertices = 16;
  static constexpr int kMaxShapeIndices = 54;
  struct Shape {
    SDL_Surface* source = nullptr;
    const SDL_Vertex* vertices = nullptr;
    int count = 0;
    const int* indices = nullptr;
    int index_count = 0;
  };
  // The ready copy of the triangles as the renderer fills them, drawn 1:1
  // at `offset` from *origin (set to the whole pixel at the vertices' top
  // left); null while none is made (the caller draws the triangles). The
  // copy is made for the vertices' places within their pixels, so it covers
  // the very pixels the triangles would.
  const Ready* FindShape(const Shape& shape, SDL_Point* origin);

  // Each paint begins here: it counts the paints and drops unused copies.
  void BeginPaint();
  // The ready copy for the request; null while none is made (the caller
  // draws the source itself).
  const Ready* Find(const Request& request);
  // Drops every copy of a source (before the source is freed).
  void Forget(const SDL_Surface* source);

  // The alpha format copies are made in for a frame of this format.
  static Uint32 CopyFormatFor(Uint32 target_format);

  std::size_t ReadyCount() const { return entries_.size() + shapes_.size(); }
  std::size_t PixelCount() const { return pixels_; }
  std::int64_t MadeCount() const { return made_; }
  // The copies made that are drawn in pieces.
  std::int64_t PiecedCount() const { return pieced_; }

 private:
  struct Key {
    const SDL_Surface* source;
    std::int32_t width, height;
    std::uint32_t color;  // r g b a, a byte each
    std::uint32_t flags;  // the flips
    std::int32_t border_x, border_y, drawn_border_x, drawn_border_y;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // A shape's vertices from its origin, their texture places and colour.
  struct ShapeKey {
    const SDL_Surface* source;
    std::uint32_t color;
    std::int32_t count, index_count;
    float xyuv[kMaxShapeVertices * 4];
    std::uint8_t indices[kMaxShapeIndices];
    bool operator==(const ShapeKey& o) const;
  };
  struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const;
  };
  struct Entry {
    Ready ready;
    std::int64_t last_paint = 0;
  };
  // The copies made of one source since a paint.
  struct Churn {
    std::int64_t since = 0;
    int made = 0;
  };

  Ready Make(const Request& request);
  Ready MakeShape(const ShapeKey& key, SDL_Surface* source, int width, int height);
  // Crops a made copy to what shows and makes its texture; frees `out`.
  Ready Finish(SDL_Surface* out);
  // Whether a new copy of this source and size may be made now.
  bool MayMake(const SDL_Surface* source, std::size_t pixels);
  void Made(const SDL_Surface* source, const Ready& ready);
  void Drop(Entry& entry);
  void DropUnused();

  SDL_Renderer* renderer_;
  Uint32 format_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_map<ShapeKey, Entry, ShapeKeyHash> shapes_;
  ShapeKey shape_key_{};  // reused look-up key
  std::unordered_map<const SDL_Surface*, Churn> churn_;
  std::size_t pixels_ = 0;
  std::int64_t paint_ = 0;
  std::int64_t made_ = 0;
  std::int64_t pieced_ = 0;
};

}  // namespace engine
