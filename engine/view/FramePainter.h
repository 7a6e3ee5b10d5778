#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/draw/SpriteAtlas.h"
#include "engine/view/ScaledLooks.h"
#include "engine/view/ViewText.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct _TTF_Font;

namespace engine {

class Camera;
class Canvas;
class Graphic;
class Image;
class SceneObject;
class Text;
class TileMap;
class World;
struct DrawItem;

// How a view draws what the game does not say.
struct ViewConfig {
  float tile_cell_size = 50;       // world units from one tile map cell's centre to the next
  float default_sprite_size = 48;  // world units of a sprite with neither a picture nor an atlas size
  // The font of texts and placeholder labels (a TrueType file); when it
  // cannot be opened the first font of kFallbackFonts that opens is used,
  // and failing those the built-in stroke font.
  std::string font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // On a renderer that blits on the processor, pictures may be drawn from
  // copies made ready at their drawn size and colour (ScaledLooks); false
  // draws each scaled and tinted by the renderer.
  bool ready_copies = true;
};
inline constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};
// Fonts that cover Japanese, the first found: a character the text font lacks
// is drawn from it.
inline constexpr const char* kWideFallbackFonts[] = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// Draws one World's frame onto an SDL renderer whose output (or logical
// size) is the Input's screen size in pixels:
//  1. the background of the first camera that is on (lowest depth), black
//     without one;
//  2. the visible tile maps' cells, each cell a square of its tile name's
//     colour (a lighter and a darker shade in a checker, so the grid shows);
//  3. the draw list in its order (sorting layer, order, creation) through that
//     camera (its position plus shake, `size` world units from the centre to
//     the top edge), each sprite its picture ("Sprites/<name>.png" in the
//     resources) or, without one, a placeholder: a shape in the name's colour
//     with the name's short form written on it. Sizes and pivots come from
//     the sprite's atlas ("atlas/image"): the one the game holds on the
//     World's SpriteAtlasShelf (a bundle's), else the built-in
//     "SpriteAtlas/<atlas>.json", else from the picture, else ViewConfig::default_sprite_size. Tint,
//     flips, world scale and rotation apply; a "Sprites/Fade" material fades
//     by its "_Fade" (1 shown, 0 gone), the state shaders tint; a
//     "Sprites/Distortion" material is drawn with alpha 1 - its
//     "_Desintegration_Value_1" (0 shown, 1 gone): a stand-in for a
//     dissolving shader this view does not have;
//  4. particles (a dot for each live particle, up to kMaxParticleDots a
//     system), but for those drawn over the canvases;
//  5. full-screen image effects (a veil in the kind's colour, by amount);
//  6. the canvases, bottom first: each one's images (colour, sprite, filled
//     types by fill amount, method and origin) and texts (size, colour,
//     alignment, rich-text colour tags, lines broken at spaces to fit the
//     widget's width), alpha through canvas groups, placed
//     by the canvas's own scaling from its reference resolution. Sprites
//     whose object lies in a canvas's tree (an item icon on a card, a
//     cut-in's picture) are drawn with that canvas, in canvas units, where
//     the topmost sprite of their group sits in the tree, the group in its
//     draw-list order (widgets below that place lie on top of them);
//  7. the particles of the systems drawn over the canvases (touch effects).
//
// Pictures and placeholders are made once per sprite name, rendered texts
// once per text and size (a text left unused for kTextKeepFrames frames is
// dropped), so a steady frame makes no texture. A picture that does not
// decode, or whose header names more than kMaxPictureSide pixels on a side
// (refused before it is decoded), is logged once with its name and drawn as
// the placeholder.
class FramePainter {
 public:
  static constexpr int kMaxParticleDots = 24;
  static constexpr int kMaxPictureSide = 8192;
  static constexpr std::int64_t kTextKeepFrames = 120;

  FramePainter(World& world, SDL_Renderer* renderer, ViewConfig config = {});
  ~FramePainter();
  FramePainter(const FramePainter&) = delete;
  FramePainter& operator=(const FramePainter&) = delete;

  // Draws the World as it is now (the draw list of its last Draw stage).
  void Paint();
  // The pixel format of the surface a renderer without a window or target
  // texture draws onto (an offscreen frame), for the copies it blits.
  void SetTargetFormat(std::uint32_t format) { target_format_ = format; }

  // Where a world point lands on the screen through the main camera, in the
  // renderer's pixels (origin top left); the screen centre without a camera.
  Vec2 WorldToPixel(Vec3 world_point) const;
  // Whether the text font is a TrueType file (false: the built-in font).
  bool HasTrueTypeFont() const { return font_ok_; }
  std::size_t SpriteTextureCount() const { return sprites_.size(); }
  // The sprite names drawn as placeholders so far (each once, as made).
  const std::vector<std::string>& PlaceholderNames() const { return placeholder_names_; }
  std::size_t TextTextureCount() const { return texts_.size(); }
  // The copies made ready for 1:1 blits; null on a renderer that scales and
  // tints as it draws (an accelerated one) or draws scaled for its window.
  const ScaledLooks* Looks() const { return looks_.get(); }

 private:
  struct SpriteLook {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;  // its pixels, kept for the ready copies
    Vec2 size;                       // world units
    Vec2 pivot{0.5f, 0.5f};          // 0..1 of the size from the lower left
    Color tint{1, 1, 1, 1};          // the atlas's colour
    bool picture = false;
    // Nine-slice border of a picture, in its pixels (0: stretched whole),
    // and the picture's pixel size.
    float border = 0;
    Vec2 pixels;
  };
  struct TextLook {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t used_frame = 0;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

  // Sets up the ready copies for this paint's renderer and target.
  void PrepareLooks();
  // Copies a picture 1:1 onto `at`, the size it is drawn at, from its ready
  // copy; false while there is none (the caller draws it scaled and tinted).
  bool DrawReady(SDL_Texture* texture, SDL_Surface* surface, const SDL_Rect& at, SDL_Color color, bool flip_x,
                 bool flip_y, int border_x = 0, int border_y = 0, int drawn_border_x = 0,
                 int drawn_border_y = 0);
  // Copies a ready copy 1:1 with its top left corner at `at` (plus its offset).
  void CopyReady(const ScaledLooks::Ready& ready, SDL_Point at);
  void ChooseCamera();
  // Whether the object lies in a canvas's tree (a canvas on it or above it).
  // The answer of each object walked is kept for the rest of the paint, so
  // the sprites of one tree walk their shared ancestors once.
  bool InCanvasTree(const SceneObject& object);
  void PaintTileMaps();
  void PaintSprite(const DrawItem& item);
  // The particles drawn under the canvases, or those drawn over them.
  void PaintParticles(bool over_canvases);
  void PaintEffects();
  void PaintCanvas(Canvas& canvas);
  void PaintTree(SceneObject& object, const Canvas& canvas, float alpha);
  // A sprite of a canvas's tree: its picture in the object's own space,
  // placed on the screen through the canvas.
  void PaintCanvasSprite(const DrawItem& item, float alpha);
  void PaintImage(const Image& image, float alpha);
  void PaintText(const Text& text, float alpha);

  // Widgets' placeholders are always boxes (a widget fills its rectangle).
  const SpriteLook& LookOf(std::string_view sprite, bool widget = false);
  const engine::AtlasSprite* AtlasSprite(std::string_view sprite);
  // The placeholder's texture; its pixels in *surface.
  SDL_Texture* PlaceholderTexture(std::string_view sprite, Vec2 size, bool box, SDL_Surface** surface);
  // column: 0 left, 1 centre, 2 right (how lines align in the block);
  // wrap_width: pixels a line may take before it breaks at a space, 0 for no limit.
  const TextLook* TextOf(std::string_view text, int pixel_size, int column, int wrap_width);
  // Text in white (tags in their colours) on a transparent surface; null for empty text.
  SDL_Surface* RenderText(std::string_view text, int pixel_size, int column, int wrap_width);
  SDL_Surface* RenderLine(std::string_view line, int pixel_size, Color color);
  _TTF_Font* FontFor(int pixel_size);
  // The wide fallback font at a size; null without one.
  _TTF_Font* WideFontFor(int pixel_size);
  void OpenFont();
  void DropUnusedTexts();
  // Triangles of a texture; those of a widget or a canvas's sprite, which
  // mostly stand still (`steady`: the texture's pixels), from a ready copy
  // when there is one.
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                int index_count, SDL_Surface* steady = nullptr);

  World& world_;
  SDL_Renderer* renderer_;
  ViewConfig config_;
  std::string font_file_;
  bool font_ok_ = false;
  bool font_checked_ = false;
  std::unordered_map<int, _TTF_Font*> fonts_;
  std::string wide_font_file_;  // empty: none found
  std::unordered_map<int, _TTF_Font*> wide_fonts_;
  StringMap<SpriteLook> sprites_;
  StringMap<SpriteLook> widget_sprites_;
  StringMap<std::optional<SpriteAtlas>> atlases_;
  // The nine-slice borders of the pictures (Sprites/borders.json), read once.
  StringMap<float> borders_;
  std::vector<std::string> placeholder_names_;
  bool borders_read_ = false;  // built-in atlases; nullopt: missing
  StringMap<TextLook> texts_;
  std::string key_;  // reused look-up key of texts
  std::vector<TextRun> runs_;
  // The main camera of the frame being painted.
  bool have_camera_ = false;
  Vec3 view_position_{};
  float view_size_ = 480;
  Color background_{0, 0, 0, 1};
  float screen_w_ = 640;
  float screen_h_ = 960;
  std::vector<Camera*> cameras_;
  std::vector<Canvas*> canvases_;
  // The frame's sprites under a canvas, by the topmost sprite object of
  // their group (sorted by it, then by draw-list order).
  struct CanvasSprite {
    const SceneObject* group;
    std::size_t order;
    const DrawItem* item;
  };
  std::vector<CanvasSprite> canvas_sprites_;
  // Objects' answers of InCanvasTree this paint, a slot by the object's address.
  struct TreeAnswer {
    const SceneObject* object = nullptr;
    std::uint64_t paint = 0;
    bool in_canvas = false;
  };
  static constexpr int kTreeAnswerBits = 10;
  static constexpr std::size_t kTreeAnswers = std::size_t{1} << kTreeAnswerBits;
  static std::size_t TreeSlot(const SceneObject* object);
  std::vector<TreeAnswer> tree_answers_ = std::vector<TreeAnswer>(kTreeAnswers);
  std::uint64_t paint_count_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::uint32_t target_format_ = 0;  // SDL_PIXELFORMAT_UNKNOWN: the window's or target's
  std::unique_ptr<ScaledLooks> looks_;
  std::uint32_t looks_format_ = 0;
};

}  // namespace engine
