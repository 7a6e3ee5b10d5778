#pragma once
#include <SDL.h>

#include <algorithm>

#include "engine/core/Math.h"

// The pixel helpers that the sources of FramePainter share.
namespace engine::detail {

inline Uint8 ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

inline SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

inline SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  return s;
}

inline void PutPixel(SDL_Surface* s, int x, int y, SDL_Color c) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

// Texture from a surface, blended; the surface is kept (its owner frees it).
inline SDL_Texture* TextureKeeping(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// Texture from a surface, blended; the surface is freed.
inline SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* t = TextureKeeping(renderer, surface);
  if (surface) SDL_FreeSurface(surface);
  return t;
}

}  // namespace engine::detail
