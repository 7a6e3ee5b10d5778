// The sprite looks of FramePainter: atlases, pictures and placeholders, each
// made once per sprite name.
#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/view/FramePainter.h"
#include "engine/view/FramePainterPixels.h"

namespace engine {

using detail::NewSurface;
using detail::PutPixel;
using detail::TextureKeeping;
using detail::ToSdl;

namespace {

// Bounds for each side of a placeholder. LookOf repeats 8 and 256 when it sets the pixel size of a
// widget's look, so the numbers must change together.
constexpr int kMaxPlaceholderPixels = 256;
constexpr int kMinPlaceholderPixels = 8;

}  // namespace

// Splits the name at its first slash, so "ui/icons/ok" means image "icons/ok" in atlas "ui"; a
// name without a slash belongs to no atlas. An atlas held by the world has the last word: when it
// lacks the image, the built-in atlas is not tried.
const AtlasSprite* FramePainter::AtlasSprite(std::string_view sprite) {
  const std::size_t slash = sprite.find('/');
  if (slash == std::string_view::npos) return nullptr;
  const std::string_view atlas = sprite.substr(0, slash);
  const std::string_view image = sprite.substr(slash + 1);
  // The atlas the game holds (from a bundle or built in) first; then the
  // built-in one, read once.
  if (const SpriteAtlas* held = world_.State<SpriteAtlasShelf>().Find(atlas)) return held->Find(image);
  auto it = atlases_.find(atlas);
  if (it == atlases_.end()) {
    // Stays empty when the JSON resource does not exist. The empty value is stored as well, so a
    // missing atlas is looked for once and not at each sprite that names it.
    std::optional<SpriteAtlas> built_in;
    const std::string path = "SpriteAtlas/" + std::string(atlas) + ".json";
    if (world_.resources().Exists(path))
      built_in = SpriteAtlas::FromResource(world_.resources(), path, atlas, world_.log());
    it = atlases_.emplace(std::string(atlas), std::move(built_in)).first;
  }
  return it->second ? it->second->Find(image) : nullptr;
}

// Paints a shape and the sprite's short name on a new surface. The surface is handed out through
// the last parameter and must outlive this call, hence TextureKeeping; when no surface can be
// made, that parameter is left untouched and the result is null.
SDL_Texture* FramePainter::PlaceholderTexture(std::string_view sprite, Vec2 size, bool box,
                                              SDL_Surface** surface) {
  // Rounded before clamping: 99.6 gives 100, 3 gives 8 and 1000 gives 256.
  const int w =
      std::clamp(static_cast<int>(std::lround(size.x)), kMinPlaceholderPixels, kMaxPlaceholderPixels);
  const int h =
      std::clamp(static_cast<int>(std::lround(size.y)), kMinPlaceholderPixels, kMaxPlaceholderPixels);
  SDL_Surface* s = NewSurface(w, h);
  if (!s) return nullptr;
  placeholder_names_.emplace_back(sprite);
  const Color base = PlaceholderColor(sprite);
  const SDL_Color fill = ToSdl(base);
  const SDL_Color edge = ToSdl(Color{base.r * 0.25f, base.g * 0.25f, base.b * 0.25f, 1});
  // The shape follows the name too: a box, a disc or a diamond.
  const unsigned shape = box ? 0u : static_cast<unsigned>(std::hash<std::string_view>{}(sprite) % 3);
  // Pixel centres run from 0 to w - 1, so this middle keeps both sides equal: with w = 8 it is
  // 3.5, and the outer columns get nx = -0.875 and 0.875.
  const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
  // A twelfth of the shorter side, but at least 2 pixels: 96 gives 8, and 12 gives 2 instead of 1.
  const float border = std::max(2.0f, std::min(w, h) / 12.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float nx = (x - cx) / (w / 2.0f), ny = (y - cy) / (h / 2.0f);
      float d = 0;  // 1 at the outline
      if (shape == 0)
        d = std::max(std::fabs(nx), std::fabs(ny));
      else if (shape == 1)
        d = std::sqrt(nx * nx + ny * ny);
      else
        d = std::fabs(nx) + std::fabs(ny);
      // Pixels outside the outline stay transparent, as NewSurface left them. A box has none,
      // since its largest distance is below 1.
      if (d > 1) continue;
      // The border's thickness in units of d: a shorter side of 96 with a border of 8 gives 1 - 8
      // / 48, about 0.83, and pixels beyond that take the edge colour.
      const float inner = 1 - border / (std::min(w, h) / 2.0f);
      PutPixel(s, x, y, d > inner ? edge : fill);
    }
  // Perceived brightness, in which green weighs most: pure green gives 0.587 and gets black ink,
  // pure red gives 0.299 and gets white.
  const float lum = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
  const Color ink = lum > 0.55f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
  const std::string label = ShortSpriteName(sprite);
  if (box) {
    // A widget's placeholder carries its name small in the upper left
    // corner, clear of the texts its children draw over its middle.
    if (SDL_Surface* text = RenderLine(label, 8, ink)) {
      SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
      SDL_Rect dst{3, 2, std::min(text->w, w - 4), text->h};
      // A blit takes its extent from the source rectangle, so a long name is cut at the right
      // here, not squeezed.
      SDL_Rect src{0, 0, dst.w, text->h};
      SDL_BlitSurface(text, &src, s, &dst);
      SDL_FreeSurface(text);
    }
    *surface = s;
    return TextureKeeping(renderer_, s);
  }
  int px = std::clamp(h / 4, 6, 16);
  SDL_Surface* text = RenderLine(label, px, ink);
  if (text && text->w > w - 2 && px > 6) {
    // Shrinks the label in proportion to the room: size 16 and width 120 on a 92 pixel shape give
    // 16 * 90 / 120 = 12. The old width is needed here, so the old surface is freed only
    // afterwards.
    px = std::max(6, px * (w - 2) / text->w);
    SDL_FreeSurface(text);
    text = RenderLine(label, px, ink);
  }
  if (text) {
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    // A label still too wide at size 6 gets a negative x; SDL clips both ends and its middle
    // remains.
    SDL_Rect dst{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
    SDL_BlitSurface(text, nullptr, s, &dst);
    SDL_FreeSurface(text);
  }
  *surface = s;
  return TextureKeeping(renderer_, s);
}

// Finds or builds the look of a sprite. Plain looks live in sprites_; widget_sprites_ holds just
// the boxed placeholders, so a widget whose sprite has a picture gets the plain entry.
const FramePainter::SpriteLook& FramePainter::LookOf(std::string_view sprite, bool widget) {
  if (widget) {
    // A picture is shared with the sprites; only the placeholder differs.
    if (auto it = widget_sprites_.find(sprite); it != widget_sprites_.end()) return it->second;
    const SpriteLook& drawn = LookOf(sprite, false);
    if (drawn.picture) return drawn;
    // The copy keeps size, pivot and tint but gets a texture and surface of its own; those of the
    // plain look still belong to its entry in sprites_.
    SpriteLook look = drawn;
    look.texture = PlaceholderTexture(sprite, look.size, true, &look.surface);
    // Nine-sliced, so the name in its corner keeps its size.
    look.pixels = Vec2{std::clamp(std::round(look.size.x), 8.0f, 256.0f),
                       std::clamp(std::round(look.size.y), 8.0f, 256.0f)};
    // Leaves a 2 pixel middle across the shorter side: a 100 x 40 box gets a border of 19, and 40
    // - 2 * 19 = 2.
    look.border = std::min(look.pixels.x, look.pixels.y) / 2 - 1;
    return widget_sprites_.emplace(std::string(sprite), look).first->second;
  }
  StringMap<SpriteLook>& cache = sprites_;
  if (auto it = cache.find(sprite); it != cache.end()) return it->second;
  SpriteLook look;
  const engine::AtlasSprite* atlas = AtlasSprite(sprite);
  if (atlas) {
    // The atlas entry's size, pivot and tint hold even when the pixels come from a PNG or a
    // placeholder.
    look.size = atlas->size;
    look.pivot = atlas->pivot;
    look.tint = atlas->color;
  }
  if (!borders_read_) {
    // Set before reading, so a missing or malformed file is not tried again for the next sprite.
    borders_read_ = true;
    if (world_.resources().Exists("Sprites/borders.json"))
      if (const auto text = world_.resources().LoadText("Sprites/borders.json")) {
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object and adds no borders.
        const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object())
          for (const auto& [name, border] : j.items())
            if (border.is_number()) borders_.emplace(name, border.get<float>());
      }
  }
  const std::string picture = "Sprites/" + std::string(sprite) + ".png";
  if (world_.resources().Exists(picture)) {
    const std::optional<std::string> bytes = world_.resources().LoadText(picture);
    int w = 0, h = 0, n = 0;
    // The header's size is checked before anything is decoded: a picture
    // past kMaxPictureSide on a side is refused, whatever its file weighs.
    const bool fits = bytes && bytes->size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
                      stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &w, &h, &n) != 0 &&
                      w <= kMaxPictureSide && h <= kMaxPictureSide;
    if (bytes && !fits && w > 0 && h > 0) {
      world_.log().Error("view: picture " + picture + " of sprite '" + std::string(sprite) + "' is " +
                         std::to_string(w) + " x " + std::to_string(h) + ", larger than " +
                         std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
                         "; drawn as a placeholder");
    }
    // The last argument asks for four channels whatever the file holds, which matches the RGBA32
    // surface filled below.
    stbi_uc* pixels = fits ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                   static_cast<int>(bytes->size()), &w, &h, &n, 4)
                           : nullptr;
    if (pixels) {
      SDL_Surface* s = NewSurface(w, h);
      if (s) {
        // Copied row by row, because the surface's pitch may be larger than w * 4.
        for (int y = 0; y < h; ++y)
          std::copy_n(pixels + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4,
                      static_cast<Uint8*>(s->pixels) + y * s->pitch);
        look.surface = s;
        look.texture = TextureKeeping(renderer_, s);
        // Without a texture this stays false, and the placeholder branch below frees the surface
        // and takes over.
        look.picture = look.texture != nullptr;
        look.pixels = Vec2{static_cast<float>(w), static_cast<float>(h)};
        if (auto b = borders_.find(sprite); b != borders_.end())
          look.border = std::clamp(b->second, 0.0f, std::min(w, h) / 2.0f);
      }
      stbi_image_free(pixels);
      if (!atlas) look.size = Vec2{static_cast<float>(w), static_cast<float>(h)};
    } else if (fits || !bytes || w <= 0 || h <= 0) {
      world_.log().Error("view: picture " + picture + " of sprite '" + std::string(sprite) +
                         "' does not decode (" + (bytes ? stbi_failure_reason() : "cannot be read") +
                         "); drawn as a placeholder");
    }
  }
  // The negated comparisons also catch NaN, which would pass a test for <= 0.
  if (!(look.size.x > 0) || !(look.size.y > 0))
    look.size = Vec2{config_.default_sprite_size, config_.default_sprite_size};
  if (!look.texture) {
    if (look.surface) SDL_FreeSurface(look.surface);
    look.surface = nullptr;
    look.texture = PlaceholderTexture(sprite, look.size, false, &look.surface);
  }
  // Placeholders are cached too, so a picture that fails is read and logged once per name.
  return cache.emplace(std::string(sprite), look).first->second;
}

}  // namespace engine
