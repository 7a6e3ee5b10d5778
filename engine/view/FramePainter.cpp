/*
 * Draws one frame of a World with an SDL renderer, back to front: world-space layers first, then
 * the canvases, then the particles meant to lie over them. Paint reads the screen size, prepares
 * the ready copies and picks the camera before anything else, because WorldToPixel and the
 * painters below rely on the members these steps set. Draw-list sprites either go straight to the
 * screen or are set aside, sorted by group, until PaintTree reaches their object. Most pictures
 * are first offered to the ready copies through DrawReady or Geometry, and are scaled, tinted or
 * drawn as triangles by SDL when there is none. World and canvas coordinates have y up and SDL has
 * y down, so each conversion subtracts y from a height.
 */
#include "engine/view/FramePainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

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
#include "engine/view/FramePainterPixels.h"

namespace engine {

using detail::ToByte;
using detail::ToSdl;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Turns counter-clockwise where y points up. Zero degrees returns the vector untouched, so it
// picks up no rounding error.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// How a sprite material's shader changes its look: a tint and an alpha factor.
Color MaterialTint(const Material& m) {
  // The result is multiplied into the sprite's colour, so white means no change; an unknown shader
  // name also ends up there at the last return.
  if (m.shader.empty() || m.shader == "Sprites/Default") return {1, 1, 1, 1};
  if (m.shader == "Sprites/Fade") return {1, 1, 1, std::clamp(m.GetFloat("_Fade", 1), 0.0f, 1.0f)};
  // The alpha runs against the value: 0.25 leaves 0.75, and anything from 1 up is fully gone,
  // which lets the callers skip the sprite.
  if (m.shader == "Sprites/Distortion")
    return {1, 1, 1, std::clamp(1.0f - m.GetFloat("_Desintegration_Value_1", 0), 0.0f, 1.0f)};
  if (m.shader == "Sprites/Damage") return {1, 0.45f, 0.45f, 1};
  if (m.shader == "Sprites/Muteki") return {1, 1, 1, 0.55f};
  if (m.shader == "Sprites/Buff") return {1, 0.9f, 0.6f, 1};
  if (m.shader == "Sprites/Debuff") return {0.6f, 0.6f, 1, 1};
  if (m.shader == "Sprites/Poison") return {0.75f, 0.45f, 1, 1};
  if (m.shader == "Sprites/Paralyze") return {1, 1, 0.4f, 1};
  return {1, 1, 1, 1};
}

// Position and size are truncated separately, unlike RoundedRect: x 10.7 with width 20.6 gives 10
// and 20.
SDL_Rect TruncatedRect(const SDL_FRect& r) {
  return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// The whole pixels whose centres a rectangle covers, as triangles fill them.
SDL_Rect RoundedRect(const SDL_FRect& r) {
  // Both edges are rounded and the width is their difference, so rectangles that share an edge
  // neither overlap nor leave a gap. With x 10.4 and width 5.3 the edges 10.4 and 15.7 become 10
  // and 16, a width of 6, where rounding the width alone would give 5.
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  return SDL_Rect{x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0,
                  static_cast<int>(std::lround(r.y + r.h)) - y0};
}

// Whether a widget's local axes, on the screen, are upright (no rotation or
// shear), so its rectangle is a rectangle of the screen.
bool Upright(Vec2 ax, Vec2 ay) {
  // The tolerance grows with the axes' length, so the test means the same at any canvas scale.
  // Mirrored (negative) axes pass, and callers turn them into flips; an axis of zero length fails.
  const float tolerance = 1e-4f * (std::fabs(ax.x) + std::fabs(ay.y));
  return std::fabs(ax.y) <= tolerance && std::fabs(ay.x) <= tolerance && ax.x != 0 && ay.y != 0;
}

// The screen rectangle (origin top left) of local box lo..hi through the
// upright axes from p0, on a screen h pixels high.
SDL_FRect ScreenBox(Vec2 p0, Vec2 ax, Vec2 ay, Vec2 lo, Vec2 hi, float h) {
  // With h 960, p0.y 100, ay.y 2 and a box from 0 to 50, the edges land at 860 and 760, giving y
  // 760 and height 100. Taking the minimum and the absolute difference keeps the size positive
  // when an axis is mirrored.
  const float x0 = p0.x + ax.x * lo.x, x1 = p0.x + ax.x * hi.x;
  const float y0 = h - (p0.y + ay.y * lo.y), y1 = h - (p0.y + ay.y * hi.y);
  return SDL_FRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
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
  // The ready copies are looked up by the surfaces freed below, so they go first. The renderer
  // must still exist at this point, since SDL destroys a renderer's textures along with it.
  looks_.reset();
  for (auto* cache : {&sprites_, &widget_sprites_})
    for (auto& [name, look] : *cache) {
      if (look.texture) SDL_DestroyTexture(look.texture);
      if (look.surface) SDL_FreeSurface(look.surface);
    }
  for (auto& [key, look] : texts_) {
    if (look.texture) SDL_DestroyTexture(look.texture);
    if (look.surface) SDL_FreeSurface(look.surface);
  }
  for (auto* fonts : {&fonts_, &wide_fonts_})
    for (auto& [size, font] : *fonts)
      if (font) TTF_CloseFont(font);
  // Comes after the fonts are closed, because SDL_ttf must still be initialised for TTF_CloseFont.
  if (font_checked_ && font_ok_) TTF_Quit();
}

void FramePainter::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                            int index_count, SDL_Surface* steady) {
  // Only callers that pass the texture's pixels as steady get a lookup; the others always reach
  // SDL_RenderGeometry. FindShape fills in the origin at which the copy belongs.
  if (looks_ && steady) {
    SDL_Point origin{0, 0};
    if (const ScaledLooks::Ready* ready =
            looks_->FindShape(ScaledLooks::Shape{steady, vertices, count, indices, index_count}, &origin)) {
      CopyReady(*ready, origin);
      return;
    }
  }
  SDL_RenderGeometry(renderer_, texture, vertices, count, indices, index_count);
}

void FramePainter::PrepareLooks() {
  // Ready copies serve a renderer that blits on the processor, at one pixel
  // per pixel: an accelerated one scales and tints for free as it draws.
  SDL_RendererInfo info;
  // A renderer scale other than 1 would stretch the copies, which are made to be blitted pixel for
  // pixel. Whenever a condition below fails, looks_ becomes null, and that alone switches off the
  // ready path in DrawReady, Geometry and the painters.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (!config_.ready_copies || SDL_GetRendererInfo(renderer_, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0 || sx != 1 || sy != 1) {
    looks_.reset();
    return;
  }
  // The format comes from the current render target if there is one, else from the window, else
  // from SetTargetFormat.
  std::uint32_t format = target_format_;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
  } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
    format = SDL_GetWindowPixelFormat(window);
  }
  // Copies are made in one pixel format, so a change of target format throws all of them away and
  // starts a new set.
  if (!looks_ || looks_format_ != format) {
    looks_ = std::make_unique<ScaledLooks>(renderer_, format);
    looks_format_ = format;
  }
  looks_->BeginPaint();
}

bool FramePainter::DrawReady(SDL_Texture* texture, SDL_Surface* surface, const SDL_Rect& at, SDL_Color color,
                             bool flip_x, bool flip_y, int border_x, int border_y, int drawn_border_x,
                             int drawn_border_y) {
  // False is not an error: it tells the caller to draw the picture itself.
  if (!looks_ || !surface) return false;
  // Even a picture drawn as it is goes through a copy: in the frame's pixel
  // format (a blit between formats is several times slower), cropped to
  // what shows, unblended where opaque.
  ScaledLooks::Request r;
  r.source = surface;
  r.width = at.w;
  r.height = at.h;
  r.color = color;
  r.flip_x = flip_x;
  r.flip_y = flip_y;
  r.border_x = border_x;
  r.border_y = border_y;
  r.drawn_border_x = drawn_border_x;
  r.drawn_border_y = drawn_border_y;
  const ScaledLooks::Ready* ready = looks_->Find(r);
  if (!ready) return false;
  CopyReady(*ready, SDL_Point{at.x, at.y});
  return true;
}

void FramePainter::CopyReady(const ScaledLooks::Ready& ready, SDL_Point at) {
  // A ready entry without a texture draws nothing but still counts as drawn, because DrawReady
  // returns true after this call and its caller does not fall back.
  if (!ready.texture) return;
  const SDL_Point corner{at.x + ready.offset.x, at.y + ready.offset.y};
  if (ready.pieces.empty()) {
    const SDL_Rect dst{corner.x, corner.y, ready.size.x, ready.size.y};
    SDL_RenderCopy(renderer_, ready.texture, nullptr, &dst);
    return;
  }
  // Each piece's rectangle serves both as the source area and as the offset from the corner, so
  // pieces keep their places. The blend mode is set for each piece because opaque ones can be
  // copied without blending.
  for (const ScaledLooks::Piece& piece : ready.pieces) {
    SDL_SetTextureBlendMode(ready.texture, piece.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect dst{corner.x + piece.rect.x, corner.y + piece.rect.y, piece.rect.w, piece.rect.h};
    SDL_RenderCopy(renderer_, ready.texture, &piece.rect, &dst);
  }
}

void FramePainter::ChooseCamera() {
  // OnCameras fills cameras_, and only the first entry is used.
  world_.State<Cameras>().OnCameras(cameras_);
  have_camera_ = !cameras_.empty();
  if (have_camera_) {
    const Camera* c = cameras_.front();
    view_position_ = c->ViewPosition();
    // WorldToPixel divides by the view size, so a size of zero or less is replaced by 1.
    view_size_ = c->size > 0 ? c->size : 1.0f;
    background_ = c->background;
  } else {
    view_position_ = {};
    // Half the screen height makes one world unit one pixel, with the world's origin at the
    // screen's centre.
    view_size_ = screen_h_ / 2;
    background_ = Color{0, 0, 0, 1};
  }
}

// Valid only after Paint has set the screen size and ChooseCamera the view. On a 640 by 960 screen
// with view size 240 a unit is 2 pixels, so a point 10 right of and 20 above the camera lands at
// (340, 440). The z coordinate is ignored.
Vec2 FramePainter::WorldToPixel(Vec3 p) const {
  const float ppu = (screen_h_ / 2) / view_size_;
  return Vec2{screen_w_ / 2 + (p.x - view_position_.x) * ppu, screen_h_ / 2 - (p.y - view_position_.y) * ppu};
}

// Keeps the top kTreeAnswerBits bits of the product, so with 10 bits the slot is 0 to 1023 and
// always inside tree_answers_. Two objects may share a slot, which is why InCanvasTree compares
// the stored pointer.
std::size_t FramePainter::TreeSlot(const SceneObject* object) {
  // Fibonacci hashing: objects laid out at a fixed stride spread over every slot.
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull) >>
                                  (64 - kTreeAnswerBits));
}

// Climbs from the object until it meets a canvas, an ancestor whose answer is already known, or
// the root, then stores the answer for the objects it passed.
bool FramePainter::InCanvasTree(const SceneObject& object) {
  constexpr int kMaxKept = 32;
  const SceneObject* walked[kMaxKept];
  int n = 0;
  bool in_canvas = false;
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
    // An entry counts only if both the object and the paint number match, so answers from earlier
    // paints expire without the table being cleared, and a slot taken over by another object
    // simply causes a fresh walk.
    const TreeAnswer& known = tree_answers_[TreeSlot(o)];
    if (known.object == o && known.paint == paint_count_) {
      in_canvas = known.in_canvas;
      break;
    }
    // In a chain deeper than kMaxKept the higher ancestors are not stored; the answer is still
    // right, only less of it is reused.
    if (n < kMaxKept) walked[n++] = o;
    if (o->GetComponent<Canvas>() != nullptr) {
      in_canvas = true;
      break;
    }
  }
  // Every object walked is below the canvas found, or below none.
  for (int i = 0; i < n; ++i)
    tree_answers_[TreeSlot(walked[i])] = TreeAnswer{walked[i], paint_count_, in_canvas};
  return in_canvas;
}

void FramePainter::PaintTileMaps() {
  if (!world_.HasState<TileMaps>()) return;
  const float ppu = (screen_h_ / 2) / view_size_;
  for (const TileMap* map : world_.State<TileMaps>().Shown()) {
    const Vec3 origin = map->object().WorldPosition();
    const Vec3 scale = map->object().WorldScale();
    const float cw = config_.tile_cell_size * scale.x, ch = config_.tile_cell_size * scale.y;
    const CellBounds b = map->cellBounds();
    // The upper bounds are exclusive: x_min -2 with size_x 4 covers columns -2 to 1.
    for (int y = b.y_min; y < b.y_min + b.size_y; ++y)
      for (int x = b.x_min; x < b.x_min + b.size_x; ++x) {
        const std::string_view tile = map->GetTile(x, y);
        if (tile.empty()) continue;
        Color c = PlaceholderColor(tile);
        // Neighbouring cells differ in whether x + y is odd, also for negative coordinates, so the
        // two shades alternate in both directions.
        const float shade = ((x + y) & 1) ? 0.82f : 0.95f;
        c = Color{c.r * shade, c.g * shade, c.b * shade, 1};
        // A cell's coordinates name its centre, so cell (0, 0) is centred on the map's origin and
        // the rectangle below is moved back by half a cell.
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
  // Written as a negated comparison so that a NaN alpha is skipped as well.
  if (!(c.a > 0) || !look.texture) return;
  const Vec2 size{look.size.x * item.scale.x, look.size.y * item.scale.y};
  // The box is placed so that the pivot falls on the item's position: a size of 100 by 50 with
  // pivot (0.5, 0) spans -50 to 50 across and 0 to 50 up.
  const Vec2 lo{-look.pivot.x * size.x, -look.pivot.y * size.y};
  const Vec2 hi{lo.x + size.x, lo.y + size.y};
  if (item.rotation == 0) {
    // Upright: a scaled copy, far cheaper on the software renderer than
    // triangles; negative scales and flips become the copy's flips.
    const Vec2 a = WorldToPixel(Vec3{item.position.x + lo.x, item.position.y + hi.y, 0});
    const Vec2 b = WorldToPixel(Vec3{item.position.x + hi.x, item.position.y + lo.y, 0});
    // A negative scale swaps the two corners, which counts as a flip; together with the item's own
    // flip it cancels out, hence the inequality.
    const bool fx = item.flip_x != (b.x < a.x), fy = item.flip_y != (b.y < a.y);
    const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    const SDL_Color col = ToSdl(c);
    // The software renderer places a copy at the whole pixels its
    // rectangle truncates to; a ready copy of that size is blitted 1:1.
    const SDL_Rect at = TruncatedRect(dst);
    if (DrawReady(look.texture, look.surface, at, col, fx, fy)) {
      return;
    }
    // Colour and alpha modulation stay on the texture after the draw, so each path that uses a
    // shared texture sets them again first.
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
  // The v coordinate 0 is the picture's top row, so it goes with the upper corners.
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const SDL_Color col = ToSdl(c);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // The corners are measured from the pivot, so the sprite turns about its pivot and not about
    // its middle.
    const Vec2 w = Rotate(corners[i], item.rotation);
    v[i] = Vertex(WorldToPixel(Vec3{item.position.x + w.x, item.position.y + w.y, 0}), col, uv[i]);
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  // The tint already sits in the vertex colours; a modulation left by an earlier upright draw
  // would tint the sprite twice.
  SDL_SetTextureColorMod(look.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(look.texture, 255);
  Geometry(look.texture, v, 4, kQuad, 6);
}

// Called twice in a paint, once with each value, so every shown system is drawn in just one of the
// two passes.
void FramePainter::PaintParticles(bool over_canvases) {
  if (!world_.HasState<ParticleSystems>()) return;
  SDL_SetRenderDrawColor(renderer_, 255, 250, 220, 210);
  for (const ParticleSystem* p : world_.State<ParticleSystems>().Shown()) {
    if (p->over_canvases != over_canvases) continue;
    const int n = std::min(p->ParticleCount(), kMaxParticleDots);
    if (n <= 0) continue;
    const Vec2 centre = WorldToPixel(p->Position());
    for (int i = 0; i < n; ++i) {
      // Spread on a small spiral so a count reads as a cloud.
      const float a = static_cast<float>(i) * 2.39996f;
      // A radius growing with the square root keeps the dots about evenly dense: dot 0 sits at the
      // centre, dot 4 is 6 pixels out and dot 23 about 14. Subtracting 2 centres the 4-pixel
      // square.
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
    // An amount of 1 gives an alpha of 0.45, so at that strength the scene still shows through the
    // veil.
    const float a = e->Amount() * 0.45f;
    if (!(a > 0)) continue;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a));
    SDL_RenderFillRectF(renderer_, nullptr);
  }
}

// Tries the cheap way first, a ready copy or a plain filled rectangle for a whole and upright
// image; everything else is built as triangles in vertices_ and indices_ and sent through
// Geometry.
void FramePainter::PaintImage(const Image& image, float alpha) {
  const RectTransform* rect = image.rect();
  if (!rect) return;
  Color c = image.DrawnColor();
  c.a *= alpha;
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;
  float border = 0;
  Vec2 pixels;
  if (!image.sprite.empty()) {
    const SpriteLook& look = LookOf(image.sprite, true);
    texture = look.texture;
    surface = look.surface;
    c = Mul(c, look.tint);
    border = look.border;
    pixels = look.pixels;
  }
  if (!(c.a > 0)) return;
  UiSystem& ui = UiSystem::Of(world_);
  const SceneObject& o = image.object();
  // Three mapped points describe the whole transform: where the local origin lands and how far one
  // local unit moves on the screen along x and along y. If any of them cannot be mapped the image
  // is not drawn.
  const auto p0 = ui.LocalToScreen(o, {0, 0});
  const auto px = ui.LocalToScreen(o, {1, 0});
  const auto py = ui.LocalToScreen(o, {0, 1});
  if (!p0 || !px || !py) return;
  const Vec2 ax = *px - *p0, ay = *py - *p0;
  const Rect r = rect->LocalRect();
  // Local point (and its place 0..1 in the rectangle) to a vertex.
  const SDL_Color col = ToSdl(c);
  // Takes fractions of the rectangle from its lower left corner. The texture's v runs downwards,
  // hence 1 - fy.
  auto vertex = [&](float fx, float fy) {
    const Vec2 local{r.x + fx * r.width, r.y + fy * r.height};
    const Vec2 screen = *p0 + ax * local.x + ay * local.y;
    return Vertex(Vec2{screen.x, screen_h_ - screen.y}, col, Vec2{fx, 1 - fy});
  };
  // std::clamp lets NaN through, and NaN would then pass neither the full nor the empty test below
  // and reach the conversion to an integer step count; it is treated as an empty gauge instead.
  const float fill = std::clamp(std::isnan(image.fill_amount) ? 0.0f : image.fill_amount, 0.0f, 1.0f);
  // The fill amount matters only to the Filled type; other types are always drawn whole.
  const bool whole = image.type != Image::Type::Filled || fill >= 1;
  if (looks_ && whole && Upright(ax, ay)) {
    const SDL_FRect box =
        ScreenBox(*p0, ax, ay, Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y + r.height}, screen_h_);
    const SDL_Rect at = RoundedRect(box);
    // Without a texture the image is a plain coloured box. One that rounds to no pixels is left
    // out, and both cases are finished here.
    if (!texture) {
      if (at.w > 0 && at.h > 0) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(renderer_, &at);
      }
      return;
    }
    // A mirrored axis and a negative size each turn the picture over, and the two together cancel.
    const bool flip_x = (ax.x < 0) != (r.width < 0), flip_y = (ay.y < 0) != (r.height < 0);
    int bx = 0, by = 0, dbx = 0, dby = 0;
    if (border > 0 && image.type != Image::Type::Filled && pixels.x > 0 && pixels.y > 0) {
      // Nine-sliced as below: a corner takes as many local units as the
      // picture's pixels, at most half the rectangle.
      const float ux = std::min(border, std::fabs(r.width) / 2),
                  uy = std::min(border, std::fabs(r.height) / 2);
      // The first pair of borders is cut from the picture, in its own pixels, and the second is
      // what they cover on the screen. A border of 20 on a wide enough rectangle at 1.5 pixels a
      // unit gives 20 and 30. On a rectangle 30 units wide, 45 pixels on the screen, it gives 15
      // and 22, because half the width caps both and the two corners must not overlap.
      bx = std::min(static_cast<int>(std::lround(ux)), static_cast<int>(pixels.x) / 2);
      by = std::min(static_cast<int>(std::lround(uy)), static_cast<int>(pixels.y) / 2);
      dbx = std::min(static_cast<int>(std::lround(ux * std::fabs(ax.x))), at.w / 2);
      dby = std::min(static_cast<int>(std::lround(uy * std::fabs(ay.y))), at.h / 2);
    }
    if (DrawReady(texture, surface, at, col, flip_x, flip_y, bx, by, dbx, dby)) {
      return;
    }
  }
  vertices_.clear();
  indices_.clear();
  if (texture && border > 0 && image.type != Image::Type::Filled && pixels.x > 0 && pixels.y > 0) {
    // Nine-sliced: the corners keep their size (a border of the picture's
    // pixels is as many local units), the edges and the middle stretch.
    const float bx = std::min(border, std::fabs(r.width) / 2), by = std::min(border, std::fabs(r.height) / 2);
    // The same cuts are expressed twice, as fractions of the rectangle and of the picture. A
    // border of 16 on a 200 unit wide rectangle with a 64 pixel picture cuts the rectangle at 0.08
    // and 0.92 but the picture at 0.25 and 0.75.
    const float xs[4] = {0, bx / r.width, 1 - bx / r.width, 1};
    const float ys[4] = {0, by / r.height, 1 - by / r.height, 1};
    const float us[4] = {0, bx / pixels.x, 1 - bx / pixels.x, 1};
    const float vs[4] = {0, by / pixels.y, 1 - by / pixels.y, 1};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        SDL_Vertex v = vertex(xs[i], ys[j]);
        // The vertex helper maps the picture evenly over the rectangle, so its texture coordinate
        // is replaced by the sliced one, again turned over because vs counts from the bottom.
        v.tex_coord = SDL_FPoint{us[i], 1 - vs[j]};
        vertices_.push_back(v);
      }
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // The vertices form rows of four from the bottom, so a is the cell's lower left and a + 5
        // its upper right. The middle cell, a = 5, becomes triangles 5, 6, 10 and 5, 10, 9.
        const int a = j * 4 + i;
        for (const int k : {a, a + 1, a + 5, a, a + 5, a + 4}) indices_.push_back(k);
      }
  } else if (whole) {
    vertices_ = {vertex(0, 0), vertex(1, 0), vertex(1, 1), vertex(0, 1)};
    indices_ = {0, 1, 2, 0, 2, 3};
  } else if (fill <= 0) {
    return;
  } else if (image.fill_method == Image::FillMethod::Horizontal ||
             image.fill_method == Image::FillMethod::Vertical) {
    // Only one edge moves: a fill of 0.3 ends at 0.3 from origin 0 and starts at 0.7 from origin
    // 1. Texture coordinates follow the same fractions, so the picture is cut off and not
    // squeezed.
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
    // One step covers at most 10 degrees, with no fewer than two steps: a full circle filled to
    // 0.25 sweeps 90 degrees in 9 steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * fill / 10.0f)));
    for (int i = 0; i <= steps; ++i) {
      const float a = (start - sweep * fill * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
      // Out to the rectangle's edge along the ray.
      const float dx = std::cos(a), dy = std::sin(a);
      // Finds the nearest side the ray meets, skipping sides it runs almost parallel to so that
      // nothing is divided by nearly zero. From the centre (0.5, 0.5) at 45 degrees both sides
      // give about 0.707, which is the corner (1, 1).
      float t = 1e9f;
      if (dx > 1e-6f) t = std::min(t, (1 - centre.x) / dx);
      if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
      if (dy > 1e-6f) t = std::min(t, (1 - centre.y) / dy);
      if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
      if (t > 1e8f) t = 0;
      vertices_.push_back(vertex(centre.x + dx * t, centre.y + dy * t));
      // Vertex 0 is the fan's centre, so rim point i has index i + 1; the first rim point has no
      // predecessor and makes no triangle.
      if (i > 0) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
      }
    }
  }
  // The colour is carried by the vertices, so any modulation left on the shared texture is
  // cleared.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  Geometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()), whole ? surface : nullptr);  // a gauge's fill moves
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
  // Screen pixels per local unit, taken from the height: a widget 60 units high that covers 120
  // pixels gives 2, so font size 24 is rendered at 48 pixels. Rendering at the final size is what
  // lets the text be copied unscaled below.
  const float per_unit = size.y != 0 ? box->height / std::fabs(size.y) : 1.0f;
  const int pixel_size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(text.font_size) * per_unit)));
  // The alignment's number counts row by row, three to a row: 5 is column 2 and row 1,
  // right-aligned and vertically centred.
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre, 2 right/lower
  const TextLook* look = TextOf(text.text, pixel_size, column, static_cast<int>(box->width));
  if (!look) return;
  // The screen box has y up, so its yMax is the upper edge, and subtracting it from the height
  // gives SDL's top.
  const float top = screen_h_ - box->yMax();
  const float x = column == 0   ? box->x
                  : column == 1 ? box->x + (box->width - look->width) / 2
                                : box->xMax() - look->width;
  const float y = row == 0   ? top
                  : row == 1 ? top + (box->height - look->height) / 2
                             : top + box->height - look->height;
  // Rounded to whole pixels in the same way as the fallback below, so the text does not shift
  // between the two ways of drawing it.
  const SDL_Rect at{static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), look->width,
                    look->height};
  if (DrawReady(look->texture, look->surface, at, ToSdl(c), false, false)) {
    return;
  }
  SDL_SetTextureColorMod(look->texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(look->texture, ToByte(c.a));
  const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(look->width),
                      static_cast<float>(look->height)};
  SDL_RenderCopyF(renderer_, look->texture, nullptr, &dst);
}

// Depth first: an object's widgets come before its sprites, and those before its children, so
// later children lie on top. The alpha is passed by value, so a group affects its own subtree but
// not its siblings.
void FramePainter::PaintTree(SceneObject& object, const Canvas& canvas, float alpha) {
  if (!object.activeInHierarchy()) return;
  // A nested canvas that is on is left to its own PaintCanvas call, which starts again at alpha 1;
  // one that is off is walked like any other object.
  if (&object != &canvas.object())
    if (auto* inner = object.GetComponent<Canvas>(); inner && inner->IsActiveAndEnabled()) return;
  // Groups are gathered in a pass of their own so that they also fade widgets that come before
  // them in the component list. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
  for (const auto& c : object.components()) {
    Component* comp = c.get();
    if (comp->IsBeingDestroyed() || !comp->enabled()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
      alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
  }
  // Alpha can only shrink further down, so the whole subtree can be skipped.
  if (!(alpha > 0)) return;
  for (const auto& c : object.components()) {
    Component* comp = c.get();
    if (comp->IsBeingDestroyed() || !comp->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(comp))
      PaintImage(*image, alpha);
    else if (auto* text = dynamic_cast<Text*>(comp))
      PaintText(*text, alpha);
  }
  if (!canvas_sprites_.empty()) {
    // The binary search depends on Paint having sorted canvas_sprites_ by group with this same
    // std::less comparison.
    const auto first = std::lower_bound(canvas_sprites_.begin(), canvas_sprites_.end(), &object,
                                        [](const CanvasSprite& s, const SceneObject* o) {
                                          return std::less<const SceneObject*>()(s.group, o);
                                        });
    for (auto it = first; it != canvas_sprites_.end() && it->group == &object; ++it)
      PaintCanvasSprite(*it->item, alpha);
  }
  for (SceneObject* child : object.children()) PaintTree(*child, canvas, alpha);
}

void FramePainter::PaintCanvasSprite(const DrawItem& item, float alpha) {
  const SpriteLook& look = LookOf(item.sprite);
  Color c = Mul(Mul(item.color, look.tint), item.material ? MaterialTint(*item.material) : Color{1, 1, 1, 1});
  c.a *= alpha;
  if (!(c.a > 0) || !look.texture) return;
  UiSystem& ui = UiSystem::Of(world_);
  // The renderer is not null here, because Paint sets aside only items that have one.
  const SceneObject& o = item.renderer->object();
  const auto p0 = ui.LocalToScreen(o, {0, 0});
  const auto px = ui.LocalToScreen(o, {1, 0});
  const auto py = ui.LocalToScreen(o, {0, 1});
  if (!p0 || !px || !py) return;
  const Vec2 ax = *px - *p0, ay = *py - *p0;
  // The item's own scale, position and rotation are not applied, since the axes from LocalToScreen
  // already place the object's local space on the screen.
  const Vec2 lo{-look.pivot.x * look.size.x, -look.pivot.y * look.size.y};
  const Vec2 hi{lo.x + look.size.x, lo.y + look.size.y};
  const SDL_Color col = ToSdl(c);
  if (looks_ && Upright(ax, ay)) {
    const SDL_Rect at = RoundedRect(ScreenBox(*p0, ax, ay, lo, hi, screen_h_));
    if (DrawReady(look.texture, look.surface, at, col, item.flip_x != (ax.x < 0),
                  item.flip_y != (ay.y < 0))) {
      return;
    }
  }
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (item.flip_x) std::swap(u0, u1);
  if (item.flip_y) std::swap(v0, v1);
  // A mirrored axis moves the corners themselves, so only the item's own flips change the texture
  // coordinates here, while the ready copy above needs both combined.
  const Vec2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};  // top left, clockwise
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 screen = *p0 + ax * corners[i].x + ay * corners[i].y;
    v[i] = Vertex(Vec2{screen.x, screen_h_ - screen.y}, col, uv[i]);
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(look.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(look.texture, 255);
  Geometry(look.texture, v, 4, kQuad, 6, look.surface);
}

void FramePainter::PaintCanvas(Canvas& canvas) {
  if (!canvas.IsActiveAndEnabled()) return;
  PaintTree(canvas.object(), canvas, 1.0f);
}

void FramePainter::Paint() {
  const Input& input = Input::Of(world_);
  screen_w_ = static_cast<float>(input.screen_width());
  screen_h_ = static_cast<float>(input.screen_height());
  // Raised before any InCanvasTree call, so that answers from the previous paint no longer match.
  ++paint_count_;
  PrepareLooks();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Must come before the clear, which uses the background it picks.
  ChooseCamera();
  SDL_SetRenderDrawColor(renderer_, ToByte(background_.r), ToByte(background_.g), ToByte(background_.b), 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  PaintTileMaps();
  // The entries point into the draw list, so they hold only while that list stays unchanged during
  // this paint. Clearing happens even without a Drawing state, so PaintTree can't meet old
  // pointers.
  canvas_sprites_.clear();
  if (world_.HasState<Drawing>()) {
    const auto& list = world_.State<Drawing>().DrawList();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const DrawItem& item = list[i];
      const SceneObject* o = item.renderer != nullptr ? &item.renderer->object() : nullptr;
      if (o == nullptr || !InCanvasTree(*o)) {
        PaintSprite(item);
        continue;
      }
      // Climbs while the parent also has a sprite: for a glow sprite under an icon sprite under a
      // card without one, both sprites get the icon as their group and are drawn together when
      // PaintTree reaches it.
      const SceneObject* group = o;
      while (group->parent() != nullptr && group->parent()->GetComponent<SpriteRenderer>() != nullptr)
        group = group->parent();
      canvas_sprites_.push_back({group, i, &item});
    }
    // Within a group the draw-list index decides, which also leaves no ties for the unstable
    // std::sort. The order between groups follows addresses and does not affect the picture, since
    // PaintTree looks each group up by its object.
    std::sort(
        canvas_sprites_.begin(), canvas_sprites_.end(), [](const CanvasSprite& a, const CanvasSprite& b) {
          return a.group != b.group ? std::less<const SceneObject*>()(a.group, b.group) : a.order < b.order;
        });
  }
  PaintParticles(false);
  PaintEffects();
  if (world_.HasState<UiSystem>()) {
    canvases_.clear();
    UiSystem::Of(world_).ForEachCanvas([this](Canvas* c) { canvases_.push_back(c); });
    for (Canvas* c : canvases_) PaintCanvas(*c);
  }
  PaintParticles(true);
  // The sweep for unused texts runs only on every kTextKeepFrames-th frame: 0, 120, 240 and so on.
  if (world_.time().frame_count % kTextKeepFrames == 0) DropUnusedTexts();
}

}  // namespace engine
