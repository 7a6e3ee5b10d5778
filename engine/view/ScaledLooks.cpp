/*
 * Makes, stores and retires the ready copies that a software-rendered paint draws 1:1. Find and
 * FindShape turn a request into a key and look it up; on a miss MayMake checks the limits, Make or
 * MakeShape fills a surface, Finish crops it and turns it into a texture, and Made books its cost.
 * The two maps share one entry limit, one pixel budget and the count of copies per source.
 * BeginPaint has to run once a paint, because ages are measured in its counter. A returned pointer
 * holds until a sweep in BeginPaint or Forget drops its entry.
 */
#include "engine/view/ScaledLooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Red goes in the top byte, alpha in the lowest: (255, 128, 0, 255) packs to 0xFF8000FF. MakeShape
// unpacks by the same shifts.
std::uint32_t PackColor(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

void MirrorRows(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    std::reverse(row, row + s->w);
  }
}

void MirrorColumns(SDL_Surface* s) {
  auto* pixels = static_cast<Uint8*>(s->pixels);
  const auto bytes = static_cast<std::size_t>(s->w) * 4;
  for (int top = 0, bottom = s->h - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels + top * s->pitch, pixels + top * s->pitch + bytes, pixels + bottom * s->pitch);
}

// The smallest rectangle holding every pixel that shows (alpha above 0),
// and whether every pixel of that rectangle is opaque (a pixel that does not
// show inside it, a hole in a frame, is not); empty when none shows.
SDL_Rect Shown(const SDL_Surface* s, bool* opaque) {
  const Uint32 alpha = s->format->Amask;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  std::size_t solid = 0;  // the pixels of full alpha
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 a = row[x] & alpha;
      if (a == 0) continue;
      if (a == alpha) ++solid;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = y;
    }
  }
  if (x1 < 0) {
    *opaque = false;
    return SDL_Rect{0, 0, 0, 0};
  }
  const SDL_Rect shown{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  // Every opaque pixel lies in the rectangle: it is wholly opaque when they fill it.
  *opaque = solid == static_cast<std::size_t>(shown.w) * static_cast<std::size_t>(shown.h);
  return shown;
}

// How the pixels of a cell show: 0 none, 1 all opaque, 2 otherwise.
int CellClass(const SDL_Surface* s, int x0, int y0, int w, int h) {
  const Uint32 alpha = s->format->Amask;
  bool any = false, all = true;
  for (int y = y0; y < y0 + h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = x0; x < x0 + w; ++x) {
      const Uint32 a = row[x] & alpha;
      any = any || a != 0;
      all = all && a == alpha;
    }
  }
  return all ? 1 : any ? 2 : 0;
}

// The pieces of a large copy: each row of cells cut into runs of a class,
// a run that continues the one above with the same columns and class
// joining it. Empty when there would be too many.
std::vector<ScaledLooks::Piece> Pieces(const SDL_Surface* s) {
  constexpr int kCell = ScaledLooks::kPieceCell;
  std::vector<ScaledLooks::Piece> pieces;
  // Held as indices, because pieces may reallocate as it grows. A piece not continued in a band is
  // missing from next, so it cannot be joined across a gap further down.
  std::vector<std::size_t> open, next;  // the pieces that end at the band above
  for (int y = 0; y < s->h; y += kCell) {
    const int h = std::min(kCell, s->h - y);
    next.clear();
    for (int x = 0; x < s->w;) {
      const int kind = CellClass(s, x, y, std::min(kCell, s->w - x), h);
      int end = x + kCell;
      while (end < s->w && CellClass(s, end, y, std::min(kCell, s->w - end), h) == kind) end += kCell;
      end = std::min(end, s->w);
      if (kind != 0) {
        const SDL_Rect run{x, y, end - x, h};
        const bool blend = kind == 2;
        auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
          const ScaledLooks::Piece& p = pieces[i];
          return p.rect.x == run.x && p.rect.w == run.w && p.blend == blend;
        });
        if (above != open.end()) {
          pieces[*above].rect.h += h;
          next.push_back(*above);
        } else {
          if (pieces.size() >= ScaledLooks::kMaxPieces) return {};
          pieces.push_back({run, blend});
          next.push_back(pieces.size() - 1);
        }
      }
      x = end;
    }
    std::swap(open, next);
  }
  // The unblended ones first: the texture's blend mode then changes once a paint.
  std::stable_partition(pieces.begin(), pieces.end(), [](const ScaledLooks::Piece& p) { return !p.blend; });
  return pieces;
}

// One scaled blit of a part of the source; empty parts are skipped.
void Part(SDL_Surface* source, int sx, int sy, int sw, int sh, SDL_Surface* out, int dx, int dy, int dw,
          int dh) {
  // Nine-slicing gives empty parts when a border is 0, and negative ones when two borders overlap
  // in a small picture; neither may reach the blit.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  SDL_Rect src{sx, sy, sw, sh};
  SDL_Rect dst{dx, dy, dw, dh};
  SDL_BlitScaled(source, &src, out, &dst);
}

}  // namespace

std::size_t ScaledLooks::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>{}(k.source);
  for (const std::uint32_t v :
       {static_cast<std::uint32_t>(k.width), static_cast<std::uint32_t>(k.height), k.color, k.flags,
        static_cast<std::uint32_t>(k.border_x), static_cast<std::uint32_t>(k.border_y),
        static_cast<std::uint32_t>(k.drawn_border_x), static_cast<std::uint32_t>(k.drawn_border_y)})
    h = (h ^ v) * 0x100000001b3ull;
  return h;
}

// Keeps the frame's channel order and adds alpha where it has none, as XBGR8888 gives ABGR8888.
// Each result is a 32-bit format, which the Uint32 row walks above depend on; a format not listed
// gets ARGB8888.
Uint32 ScaledLooks::CopyFormatFor(Uint32 target_format) {
  switch (target_format) {
    case SDL_PIXELFORMAT_XBGR8888:
    case SDL_PIXELFORMAT_ABGR8888:
      return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_RGBA8888:
      return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRX8888:
    case SDL_PIXELFORMAT_BGRA8888:
      return SDL_PIXELFORMAT_BGRA8888;
    default:
      return SDL_PIXELFORMAT_ARGB8888;
  }
}

ScaledLooks::ScaledLooks(SDL_Renderer* renderer, Uint32 target_format)
    : renderer_(renderer), format_(CopyFormatFor(target_format)) {
  entries_.reserve(kMaxEntries);
  shapes_.reserve(kMaxEntries / 4);
}

ScaledLooks::~ScaledLooks() {
  for (auto& [key, entry] : entries_)
    if (entry.ready.texture) SDL_DestroyTexture(entry.ready.texture);
  for (auto& [key, entry] : shapes_)
    if (entry.ready.texture) SDL_DestroyTexture(entry.ready.texture);
}

// The sweep comes every 120 paints, so a copy may outlive its last use by up to twice that: one
// last drawn in paint 120 has age 120 at paint 240, which is kept, and goes at paint 360.
void ScaledLooks::BeginPaint() {
  ++paint_;
  if (paint_ % kKeepPaints == 0) DropUnused();
}

const ScaledLooks::Ready* ScaledLooks::Find(const Request& r) {
  if (r.source == nullptr || r.width <= 0 || r.height <= 0 || r.width > kMaxSide || r.height > kMaxSide)
    return nullptr;
  // The source is known by its address alone, so a change of its pixels goes unnoticed here;
  // Forget has to come first for the new picture to be seen.
  const Key key{r.source,
                r.width,
                r.height,
                PackColor(r.color),
                (r.flip_x ? 1u : 0u) | (r.flip_y ? 2u : 0u),
                r.border_x,
                r.border_y,
                r.drawn_border_x,
                r.drawn_border_y};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.last_paint = paint_;
    return &it->second.ready;
  }
  const std::size_t pixels = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
  if (!MayMake(r.source, pixels)) return nullptr;
  Ready ready = Make(r);
  // A negative size means the making failed; nothing is stored, so the next request tries again. A
  // copy with nothing that shows has size 0 and is stored, which spares making it anew each paint.
  if (ready.size.x < 0) return nullptr;
  Made(r.source, ready);
  Entry& e = entries_.emplace(key, Entry{ready, paint_}).first->second;
  return &e.ready;
}

bool ScaledLooks::MayMake(const SDL_Surface* source, std::size_t pixels) {
  if (entries_.size() + shapes_.size() >= kMaxEntries) return false;
  if (pixels_ + pixels > kMaxPixels) return false;
  // A source whose copies keep changing (a fade, a growing slash) is drawn by
  // the renderer for a while instead: its copies would be made and dropped
  // paint after paint.
  Churn& churn = churn_[source];
  // With a window opened at paint 500 and 24 copies made by paint 510, the source is refused until
  // paint 620, when the count starts again at 0.
  if (paint_ - churn.since >= kKeepPaints) churn = Churn{paint_, 0};
  return churn.made < kMaxNewCopiesOfASource;
}

void ScaledLooks::Made(const SDL_Surface* source, const Ready& ready) {
  ++churn_[source].made;
  pixels_ += static_cast<std::size_t>(ready.size.x) * static_cast<std::size_t>(ready.size.y);
  ++made_;
}

// Compares just the used front of both arrays: shape_key_ is refilled for each look-up and keeps
// leftovers of longer shapes behind it. The counts are tested first, so the ranges have the same
// length.
bool ScaledLooks::ShapeKey::operator==(const ShapeKey& o) const {
  return source == o.source && color == o.color && count == o.count && index_count == o.index_count &&
         std::equal(xyuv, xyuv + count * 4, o.xyuv) && std::equal(indices, indices + index_count, o.indices);
}

// The index list is left out, so shapes that differ only there share a hash and are told apart by
// the equality.
std::size_t ScaledLooks::ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.source) ^ (static_cast<std::size_t>(k.color) << 7);
  for (int i = 0; i < k.count * 4; ++i) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &k.xyuv[i], sizeof bits);
    h = (h ^ bits) * 0x100000001b3ull;
  }
  return h;
}

// A shape moved by whole pixels finds the same copy, as its key holds places from the origin: x
// 10.25 and x 30.25 both give 0.25. A move by part of a pixel makes a different key.
const ScaledLooks::Ready* ScaledLooks::FindShape(const Shape& shape, SDL_Point* origin) {
  if (shape.source == nullptr || shape.count < 3 || shape.count > kMaxShapeVertices ||
      shape.index_count < 3 || shape.index_count > kMaxShapeIndices)
    return nullptr;
  float x0 = shape.vertices[0].position.x, y0 = shape.vertices[0].position.y, x1 = x0, y1 = y0;
  const SDL_Color c = shape.vertices[0].color;
  for (int i = 0; i < shape.count; ++i) {
    const SDL_Vertex& v = shape.vertices[i];
    if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return nullptr;
    // A NaN never equals itself, so its key would miss on every paint, and an infinite place has
    // no pixel to convert to.
    if (!(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
          std::isfinite(v.tex_coord.y)))
      return nullptr;
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  const float ox = std::floor(x0), oy = std::floor(y0);
  // Vertices from x 10.25 to 20.5 give ox 10 and width 21 - 10 + 1 = 12, with a spare column at
  // the far edge. The limit is tested in float, before a huge extent is cast to int.
  const float width = std::ceil(x1) - ox + 1, height = std::ceil(y1) - oy + 1;
  if (width > kMaxSide || height > kMaxSide) return nullptr;
  ShapeKey& key = shape_key_;
  key.source = shape.source;
  key.color = PackColor(c);
  key.count = shape.count;
  key.index_count = shape.index_count;
  for (int i = 0; i < shape.count; ++i) {
    const SDL_Vertex& v = shape.vertices[i];
    key.xyuv[i * 4] = v.position.x - ox;
    key.xyuv[i * 4 + 1] = v.position.y - oy;
    key.xyuv[i * 4 + 2] = v.tex_coord.x;
    key.xyuv[i * 4 + 3] = v.tex_coord.y;
  }
  for (int i = 0; i < shape.index_count; ++i) {
    // Passing this also proves that the index fits a byte, since count is at most 16. A key left
    // half filled does not matter: the next look-up writes afresh all that it compares.
    if (shape.indices[i] < 0 || shape.indices[i] >= shape.count) return nullptr;
    key.indices[i] = static_cast<std::uint8_t>(shape.indices[i]);
  }
  *origin = SDL_Point{static_cast<int>(ox), static_cast<int>(oy)};
  auto it = shapes_.find(key);
  if (it != shapes_.end()) {
    it->second.last_paint = paint_;
    return &it->second.ready;
  }
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (!MayMake(shape.source, static_cast<std::size_t>(w) * static_cast<std::size_t>(h))) return nullptr;
  Ready ready = MakeShape(key, shape.source, w, h);
  if (ready.size.x < 0) return nullptr;
  Made(shape.source, ready);
  Entry& e = shapes_.emplace(key, Entry{ready, paint_}).first->second;
  return &e.ready;
}

ScaledLooks::Ready ScaledLooks::MakeShape(const ShapeKey& key, SDL_Surface* source, int width, int height) {
  Ready ready;
  // Set at once so that each early return reports failure; the default size of 0 would read as a
  // copy with nothing to show.
  ready.size = SDL_Point{-1, -1};  // not made
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format_);
  if (out == nullptr) return ready;
  SDL_FillRect(out, nullptr, 0);
  // The triangles filled by a software renderer of their own, unblended, so
  // the copy holds the pixels and alpha the frame's renderer would blend.
  SDL_Renderer* filler = SDL_CreateSoftwareRenderer(out);
  SDL_Texture* texture = filler ? SDL_CreateTextureFromSurface(filler, source) : nullptr;
  if (texture == nullptr) {
    if (filler) SDL_DestroyRenderer(filler);
    SDL_FreeSurface(out);
    return ready;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_Vertex vertices[kMaxShapeVertices];
  int indices[kMaxShapeIndices];
  const SDL_Color color{static_cast<Uint8>(key.color >> 24), static_cast<Uint8>(key.color >> 16),
                        static_cast<Uint8>(key.color >> 8), static_cast<Uint8>(key.color)};
  for (int i = 0; i < key.count; ++i) {
    vertices[i].position = SDL_FPoint{key.xyuv[i * 4], key.xyuv[i * 4 + 1]};
    vertices[i].tex_coord = SDL_FPoint{key.xyuv[i * 4 + 2], key.xyuv[i * 4 + 3]};
    vertices[i].color = color;
  }
  for (int i = 0; i < key.index_count; ++i) indices[i] = key.indices[i];
  SDL_RenderGeometry(filler, texture, vertices, key.count, indices, key.index_count);
  // SDL queues render commands, so the triangles may not be in out before this flush, and Finish
  // reads its pixels directly. The filler goes before Finish frees the surface it draws on.
  SDL_RenderFlush(filler);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(filler);
  return Finish(out);
}

ScaledLooks::Ready ScaledLooks::Make(const Request& r) {
  Ready ready;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, r.width, r.height, 32, format_);
  if (out == nullptr) {
    ready.size = SDL_Point{-1, -1};  // not made
    return ready;
  }
  SDL_FillRect(out, nullptr, 0);
  SDL_Surface* source = r.source;
  // The source's colour and alpha multiply it as it is copied over, unblended.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  // The source is not a private copy, so what is changed on it here is put back after the last
  // blit: the blend mode to its old value, both modulations to the neutral 255.
  SDL_GetSurfaceBlendMode(source, &blend);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(source, r.color.r, r.color.g, r.color.b);
  SDL_SetSurfaceAlphaMod(source, r.color.a);
  const bool sliced = r.border_x > 0 || r.border_y > 0;
  if (!sliced) {
    Part(source, 0, 0, source->w, source->h, out, 0, 0, r.width, r.height);
  } else {
    // The corners keep their drawn size, the edges stretch along, the middle both ways.
    const int sx[4] = {0, r.border_x, source->w - r.border_x, source->w};
    const int sy[4] = {0, r.border_y, source->h - r.border_y, source->h};
    // A source 32 wide with border 8, drawn 200 wide with border 16, is cut at 0, 8, 24, 32 and
    // placed at 0, 16, 184, 200: its middle 16 pixels stretch over 168.
    const int dx[4] = {0, r.drawn_border_x, r.width - r.drawn_border_x, r.width};
    const int dy[4] = {0, r.drawn_border_y, r.height - r.drawn_border_y, r.height};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Part(source, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], out, dx[i], dy[j], dx[i + 1] - dx[i],
             dy[j + 1] - dy[j]);
  }
  SDL_SetSurfaceColorMod(source, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(source, 255);
  SDL_SetSurfaceBlendMode(source, blend);
  if (r.flip_x) MirrorRows(out);
  if (r.flip_y) MirrorColumns(out);
  return Finish(out);
}

// The result is one of three: a texture, size 0 without a texture when nothing shows, or size -1
// when a surface or the texture could not be made.
ScaledLooks::Ready ScaledLooks::Finish(SDL_Surface* out) {
  Ready ready;
  // Transparent rows and columns at the edges are left out: a blit's cost
  // is its pixels, and a sprite's corners are often empty.
  bool opaque = true;
  const SDL_Rect shown = Shown(out, &opaque);
  ready.offset = SDL_Point{shown.x, shown.y};
  ready.size = SDL_Point{shown.w, shown.h};
  if (shown.w > 0) {
    SDL_Surface* cropped = out;
    if (shown.w != out->w || shown.h != out->h) {
      cropped = SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, format_);
      if (cropped) {
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
        SDL_Rect from = shown;
        SDL_BlitSurface(out, &from, cropped, nullptr);
      }
    }
    ready.texture = cropped ? SDL_CreateTextureFromSurface(renderer_, cropped) : nullptr;
    // The pieces are cut from the cropped picture, so their places count from offset. The area
    // decides, not the sides: 256 by 64 is 16384 pixels and is cut, 128 by 127 is 16256 and is
    // not.
    if (ready.texture && !opaque && shown.w * shown.h >= kPiecesFrom) ready.pieces = Pieces(cropped);
    if (!ready.pieces.empty()) ++pieced_;
    // When there was nothing to crop, cropped is out itself, and freeing it here would free it
    // twice.
    if (cropped && cropped != out) SDL_FreeSurface(cropped);
    if (ready.texture)
      SDL_SetTextureBlendMode(ready.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    else
      ready.size = SDL_Point{-1, -1};  // not made
  }
  SDL_FreeSurface(out);
  return ready;
}

// Leaves erasing the entry to the caller. The min keeps the unsigned total from wrapping below 0.
void ScaledLooks::Drop(Entry& e) {
  if (e.ready.texture) SDL_DestroyTexture(e.ready.texture);
  pixels_ -=
      std::min(pixels_, static_cast<std::size_t>(e.ready.size.x) * static_cast<std::size_t>(e.ready.size.y));
  e.ready = Ready{};
}

void ScaledLooks::Forget(const SDL_Surface* source) {
  // A later surface may get the same address; without this it would inherit the old count.
  churn_.erase(source);
  auto forget = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (it->first.source == source) {
        Drop(it->second);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  forget(entries_);
  forget(shapes_);
}

void ScaledLooks::DropUnused() {
  for (auto it = churn_.begin(); it != churn_.end();) {
    // MayMake would restart a window this old anyway, so erasing it changes no decision and keeps
    // churn_ from holding sources no longer drawn.
    if (paint_ - it->second.since >= kKeepPaints)
      it = churn_.erase(it);
    else
      ++it;
  }
  auto drop = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (paint_ - it->second.last_paint > kKeepPaints) {
        Drop(it->second);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  drop(entries_);
  drop(shapes_);
}

}  // namespace engine
