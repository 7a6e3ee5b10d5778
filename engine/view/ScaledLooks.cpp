#include "engine/view/ScaledLooks.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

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

// One scaled blit of a part of the source; empty parts are skipped.
void Part(SDL_Surface* source, int sx, int sy, int sw, int sh, SDL_Surface* out, int dx, int dy, int dw,
          int dh) {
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
}

ScaledLooks::~ScaledLooks() {
  for (auto& [key, entry] : entries_)
    if (entry.ready.texture) SDL_DestroyTexture(entry.ready.texture);
}

void ScaledLooks::BeginPaint() {
  ++paint_;
  if (paint_ % kKeepPaints == 0) DropUnused();
}

const ScaledLooks::Ready* ScaledLooks::Find(const Request& r) {
  if (r.source == nullptr || r.width <= 0 || r.height <= 0 || r.width > kMaxSide || r.height > kMaxSide)
    return nullptr;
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
  if (entries_.size() >= kMaxEntries) return nullptr;
  const std::size_t pixels = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
  if (pixels_ + pixels > kMaxPixels) return nullptr;
  // A source whose copies keep changing (a fade, a growing slash) is drawn by
  // the renderer for a while instead: its copies would be made and dropped
  // paint after paint.
  Churn& churn = churn_[r.source];
  if (paint_ - churn.since >= kKeepPaints) churn = Churn{paint_, 0};
  if (churn.made >= kMaxNewCopiesOfASource) return nullptr;
  Ready ready = Make(r);
  if (ready.size.x < 0) return nullptr;
  ++churn.made;
  pixels_ += static_cast<std::size_t>(ready.size.x) * static_cast<std::size_t>(ready.size.y);
  ++made_;
  Entry& e = entries_.emplace(key, Entry{ready, paint_}).first->second;
  return &e.ready;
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
    if (cropped && cropped != out) SDL_FreeSurface(cropped);
    if (ready.texture)
      SDL_SetTextureBlendMode(ready.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    else
      ready.size = SDL_Point{-1, -1};  // not made
  }
  SDL_FreeSurface(out);
  return ready;
}

void ScaledLooks::Drop(Entry& e) {
  if (e.ready.texture) SDL_DestroyTexture(e.ready.texture);
  pixels_ -=
      std::min(pixels_, static_cast<std::size_t>(e.ready.size.x) * static_cast<std::size_t>(e.ready.size.y));
  e.ready = Ready{};
}

void ScaledLooks::Forget(const SDL_Surface* source) {
  churn_.erase(source);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.source == source) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ScaledLooks::DropUnused() {
  for (auto it = churn_.begin(); it != churn_.end();) {
    if (paint_ - it->second.since >= kKeepPaints)
      it = churn_.erase(it);
    else
      ++it;
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (paint_ - it->second.last_paint > kKeepPaints) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
