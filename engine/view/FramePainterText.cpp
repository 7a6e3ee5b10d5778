// The texts of FramePainter: the TrueType font, or the built-in stroke font
// without one, words placed on lines, and the rendered texts kept by text and size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/view/FramePainter.h"
#include "engine/view/FramePainterPixels.h"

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

using detail::NewSurface;
using detail::PutPixel;
using detail::TextureKeeping;
using detail::ToSdl;

namespace {

constexpr float kStrokeFontLine = 12;  // pixels of a line of the built-in font at scale 1

}  // namespace

// Chooses the font files and records only their names; FontFor and WideFontFor open them later at
// the sizes asked for. Both call this on first use, so no separate start-up call is needed.
void FramePainter::OpenFont() {
  // Set before anything can fail, so that a failed start is not repeated for each text.
  font_checked_ = true;
  if (TTF_Init() != 0) {
    world_.log().Error("view: the font library does not start (" + std::string(TTF_GetError()) +
                       "); texts use the built-in font");
    return;
  }
  // A trial opening at an arbitrary size: the font is closed at once, and just the answer is kept.
  auto opens = [](const std::string& file) {
    if (file.empty()) return false;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 12);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
  };
  // The configured font comes first, then the fallbacks in their listed order. An empty path
  // counts as one that does not open, so it also leads to the warning.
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
  if (!font_ok_) {
    // Balances TTF_Init, since without a font file no text goes through the library. FontFor then
    // returns null and RenderLine uses the stroke font.
    TTF_Quit();
    return;
  }
  // The wide font is optional: if none opens, the name stays empty and the text font draws all
  // characters itself.
  for (const char* f : kWideFallbackFonts)
    if (opens(f)) {
      wide_font_file_ = f;
      break;
    }
}

// The wide counterpart of FontFor, with its own cache by size. Null means that RenderLine renders
// the whole line with the text font.
_TTF_Font* FramePainter::WideFontFor(int pixel_size) {
  if (!font_checked_) OpenFont();
  if (!font_ok_ || wide_font_file_.empty()) return nullptr;
  pixel_size = std::clamp(pixel_size, 4, 256);
  if (auto it = wide_fonts_.find(pixel_size); it != wide_fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(wide_font_file_.c_str(), pixel_size);
  // A null font is stored too, so a size that fails to open is not tried again.
  wide_fonts_.emplace(pixel_size, f);
  return f;
}

// Opens the text font once per size and keeps it in fonts_, so callers must not close it. Sizes
// are clamped before the lookup: 2 and 4 share one entry.
_TTF_Font* FramePainter::FontFor(int pixel_size) {
  if (!font_checked_) OpenFont();
  if (!font_ok_) return nullptr;
  pixel_size = std::clamp(pixel_size, 4, 256);
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixel_size);
  fonts_.emplace(pixel_size, f);
  return f;
}

// Renders one line without wrapping to a new RGBA32 surface, which the caller frees; an empty line
// gives null. It has three ways: the text font alone, a mix with the wide font, or the stroke font
// when FontFor returns null.
SDL_Surface* FramePainter::RenderLine(std::string_view line, int pixel_size, Color color) {
  if (line.empty()) return nullptr;
  const std::string text(line);
  if (TTF_Font* font = FontFor(pixel_size)) {
    auto render = [&](TTF_Font* f, const std::string& part) -> SDL_Surface* {
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, part.c_str(), ToSdl(color));
      if (!s) return nullptr;
      // Brings the library's own pixel layout to that of NewSurface, so that each way through
      // RenderLine returns the same format.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      return rgba;
    };
    // Bytes outside ASCII have the top bit set. A pure ASCII line never opens the wide font.
    TTF_Font* wide = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })
                         ? WideFontFor(pixel_size)
                         : nullptr;
    if (!wide) return render(font, text);
    // Glyph by glyph: runs of characters the text font has, and runs of
    // those it lacks from the wide font, side by side on one baseline.
    struct Part {
      TTF_Font* font;
      std::string text;
    };
    std::vector<Part> parts;
    for (std::size_t i = 0; i < text.size();) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      // The first byte of a UTF-8 sequence tells its length; a stray continuation byte counts as
      // one character, so the loop still moves on.
      const std::size_t n = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
      // The mask keeps the payload bits of the first byte: 0x1f, 0x0f or 0x07 for 2, 3 or 4 bytes.
      // E3 81 82 starts as 3, becomes 0xC1 and ends as 0x3042.
      Uint32 cp = n == 1 ? b : b & (0x3f >> (n - 1));
      for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
      // The wide font is used only if it has the glyph and the text font lacks it; a character
      // missing from both stays with the text font.
      TTF_Font* f = TTF_GlyphIsProvided32(font, cp) || !TTF_GlyphIsProvided32(wide, cp) ? font : wide;
      if (parts.empty() || parts.back().font != f) parts.push_back({f, ""});
      // append stops at the end of the text, so a sequence cut short is taken as far as it goes.
      parts.back().text.append(text, i, n);
      i += n;
    }
    if (parts.size() == 1 && parts.front().font == font) return render(font, text);
    std::vector<SDL_Surface*> rendered;
    int width = 0, ascent = 0, descent = 0;
    for (const Part& p : parts) {
      // A failed part is stored as null, so that rendered and parts keep matching indices.
      rendered.push_back(render(p.font, p.text));
      if (rendered.back()) width += rendered.back()->w;
      // Ascent and descent are maximised apart: fonts of 10 + 4 and 12 + 3 need 12 + 4 = 16
      // pixels, and the first is then drawn 2 pixels lower to share the baseline.
      ascent = std::max(ascent, TTF_FontAscent(p.font));
      descent = std::max(descent, TTF_FontHeight(p.font) - TTF_FontAscent(p.font));
    }
    SDL_Surface* out = width > 0 ? NewSurface(width, std::max(1, ascent + descent)) : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SDL_Surface* s = rendered[i];
      if (!s) continue;
      if (out) {
        // Copies colour and alpha unchanged. Blending onto the transparent black surface would
        // darken the soft edges of the glyphs.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, ascent - TTF_FontAscent(parts[i].font), s->w, s->h};
        SDL_BlitSurface(s, nullptr, out, &dst);
      }
      x += s->w;
      SDL_FreeSurface(s);
    }
    return out;
  }
  // The built-in stroke font: quads of 4 vertices of 16 bytes.
  const float scale = static_cast<float>(pixel_size) / kStrokeFontLine;
  // The stroke font functions take a writable, null-terminated char pointer, so the line is
  // copied.
  std::vector<char> mutable_text(text.begin(), text.end());
  mutable_text.push_back('\0');
  const int w = stb_easy_font_width(mutable_text.data());
  // Room for 70 quads a character, each of 4 vertices with 4 floats: three characters get 3360
  // floats. The print call is given the size in bytes and stops when the buffer is full.
  std::vector<float> buffer(static_cast<std::size_t>(text.size()) * 4 * 4 * 70);
  const int quads = stb_easy_font_print(0, 0, mutable_text.data(), nullptr, buffer.data(),
                                        static_cast<int>(buffer.size() * sizeof(float)));
  // The 2 extra pixels leave a margin of one on each side; the drawing below is shifted by one to
  // match.
  SDL_Surface* s = NewSurface(static_cast<int>(std::ceil(w * scale)) + 2, pixel_size + 2);
  if (!s) return nullptr;
  const SDL_Color c = ToSdl(color);
  for (int q = 0; q < quads; ++q) {
    const float* v = buffer.data() + q * 16;  // 4 vertices of x, y, z, colour
    // Vertices 0 and 2 are opposite corners of the quad. Rounding outwards, with at least one
    // pixel each way, keeps strokes from vanishing at small scales.
    const int x0 = static_cast<int>(std::floor(v[0] * scale)),
              y0 = static_cast<int>(std::floor(v[1] * scale));
    const int x1 = static_cast<int>(std::ceil(v[8] * scale)), y1 = static_cast<int>(std::ceil(v[9] * scale));
    for (int y = y0; y < std::max(y1, y0 + 1); ++y)
      for (int x = x0; x < std::max(x1, x0 + 1); ++x) PutPixel(s, x + 1, y + 1, c);
  }
  return s;
}

// Works in two passes: words are first rendered and placed from the left, then shifted once the
// line widths are known. Column 0 aligns left, 1 centres and other values align right; a wrap
// width of 0 or less turns wrapping off. The caller frees the result, which is null when nothing
// was rendered.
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
      // Wide characters (three-byte UTF-8: kana, kanji, their punctuation)
      // are words of their own, since such text has no spaces to break at.
      auto wide = [&](std::size_t i) {
        return i < r.text.size() && (static_cast<unsigned char>(r.text[i]) & 0xf0) == 0xe0;
      };
      // end moves forward in each round, by a wide character, by other letters or by spaces alone,
      // so the loop ends.
      std::size_t end = begin;
      if (wide(begin)) {
        end = std::min(r.text.size(), begin + 3);
      } else {
        while (end < r.text.size() && r.text[end] != ' ' && !wide(end)) ++end;
      }
      while (end < r.text.size() && r.text[end] == ' ') ++end;
      SDL_Surface* word =
          RenderLine(std::string_view(r.text).substr(begin, end - begin), pixel_size, r.color);
      begin = end;
      if (!word) continue;
      int& x = widths[static_cast<std::size_t>(line)];
      // The test x > 0 lets a word wider than the whole width stand alone on its line instead of
      // leaving an empty line before it. With a width of 100, a 30 pixel word at x = 80 wraps.
      if (wrap_width > 0 && x > 0 && x + word->w > wrap_width) {
        ++line;
        widths.resize(static_cast<std::size_t>(line) + 1, 0);
      }
      // Looked up again, because the resize may have moved the storage that x refers to.
      int& at = widths[static_cast<std::size_t>(line)];
      placed.push_back({word, line, at});
      at += word->w;
    }
  }
  const int lines = static_cast<int>(widths.size());
  TTF_Font* font = FontFor(pixel_size);
  // The stroke font has no line skip of its own: size 16 gives 19.2, rounded up to 20, plus the 2
  // margin pixels.
  const int line_height =
      font ? std::max(TTF_FontLineSkip(font), 1) : static_cast<int>(std::ceil(pixel_size * 1.2f)) + 2;
  const int width = *std::max_element(widths.begin(), widths.end());
  SDL_Surface* out = width > 0 ? NewSurface(width, line_height * lines) : nullptr;
  for (const PlacedWord& p : placed) {
    if (out) {
      // On a line of 60 in a text 100 wide, 40 pixels are free: centred text shifts by 20,
      // right-aligned text by 40.
      const int free = width - widths[static_cast<std::size_t>(p.line)];
      const int shift = column == 0 ? 0 : column == 1 ? free / 2 : free;
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);  // words never overlap: copied as they are
      SDL_Rect dst{p.x + shift, p.line * line_height, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, out, &dst);
    }
    // Freed even without an output surface, since each placed word is owned here.
    SDL_FreeSurface(p.surface);
  }
  return out;
}

// Returns the kept look of a text, rendering it on first use. A text that yields no texture is
// stored as well and gives null without being rendered again. The pointer is good only until
// DropUnusedTexts removes the entry.
const FramePainter::TextLook* FramePainter::TextOf(std::string_view text, int pixel_size, int column,
                                                   int wrap_width) {
  key_.assign(text);
  for (const int n : {pixel_size, column, wrap_width}) {
    // Enough for any 32-bit int, at most 11 characters with its sign. The separator keeps the
    // numbers apart, so 1 followed by 23 differs from 12 followed by 3.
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
      look.surface = s;
      look.texture = TextureKeeping(renderer_, s);
    }
    it = texts_.emplace(key_, look).first;
  }
  // Marks the entry as used in this frame, which is what DropUnusedTexts measures its age from.
  it->second.used_frame = world_.time().frame_count;
  return it->second.texture ? &it->second : nullptr;
}

// Frees texts not asked for in more than kTextKeepFrames frames; one of exactly that age still
// stays.
void FramePainter::DropUnusedTexts() {
  const std::int64_t now = world_.time().frame_count;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (now - it->second.used_frame > kTextKeepFrames) {
      // looks_ is told while the surface pointer is still valid, so this must come before the
      // surface is freed.
      if (looks_ && it->second.surface) looks_->Forget(it->second.surface);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.surface) SDL_FreeSurface(it->second.surface);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
