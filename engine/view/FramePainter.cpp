#include "engine/view/FramePainter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/ImageEffect.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/draw/TileMap.h"
#include "engine/input/Input.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// The built-in stroke font: header-only, every function static to this file.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kMaxPlaceholderPixels = 256;
constexpr int kMinPlaceholderPixels = 8;
constexpr float kStrokeFontLine = 12;  // pixels of a line of the built-in font at scale 1

Uint8 ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// How a sprite material's shader changes its look: a tint and an alpha factor.
Color MaterialTint(const Material& m) {
  if (m.shader.empty() || m.shader == "Sprites/Default") return {1, 1, 1, 1};
  if (m.shader == "Sprites/Fade") return {1, 1, 1, std::clamp(m.GetFloat("_Fade", 1), 0.0f, 1.0f)};
  if (m.shader == "Sprites/Damage") return {1, 0.45f, 0.45f, 1};
  if (m.shader == "Sprites/Muteki") return {1, 1, 1, 0.55f};
  if (m.shader == "Sprites/Buff") return {1, 0.9f, 0.6f, 1};
  if (m.shader == "Sprites/Debuff") return {0.6f, 0.6f, 1, 1};
  if (m.shader == "Sprites/Poison") return {0.75f, 0.45f, 1, 1};
  if (m.shader == "Sprites/Paralyze") return {1, 1, 0.4f, 1};
  return {1, 1, 1, 1};
}

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  return s;
}

void PutPixel(SDL_Surface* s, int x, int y, SDL_Color c) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

// Texture from a surface, blended; the surface is freed.
SDL_Texture* TextureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Vertex Vertex(Vec2 pixel, SDL_Color color, Vec2 uv) {
  SDL_Vertex v;
  v.position = SDL_FPoint{pixel.x, pixel.y};
  v.color = color;
  v.tex_coord = SDL_FPoint{uv.x, uv.y};
  return v;
}

}  // namespace

FramePainter::FramePainter(World& world, SDL_Renderer* renderer, ViewConfig config)
    : world_(world), renderer_(renderer), config_(std::move(config)) {
  cameras_.reserve(8);
  canvases_.reserve(16);
  vertices_.reserve(64);
  indices_.reserve(96);
  key_.reserve(256);
}

FramePainter::~FramePainter() {
  for (auto* cache : {&sprites_, &widget_sprites_})
    for (auto& [name, look] : *cache)
      if (look.texture) SDL_DestroyTexture(look.texture);
  for (auto& [key, look] : texts_)
    if (look.texture) SDL_DestroyTexture(look.texture);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (font_checked_ && font_ok_) TTF_Quit();
}

void FramePainter::OpenFont() {
  font_checked_ = true;
  if (TTF_Init() != 0) {
    world_.log().Error("view: the font library does not start (" + std::string(TTF_GetError()) +
                       "); texts use the built-in font");
    return;
  }
  auto opens = [](const std::string& file) {
    if (file.empty()) return false;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 12);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
  };
  if (opens(config_.font_path)) {
    font_file_ = config_.font_path;
  } else {
    std::string fallback;
    for (const char* f : kFallbackFonts)
      if (opens(f)) {
        fallback = f;
        break;
      }
    world_.log().Warning("view: font '" + config_.font_path + "' cannot be opened; using " +
                         (fallback.empty() ? std::string("the built-in font") : "'" + fallback + "'"));
    font_file_ = fallback;
  }
  font_ok_ = !font_file_.empty();
  if (!font_ok_) TTF_Quit();
}

_TTF_Font* FramePainter::FontFor(int pixel_size) {
  if (!font_checked_) OpenFont();
  if (!font_ok_) return nullptr;
  pixel_size = std::clamp(pixel_size, 4, 256);
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixel_size);
  fonts_.emplace(pixel_size, f);
  return f;
}

SDL_Surface* FramePainter::RenderLine(std::string_view line, int pixel_size, Color color) {
  if (line.empty()) return nullptr;
  const std::string text(line);
  if (TTF_Font* font = FontFor(pixel_size)) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(color));
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
  }
  // The built-in stroke font: quads of 4 vertices of 16 bytes.
  const float scale = static_cast<float>(pixel_size) / kStrokeFontLine;
  std::vector<char> mutable_text(text.begin(), text.end());
  mutable_text.push_back('\0');
  const int w = stb_easy_font_width(mutable_text.data());
  std::vector<float> buffer(static_cast<std::size_t>(text.size()) * 4 * 4 * 70);
  const int quads = stb_easy_font_print(0, 0, mutable_text.data(), nullptr, buffer.data(),
                                        static_cast<int>(buffer.size() * sizeof(float)));
  SDL_Surface* s = NewSurface(static_cast<int>(std::ceil(w * scale)) + 2, pixel_size + 2);
  if (!s) return nullptr;
  const SDL_Color c = ToSdl(color);
  for (int q = 0; q < quads; ++q) {
    const float* v = buffer.data() + q * 16;  // 4 vertices of x, y, z, colour
    const int x0 = static_cast<int>(std::floor(v[0] * scale)),
              y0 = static_cast<int>(std::floor(v[1] * scale));
    const int x1 = static_cast<int>(std::ceil(v[8] * scale)), y1 = static_cast<int>(std::ceil(v[9] * scale));
    for (int y = y0; y < std::max(y1, y0 + 1); ++y)
      for (int x = x0; x < std::max(x1, x0 + 1); ++x) PutPixel(s, x + 1, y + 1, c);
  }
  return s;
}

SDL_Surface* FramePainter::RenderText(std::string_view text, int pixel_size, int column, int wrap_width) {
  SplitRichText(text, Color{1, 1, 1, 1}, runs_);
  if (runs_.empty()) return nullptr;
  struct PlacedWord {
    SDL_Surface* surface;
    int line;
    int x;
  };
  std::vector<PlacedWord> placed;
  std::vector<int> widths(1, 0);
  int line = 0, run_line = 0;
  for (const TextRun& r : runs_) {
    if (r.line != run_line) {
      line += r.line - run_line;
      run_line = r.line;
      widths.resize(static_cast<std::size_t>(line) + 1, 0);
    }
    // Words keep the spaces after them; a word that does not fit the width
    // left on its line starts the next one.
    std::size_t begin = 0;
    while (begin < r.text.size()) {
      std::size_t end = r.text.find(' ', begin);
      end = end == std::string::npos ? r.text.size() : r.text.find_first_not_of(' ', end);
      if (end == std::string::npos) end = r.text.size();
      SDL_Surface* word =
          RenderLine(std::string_view(r.text).substr(begin, end - begin), pixel_size, r.color);
      begin = end;
      if (!word) continue;
      int& x = widths[static_cast<std::size_t>(line)];
      if (wrap_width > 0 && x > 0 && x + word->w > wrap_width) {
        ++line;
        widths.resize(static_cast<std::size_t>(line) + 1, 0);
      }
      int& at = widths[static_cast<std::size_t>(line)];
      placed.push_back({word, line, at});
      at += word->w;
    }
  }
  const int lines = static_cast<int>(widths.size());
  TTF_Font* font = FontFor(pixel_size);
  const int line_height =
      font ? std::max(TTF_FontLineSkip(font), 1) : static_cast<int>(std::ceil(pixel_size * 1.2f)) + 2;
  const int width = *std::max_element(widths.begin(), widths.end());
  SDL_Surface* out = width > 0 ? NewSurface(width, line_height * lines) : nullptr;
  for (const PlacedWord& p : placed) {
    if (out) {
      const int free = width - widths[static_cast<std::size_t>(p.line)];
      const int shift = column == 0 ? 0 : column == 1 ? free / 2 : free;
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);  // words never overlap: copied as they are
      SDL_Rect dst{p.x + shift, p.line * line_height, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, out, &dst);
    }
    SDL_FreeSurface(p.surface);
  }
  return out;
}

const FramePainter::TextLook* FramePainter::TextOf(std::string_view text, int pixel_size, int column,
                                                   int wrap_width) {
  key_.assign(text);
  for (const int n : {pixel_size, column, wrap_width}) {
    char digits[16];
    key_.push_back('\x1f');
    key_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }
  auto it = texts_.find(std::string_view(key_));
  if (it == texts_.end()) {
    TextLook look;
    if (SDL_Surface* s = RenderText(text, pixel_size, column, wrap_width)) {
      look.width = s->w;
      look.height = s->h;
      look.texture = TextureOf(renderer_, s);
    }
    it = texts_.emplace(key_, look).first;
  }
  it->second.used_frame = world_.time().frame_count;
  return it->second.texture ? &it->second : nullptr;
}

void FramePainter::DropUnusedTexts() {
  const std::int64_t now = world_.time().frame_count;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (now - it->second.used_frame > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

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
    std::optional<SpriteAtlas> built_in;
    const std::string path = "SpriteAtlas/" + std::string(atlas) + ".json";
    if (world_.resources().Exists(path))
      built_in = SpriteAtlas::FromResource(world_.resources(), path, atlas, world_.log());
    it = atlases_.emplace(std::string(atlas), std::move(built_in)).first;
  }
  return it->second ? it->second->Find(image) : nullptr;
}

SDL_Texture* FramePainter::PlaceholderTexture(std::string_view sprite, Vec2 size, bool box) {
  const int w =
      std::clamp(static_cast<int>(std::lround(size.x)), kMinPlaceholderPixels, kMaxPlaceholderPixels);
  const int h =
      std::clamp(static_cast<int>(std::lround(size.y)), kMinPlaceholderPixels, kMaxPlaceholderPixels);
  SDL_Surface* s = NewSurface(w, h);
  if (!s) return nullptr;
  const Color base = PlaceholderColor(sprite);
  const SDL_Color fill = ToSdl(base);
  const SDL_Color edge = ToSdl(Color{base.r * 0.25f, base.g * 0.25f, base.b * 0.25f, 1});
  // The shape follows the name too: a box, a disc or a diamond.
  const unsigned shape = box ? 0u : static_cast<unsigned>(std::hash<std::string_view>{}(sprite) % 3);
  const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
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
      if (d > 1) continue;
      const float inner = 1 - border / (std::min(w, h) / 2.0f);
      PutPixel(s, x, y, d > inner ? edge : fill);
    }
  const float lum = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
  const Color ink = lum > 0.55f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
  const std::string label = ShortSpriteName(sprite);
  int px = std::clamp(h / 4, 6, 16);
  SDL_Surface* text = RenderLine(label, px, ink);
  if (text && text->w > w - 2 && px > 6) {
    px = std::max(6, px * (w - 2) / text->w);
    SDL_FreeSurface(text);
    text = RenderLine(label, px, ink);
  }
  if (text) {
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
    SDL_BlitSurface(text, nullptr, s, &dst);
    SDL_FreeSurface(text);
  }
  return TextureOf(renderer_, s);
}

const FramePainter::SpriteLook& FramePainter::LookOf(std::string_view sprite, bool widget) {
  if (widget) {
    // A picture is shared with the sprites; only the placeholder differs.
    if (auto it = widget_sprites_.find(sprite); it != widget_sprites_.end()) return it->second;
    const SpriteLook& drawn = LookOf(sprite, false);
    if (drawn.picture) return drawn;
    SpriteLook look = drawn;
    look.texture = PlaceholderTexture(sprite, look.size, true);
    return widget_sprites_.emplace(std::string(sprite), look).first->second;
  }
  StringMap<SpriteLook>& cache = sprites_;
  if (auto it = cache.find(sprite); it != cache.end()) return it->second;
  SpriteLook look;
  const engine::AtlasSprite* atlas = AtlasSprite(sprite);
  if (atlas) {
    look.size = atlas->size;
    look.pivot = atlas->pivot;
    look.tint = atlas->color;
  }
  const std::string picture = "Sprites/" + std::string(sprite) + ".png";
  if (world_.resources().Exists(picture)) {
    const std::optional<std::string> bytes = world_.resources().LoadText(picture);
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = bytes ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                    static_cast<int>(bytes->size()), &w, &h, &n, 4)
                            : nullptr;
    if (pixels) {
      SDL_Surface* s = NewSurface(w, h);
      if (s) {
        for (int y = 0; y < h; ++y)
          std::copy_n(pixels + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4,
                      static_cast<Uint8*>(s->pixels) + y * s->pitch);
        look.texture = TextureOf(renderer_, s);
        look.picture = look.texture != nullptr;
      }
      stbi_image_free(pixels);
      if (!atlas) look.size = Vec2{static_cast<float>(w), static_cast<float>(h)};
    } else {
      world_.log().Error("view: picture " + picture + " of sprite '" + std::string(sprite) +
                         "' does not decode (" + (bytes ? stbi_failure_reason() : "cannot be read") +
                         "); drawn as a placeholder");
    }
  }
  if (!(look.size.x > 0) || !(look.size.y > 0))
    look.size = Vec2{config_.default_sprite_size, config_.default_sprite_size};
  if (!look.texture) look.texture = PlaceholderTexture(sprite, look.size, false);
  return cache.emplace(std::string(sprite), look).first->second;
}

void FramePainter::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                            int index_count) {
  SDL_RenderGeometry(renderer_, texture, vertices, count, indices, index_count);
}

void FramePainter::ChooseCamera() {
  world_.State<Cameras>().OnCameras(cameras_);
  have_camera_ = !cameras_.empty();
  if (have_camera_) {
    const Camera* c = cameras_.front();
    view_position_ = c->ViewPosition();
    view_size_ = c->size > 0 ? c->size : 1.0f;
    background_ = c->background;
  } else {
    view_position_ = {};
    view_size_ = screen_h_ / 2;
    background_ = Color{0, 0, 0, 1};
  }
}

Vec2 FramePainter::WorldToPixel(Vec3 p) const {
  const float ppu = (screen_h_ / 2) / view_size_;
  return Vec2{screen_w_ / 2 + (p.x - view_position_.x) * ppu, screen_h_ / 2 - (p.y - view_position_.y) * ppu};
}

void FramePainter::PaintTileMaps() {
  if (!world_.HasState<TileMaps>()) return;
  const float ppu = (screen_h_ / 2) / view_size_;
  for (const TileMap* map : world_.State<TileMaps>().Shown()) {
    const Vec3 origin = map->object().WorldPosition();
    const Vec3 scale = map->object().WorldScale();
    const float cw = config_.tile_cell_size * scale.x, ch = config_.tile_cell_size * scale.y;
    const CellBounds b = map->cellBounds();
    for (int y = b.y_min; y < b.y_min + b.size_y; ++y)
      for (int x = b.x_min; x < b.x_min + b.size_x; ++x) {
        const std::string_view tile = map->GetTile(x, y);
        if (tile.empty()) continue;
        Color c = PlaceholderColor(tile);
        const float shade = ((x + y) & 1) ? 0.82f : 0.95f;
        c = Color{c.r * shade, c.g * shade, c.b * shade, 1};
        const Vec2 centre = WorldToPixel(Vec3{origin.x + x * cw, origin.y + y * ch, 0});
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
        const SDL_FRect r{centre.x - cw * ppu / 2, centre.y - ch * ppu / 2, cw * ppu, ch * ppu};
        SDL_RenderFillRectF(renderer_, &r);
      }
  }
}

void FramePainter::PaintSprite(const DrawItem& item) {
  const SpriteLook& look = LookOf(item.sprite);
  Color c = Mul(Mul(item.color, look.tint), item.material ? MaterialTint(*item.material) : Color{1, 1, 1, 1});
  if (!(c.a > 0) || !look.texture) return;
  const Vec2 size{look.size.x * item.scale.x, look.size.y * item.scale.y};
  const Vec2 lo{-look.pivot.x * size.x, -look.pivot.y * size.y};
  const Vec2 hi{lo.x + size.x, lo.y + size.y};
  if (item.rotation == 0) {
    // Upright: a scaled copy, far cheaper on the software renderer than
    // triangles; negative scales and flips become the copy's flips.
    const Vec2 a = WorldToPixel(Vec3{item.position.x + lo.x, item.position.y + hi.y, 0});
    const Vec2 b = WorldToPixel(Vec3{item.position.x + hi.x, item.position.y + lo.y, 0});
    const bool fx = item.flip_x != (b.x < a.x), fy = item.flip_y != (b.y < a.y);
    const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    const SDL_Color col = ToSdl(c);
    SDL_SetTextureColorMod(look.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(look.texture, col.a);
    const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, look.texture, nullptr, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  const Vec2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};  // top left, clockwise
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (item.flip_x) std::swap(u0, u1);
  if (item.flip_y) std::swap(v0, v1);
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const SDL_Color col = ToSdl(c);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 w = Rotate(corners[i], item.rotation);
    v[i] = Vertex(WorldToPixel(Vec3{item.position.x + w.x, item.position.y + w.y, 0}), col, uv[i]);
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(look.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(look.texture, 255);
  Geometry(look.texture, v, 4, kQuad, 6);
}

void FramePainter::PaintParticles() {
  if (!world_.HasState<ParticleSystems>()) return;
  SDL_SetRenderDrawColor(renderer_, 255, 250, 220, 210);
  for (const ParticleSystem* p : world_.State<ParticleSystems>().Shown()) {
    const int n = std::min(p->ParticleCount(), kMaxParticleDots);
    if (n <= 0) continue;
    const Vec2 centre = WorldToPixel(p->Position());
    for (int i = 0; i < n; ++i) {
      // Spread on a small spiral so a count reads as a cloud.
      const float a = static_cast<float>(i) * 2.39996f;
      const float r = 3.0f * std::sqrt(static_cast<float>(i));
      const SDL_FRect dot{centre.x + r * std::cos(a) - 2, centre.y + r * std::sin(a) - 2, 4, 4};
      SDL_RenderFillRectF(renderer_, &dot);
    }
  }
}

void FramePainter::PaintEffects() {
  if (!world_.HasState<Drawing>()) return;
  for (const ImageEffect* e : world_.State<Drawing>().ImageEffectList()) {
    const Color c = PlaceholderColor(e->kind);
    const float a = e->Amount() * 0.45f;
    if (!(a > 0)) continue;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a));
    SDL_RenderFillRectF(renderer_, nullptr);
  }
}

void FramePainter::PaintImage(const Image& image, float alpha) {
  const RectTransform* rect = image.rect();
  if (!rect) return;
  Color c = image.DrawnColor();
  c.a *= alpha;
  SDL_Texture* texture = nullptr;
  if (!image.sprite.empty()) {
    const SpriteLook& look = LookOf(image.sprite, true);
    texture = look.texture;
    c = Mul(c, look.tint);
  }
  if (!(c.a > 0)) return;
  UiSystem& ui = UiSystem::Of(world_);
  const SceneObject& o = image.object();
  const auto p0 = ui.LocalToScreen(o, {0, 0});
  const auto px = ui.LocalToScreen(o, {1, 0});
  const auto py = ui.LocalToScreen(o, {0, 1});
  if (!p0 || !px || !py) return;
  const Vec2 ax = *px - *p0, ay = *py - *p0;
  const Rect r = rect->LocalRect();
  // Local point (and its place 0..1 in the rectangle) to a vertex.
  const SDL_Color col = ToSdl(c);
  auto vertex = [&](float fx, float fy) {
    const Vec2 local{r.x + fx * r.width, r.y + fy * r.height};
    const Vec2 screen = *p0 + ax * local.x + ay * local.y;
    return Vertex(Vec2{screen.x, screen_h_ - screen.y}, col, Vec2{fx, 1 - fy});
  };
  vertices_.clear();
  indices_.clear();
  const float fill = std::clamp(std::isnan(image.fill_amount) ? 0.0f : image.fill_amount, 0.0f, 1.0f);
  if (image.type != Image::Type::Filled || fill >= 1) {
    vertices_ = {vertex(0, 0), vertex(1, 0), vertex(1, 1), vertex(0, 1)};
    indices_ = {0, 1, 2, 0, 2, 3};
  } else if (fill <= 0) {
    return;
  } else if (image.fill_method == Image::FillMethod::Horizontal ||
             image.fill_method == Image::FillMethod::Vertical) {
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    if (image.fill_method == Image::FillMethod::Horizontal) {
      (image.fill_origin == 1 ? x0 : x1) = image.fill_origin == 1 ? 1 - fill : fill;
    } else {
      (image.fill_origin == 1 ? y0 : y1) = image.fill_origin == 1 ? 1 - fill : fill;
    }
    vertices_ = {vertex(x0, y0), vertex(x1, y0), vertex(x1, y1), vertex(x0, y1)};
    indices_ = {0, 1, 2, 0, 2, 3};
  } else {
    // Radial fills: a fan from the centre (360), the bottom edge's middle
    // (180) or the lower-left corner (90), clockwise from the origin side.
    const float sweep = image.fill_method == Image::FillMethod::Radial360   ? 360.0f
                        : image.fill_method == Image::FillMethod::Radial180 ? 180.0f
                                                                            : 90.0f;
    Vec2 centre{0.5f, 0.5f};
    float start = 90;  // degrees, counter-clockwise from +x; 360 starts at the top
    if (sweep == 180.0f) {
      centre = {0.5f, 0};
      start = 180;
    } else if (sweep == 90.0f) {
      centre = {0, 0};
      start = 90;
    }
    start -= static_cast<float>(image.fill_origin % 4) * 90.0f;
    vertices_.push_back(vertex(centre.x, centre.y));
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * fill / 10.0f)));
    for (int i = 0; i <= steps; ++i) {
      const float a = (start - sweep * fill * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
      // Out to the rectangle's edge along the ray.
      const float dx = std::cos(a), dy = std::sin(a);
      float t = 1e9f;
      if (dx > 1e-6f) t = std::min(t, (1 - centre.x) / dx);
      if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
      if (dy > 1e-6f) t = std::min(t, (1 - centre.y) / dy);
      if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
      if (t > 1e8f) t = 0;
      vertices_.push_back(vertex(centre.x + dx * t, centre.y + dy * t));
      if (i > 0) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
      }
    }
  }
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  Geometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
}

void FramePainter::PaintText(const Text& text, float alpha) {
  const RectTransform* rect = text.rect();
  if (!rect || text.text.empty()) return;
  Color c = text.DrawnColor();
  c.a *= alpha;
  if (!(c.a > 0)) return;
  const auto box = UiSystem::Of(world_).ScreenRect(*rect);
  if (!box) return;
  const Vec2 size = rect->Size();
  const float per_unit = size.y != 0 ? box->height / std::fabs(size.y) : 1.0f;
  const int pixel_size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(text.font_size) * per_unit)));
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre, 2 right/lower
  const TextLook* look = TextOf(text.text, pixel_size, column, static_cast<int>(box->width));
  if (!look) return;
  const float top = screen_h_ - box->yMax();
  const float x = column == 0   ? box->x
                  : column == 1 ? box->x + (box->width - look->width) / 2
                                : box->xMax() - look->width;
  const float y = row == 0   ? top
                  : row == 1 ? top + (box->height - look->height) / 2
                             : top + box->height - look->height;
  SDL_SetTextureColorMod(look->texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(look->texture, ToByte(c.a));
  const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(look->width),
                      static_cast<float>(look->height)};
  SDL_RenderCopyF(renderer_, look->texture, nullptr, &dst);
}

void FramePainter::PaintTree(SceneObject& object, const Canvas& canvas, float alpha) {
  if (!object.activeInHierarchy()) return;
  if (&object != &canvas.object())
    if (auto* inner = object.GetComponent<Canvas>(); inner && inner->IsActiveAndEnabled()) return;
  for (const auto& c : object.components()) {
    Component* comp = c.get();
    if (comp->IsBeingDestroyed() || !comp->enabled()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
      alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
  }
  if (!(alpha > 0)) return;
  for (const auto& c : object.components()) {
    Component* comp = c.get();
    if (comp->IsBeingDestroyed() || !comp->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(comp))
      PaintImage(*image, alpha);
    else if (auto* text = dynamic_cast<Text*>(comp))
      PaintText(*text, alpha);
  }
  for (SceneObject* child : object.children()) PaintTree(*child, canvas, alpha);
}

void FramePainter::PaintCanvas(Canvas& canvas) {
  if (!canvas.IsActiveAndEnabled()) return;
  PaintTree(canvas.object(), canvas, 1.0f);
}

void FramePainter::Paint() {
  const Input& input = Input::Of(world_);
  screen_w_ = static_cast<float>(input.screen_width());
  screen_h_ = static_cast<float>(input.screen_height());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  ChooseCamera();
  SDL_SetRenderDrawColor(renderer_, ToByte(background_.r), ToByte(background_.g), ToByte(background_.b), 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  PaintTileMaps();
  if (world_.HasState<Drawing>())
    for (const DrawItem& item : world_.State<Drawing>().DrawList()) PaintSprite(item);
  PaintParticles();
  PaintEffects();
  if (world_.HasState<UiSystem>()) {
    canvases_.clear();
    UiSystem::Of(world_).ForEachCanvas([this](Canvas* c) { canvases_.push_back(c); });
    for (Canvas* c : canvases_) PaintCanvas(*c);
  }
  if (world_.time().frame_count % kTextKeepFrames == 0) DropUnusedTexts();
}

}  // namespace engine
