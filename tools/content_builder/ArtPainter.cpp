#include "tools/content_builder/ArtPainter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>

#include "tools/content_builder/BuildOutput.h"

#ifdef CONTENT_BUILDER_STB
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace content_builder {

namespace {

struct Rgb {
  float r = 1, g = 1, b = 1;
};

Rgb Scale(Rgb c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f)};
}
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Hue(float h, float s, float v) {
  h = h - std::floor(h);
  const float i = std::floor(h * 6), f = h * 6 - i;
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (static_cast<int>(i) % 6) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

// A stable number from a name (the same on every machine).
unsigned NameHash(std::string_view s) {
  unsigned h = 2166136261u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// An RGBA picture in 0..1, drawn on with signed distance shapes: a shape's
// distance function is negative inside, and the pixel's cover is taken from
// the distance at its centre, which smooths the edges by one pixel.
struct Canvas {
  int w, h;
  std::vector<float> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 4, 0.0f) {}

  void Blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || !(a > 0)) return;
    float* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const float out_a = a + p[3] * (1 - a);
    if (!(out_a > 0)) return;
    p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / out_a;
    p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / out_a;
    p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / out_a;
    p[3] = out_a;
  }
  template <typename Sdf>
  void Fill(const Sdf& sdf, Rgb c, float alpha = 1) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = sdf(x + 0.5f, y + 0.5f);
        Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }
  // Shaded from the top (light) to the bottom (dark).
  template <typename Sdf>
  void FillShaded(const Sdf& sdf, Rgb top, Rgb bottom, float alpha = 1) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = sdf(x + 0.5f, y + 0.5f);
        Blend(x, y, Mix(top, bottom, static_cast<float>(y) / std::max(1, h - 1)),
              alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }
};

auto Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);
  };
}
auto RoundBox(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - r), qy = std::fabs(y - cy) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
auto Ring(float cx, float cy, float r, float width) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}
auto Segment(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - width / 2;
  };
}
// A convex polygon, its corners in either turn.
auto Polygon(std::vector<std::pair<float, float>> pts) {
  float mx = 0, my = 0;
  for (const auto& [x, y] : pts) {
    mx += x / static_cast<float>(pts.size());
    my += y / static_cast<float>(pts.size());
  }
  return [pts = std::move(pts), mx, my](float x, float y) {
    float d = -1e9f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[(i + 1) % pts.size()];
      const float len = std::max(1e-6f, std::hypot(bx - ax, by - ay));
      float nx = (by - ay) / len, ny = -(bx - ax) / len;  // outward: away from the middle
      if (nx * (mx - ax) + ny * (my - ay) > 0) {
        nx = -nx;
        ny = -ny;
      }
      d = std::max(d, (x - ax) * nx + (y - ay) * ny);
    }
    return d;
  };
}
template <typename Sdf>
auto Grow(Sdf f, float by) {
  return [f = std::move(f), by](float x, float y) { return f(x, y) - by; };
}

const Rgb kInk{0.10f, 0.09f, 0.12f};
const Rgb kWhite{1, 1, 1};

// What art.json and the master tables say about the sprites.
struct Art {
  json families;
  std::map<int, Rgb> element_colours;
  std::map<int, std::vector<std::string>> species_features;
  struct Enemy {
    int element = 0, species = 0;
    bool object = false;
  };
  std::map<long, Enemy> enemies;  // by mst_id
  std::vector<unsigned char> font;
};

Rgb ColourOf(const json& j, Rgb fallback) {
  if (!j.is_array() || j.size() < 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The frame number at the end of a name ("walk_02" → 2), 0 without one.
int FrameNumber(const std::string& name) {
  std::size_t end = name.size(), begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  if (begin == end || begin == 0 || name[begin - 1] != '_' || end - begin > 3) return 0;
  return std::stoi(name.substr(begin));
}

void Eyes(Canvas& c, float cx, float cy, float spread, float r, float look, bool shut) {
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = cx + side * spread + look * r * 0.6f;
    if (shut) {
      c.Fill(Segment(ex - r, cy, ex + r, cy, std::max(1.5f, r * 0.35f)), kInk);
      continue;
    }
    c.Fill(Ellipse(ex, cy, r, r * 1.15f), kWhite);
    c.Fill(Ellipse(ex + look * r * 0.35f, cy + r * 0.1f, r * 0.5f, r * 0.6f), kInk);
  }
}

void PaintCreature(Canvas& c, const Art& art, const std::string& name, const std::string& id) {
  const long mst = id.empty() ? 0 : std::stol(id);
  const auto e = art.enemies.find(mst);
  const Art::Enemy enemy = e != art.enemies.end() ? e->second : Art::Enemy{};
  const auto colour = art.element_colours.find(enemy.element);
  const Rgb body =
      colour != art.element_colours.end() ? colour->second : Hue((NameHash(id) % 360) / 360.0f, 0.5f, 0.8f);
  std::set<std::string> features;
  if (const auto f = art.species_features.find(enemy.species); f != art.species_features.end())
    features.insert(f->second.begin(), f->second.end());
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  const int frame = FrameNumber(name);
  const bool back = name.find("_back") != std::string::npos;
  const float look = name.find("_left") != std::string::npos    ? -1.0f
                     : name.find("_right") != std::string::npos ? 1.0f
                                                                : 0.0f;
  const float bob = (frame % 3 == 2 ? -0.05f : frame % 3 == 0 && frame > 0 ? -0.025f : 0.0f) * h;
  const float swing = (frame % 2 == 0 ? 1.0f : -1.0f) * (frame > 0 ? 1.0f : 0.0f);
  const float cx = w / 2, cy = h * 0.58f + bob;
  const float rx = w * (features.count("blob") ? 0.40f : 0.32f),
              ry = h * (features.count("blob") ? 0.28f : 0.30f);
  const float line = std::max(1.5f, w / 28);
  const Rgb dark = Scale(body, 0.45f), light = Scale(body, 1.25f);
  if (features.count("wings")) {
    const float lift = swing * h * 0.08f;
    for (const float side : {-1.0f, 1.0f}) {
      auto wing =
          Polygon(side < 0 ? std::vector<std::pair<float, float>>{{cx - rx * 0.6f, cy - ry * 0.3f},
                                                                  {cx - rx * 1.45f, cy - ry * 1.2f + lift},
                                                                  {cx - rx * 1.3f, cy + ry * 0.2f}}
                           : std::vector<std::pair<float, float>>{{cx + rx * 0.6f, cy - ry * 0.3f},
                                                                  {cx + rx * 1.3f, cy + ry * 0.2f},
                                                                  {cx + rx * 1.45f, cy - ry * 1.2f + lift}});
      c.Fill(Grow(wing, line), kInk);
      c.Fill(wing, Mix(light, kWhite, 0.3f));
    }
  }
  if (features.count("arms")) {
    for (const float side : {-1.0f, 1.0f}) {
      const float ax = cx + side * rx * 1.05f, ay = cy + ry * 0.15f + side * swing * ry * 0.15f;
      c.Fill(Ellipse(ax, ay, rx * 0.28f + line, ry * 0.34f + line), kInk);
      c.Fill(Ellipse(ax, ay, rx * 0.28f, ry * 0.34f), dark);
    }
  }
  if (features.count("ears") || features.count("horns")) {
    const bool horns = features.count("horns") > 0;
    for (const float side : {-1.0f, 1.0f}) {
      const float bx = cx + side * rx * 0.55f, by = cy - ry * 0.75f;
      auto shape =
          Polygon(side < 0 ? std::vector<std::pair<float, float>>{{bx - rx * 0.25f, by + ry * 0.2f},
                                                                  {bx - rx * 0.15f, by - ry * 0.75f},
                                                                  {bx + rx * 0.25f, by + ry * 0.1f}}
                           : std::vector<std::pair<float, float>>{{bx - rx * 0.25f, by + ry * 0.1f},
                                                                  {bx + rx * 0.15f, by - ry * 0.75f},
                                                                  {bx + rx * 0.25f, by + ry * 0.2f}});
      c.Fill(Grow(shape, line), kInk);
      c.Fill(shape, horns ? Rgb{0.95f, 0.92f, 0.80f} : dark);
    }
  }
  if (enemy.object) {
    c.Fill(RoundBox(cx - rx - line, cy - ry - line, cx + rx + line, cy + ry + line, w / 10), kInk);
    c.FillShaded(RoundBox(cx - rx, cy - ry, cx + rx, cy + ry, w / 12), light, dark);
  } else {
    c.Fill(Ellipse(cx, cy, rx + line, ry + line), kInk);
    c.FillShaded(Ellipse(cx, cy, rx, ry), light, dark);
    c.Fill(Ellipse(cx - rx * 0.35f, cy - ry * 0.45f, rx * 0.22f, ry * 0.14f), kWhite, 0.55f);
  }
  if (features.count("hood")) c.Fill(Ellipse(cx, cy - ry * 0.55f, rx * 0.95f, ry * 0.5f), Scale(body, 0.65f));
  if (!back) Eyes(c, cx, cy - ry * 0.05f, rx * 0.38f, std::max(2.0f, rx * 0.2f), look, frame == 3);
}

// One part of a boss built of parts (a wyrm's head, wings, legs and tail, a
// colossus's body, arms and fists), told by the words of its name after the
// enemy's number ("enemy_100131_wing_l_beat_02": a left wing, beating, frame
// 2), in the enemy's element colour; with face, a body wears the boss's face
// (a boss with no head part). A name with no part word is painted as a
// whole creature.
bool PaintPart(Canvas& c, const Art& art, const std::string& name, const std::string& id, bool face = false) {
  std::set<std::string> words;
  {
    const std::size_t at = id.empty() ? std::string::npos : name.rfind(id + "_");
    std::string rest = at == std::string::npos ? std::string() : name.substr(at + id.size() + 1);
    std::size_t from = 0;
    while (from <= rest.size()) {
      const std::size_t cut = std::min(rest.find('_', from), rest.size());
      words.insert(rest.substr(from, cut - from));
      from = cut + 1;
    }
  }
  auto has = [&](const char* w) { return words.count(w) > 0; };
  const long mst = id.empty() ? 0 : std::stol(id);
  const auto e = art.enemies.find(mst);
  const Art::Enemy enemy = e != art.enemies.end() ? e->second : Art::Enemy{};
  const auto colour = art.element_colours.find(enemy.element);
  const Rgb body = colour != art.element_colours.end() ? colour->second : Rgb{0.6f, 0.55f, 0.5f};
  const Rgb dark = Scale(body, 0.5f), light = Mix(Scale(body, 1.2f), kWhite, 0.15f);
  const Rgb belly = Mix(body, Rgb{1.0f, 0.9f, 0.6f}, 0.55f);
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  const float line = std::max(1.5f, std::min(w, h) / 26);
  const int frame = FrameNumber(name);
  auto outlined = [&](auto shape, Rgb top, Rgb bottom) {
    c.Fill(Grow(shape, line), kInk);
    c.FillShaded(shape, top, bottom);
  };
  if (has("body") || has("torso")) {
    outlined(Ellipse(w / 2, h * 0.52f, w * 0.44f, h * 0.44f), light, dark);
    if (face) {  // a boss with no head of its own wears its face on its body
      c.Fill(Ellipse(w * 0.36f, h * 0.3f, w * 0.1f, h * 0.06f), kWhite, 0.55f);
      Eyes(c, w / 2, h * 0.45f, w * 0.14f, std::max(2.0f, w * 0.07f), 0, frame == 3);
      c.Fill(Segment(w * 0.42f, h * 0.66f, w * 0.58f, h * 0.66f, line), kInk);
      return true;
    }
    c.Fill(Ellipse(w / 2, h * 0.62f, w * 0.24f, h * 0.28f), belly);
    for (int i = 0; i < 3; ++i)  // the belly's plates
      c.Fill(Segment(w * 0.36f, h * (0.5f + 0.12f * i), w * 0.64f, h * (0.5f + 0.12f * i), line * 0.6f),
             Scale(belly, 0.75f));
    return true;
  }
  const Rgb gold{0.98f, 0.80f, 0.25f}, bone{0.95f, 0.92f, 0.80f};
  if (has("crown")) {
    auto band = RoundBox(w * 0.12f, h * 0.5f, w * 0.88f, h * 0.85f, w * 0.05f);
    c.Fill(Grow(band, line), kInk);
    for (int i = 0; i < 3; ++i) {  // three points
      const float x = w * (0.2f + 0.3f * i);
      auto point = Polygon({{x - w * 0.12f, h * 0.55f}, {x, h * 0.12f}, {x + w * 0.12f, h * 0.55f}});
      c.Fill(Grow(point, line), kInk);
      c.FillShaded(point, Mix(gold, kWhite, 0.3f), gold);
      c.Fill(Ellipse(x, h * 0.18f, w * 0.04f, w * 0.04f), Mix(body, kWhite, 0.2f));
    }
    c.FillShaded(band, Mix(gold, kWhite, 0.3f), Scale(gold, 0.7f));
    c.Fill(Ellipse(w / 2, h * 0.67f, w * 0.07f, h * 0.08f), Rgb{0.85f, 0.15f, 0.25f});
    return true;
  }
  if (has("cape")) {
    auto cape = Polygon(
        {{w * 0.3f, h * 0.08f}, {w * 0.7f, h * 0.08f}, {w * 0.95f, h * 0.95f}, {w * 0.05f, h * 0.95f}});
    outlined(cape, Scale(body, 0.8f), Scale(body, 0.4f));
    for (const float x : {0.35f, 0.5f, 0.65f})  // folds
      c.Fill(Segment(w * x, h * 0.2f, w * (0.5f + (x - 0.5f) * 2.2f), h * 0.9f, line * 0.6f),
             Scale(body, 0.3f));
    c.Fill(RoundBox(w * 0.26f, h * 0.04f, w * 0.74f, h * 0.16f, h * 0.05f), bone);  // the collar
    return true;
  }
  if (has("rolling")) {  // curled up into a ball, its spiral turning with the frames
    outlined(Ellipse(w / 2, h / 2, w * 0.44f, h * 0.44f), light, dark);
    const float turn = static_cast<float>(frame) * 1.5707963f;
    for (int i = 0; i < 3; ++i) {
      const float a = turn + static_cast<float>(i) * 2.0943951f;
      c.Fill(Segment(w / 2, h / 2, w / 2 + std::cos(a) * w * 0.36f, h / 2 + std::sin(a) * h * 0.36f, line),
             Scale(dark, 0.7f));
    }
    c.Fill(Ring(w / 2, h / 2, w * 0.2f, line), Scale(dark, 0.7f));
    return true;
  }
  if (has("coffin") || has("lid")) {
    auto box = Polygon({{w * 0.35f, h * 0.03f},
                        {w * 0.65f, h * 0.03f},
                        {w * 0.85f, h * 0.3f},
                        {w * 0.7f, h * 0.97f},
                        {w * 0.3f, h * 0.97f},
                        {w * 0.15f, h * 0.3f}});
    const Rgb wood{0.42f, 0.26f, 0.16f};
    const bool lid = has("lid");
    outlined(box, lid ? Mix(wood, kWhite, 0.2f) : wood, Scale(wood, 0.6f));
    if (lid) {  // a carved mask with slit eyes
      c.Fill(Ellipse(w / 2, h * 0.3f, w * 0.16f, h * 0.13f), gold);
      for (const float side : {-1.0f, 1.0f})
        c.Fill(Segment(w / 2 + side * w * 0.1f, h * 0.29f, w / 2 + side * w * 0.03f, h * 0.3f, line), kInk);
    }
    c.Fill(Segment(w / 2, h * 0.5f, w / 2, h * 0.85f, line * 1.5f), gold);
    c.Fill(Segment(w * 0.38f, h * 0.6f, w * 0.62f, h * 0.6f, line * 1.5f), gold);
    return true;
  }
  if (has("figure")) {  // wrapped in bandages, two eyes glowing through
    outlined(RoundBox(w * 0.25f, h * 0.06f, w * 0.75f, h * 0.96f, w * 0.2f), bone, Scale(bone, 0.7f));
    for (int i = 0; i < 5; ++i) {
      const float y = h * (0.25f + 0.15f * i);
      c.Fill(Segment(w * 0.27f, y, w * 0.73f, y - h * 0.06f, line * 0.7f), Scale(bone, 0.6f));
    }
    const float look = has("attackl") || has("jumpl") ? -1.0f : has("attackr") || has("jumpr") ? 1.0f : 0.0f;
    for (const float side : {-1.0f, 1.0f})
      c.Fill(Ellipse(w / 2 + side * w * 0.1f + look * w * 0.05f, h * 0.2f, w * 0.05f, h * 0.035f), gold);
    return true;
  }
  if (has("crystal")) {
    auto gem =
        Polygon({{w / 2, h * 0.04f}, {w * 0.85f, h * 0.4f}, {w / 2, h * 0.96f}, {w * 0.15f, h * 0.4f}});
    c.Fill(Grow(gem, line), kInk);
    c.FillShaded(gem, Mix(light, kWhite, 0.6f), body);
    c.Fill(Polygon({{w / 2, h * 0.1f}, {w * 0.62f, h * 0.4f}, {w / 2, h * 0.4f}}), kWhite, 0.5f);
    return true;
  }
  if (has("hand") || has("handl") || has("handr")) {
    const float side = has("handl") ? -1.0f : 1.0f;  // the thumb on the inner side
    c.Fill(Grow(Ellipse(w / 2, h * 0.62f, w * 0.26f, h * 0.24f), line), kInk);
    for (int i = 0; i < 4; ++i) {
      const float x = w * (0.32f + 0.12f * i);
      c.Fill(Segment(x, h * 0.55f, x, h * (0.12f + (i == 1 || i == 2 ? 0.0f : 0.08f)), w * 0.1f + line * 2),
             kInk);
      c.Fill(Segment(x, h * 0.55f, x, h * (0.12f + (i == 1 || i == 2 ? 0.0f : 0.08f)), w * 0.1f), light);
    }
    const float tx = w / 2 - side * w * 0.3f;
    c.Fill(Segment(w / 2 - side * w * 0.12f, h * 0.7f, tx, h * 0.45f, w * 0.1f + line * 2), kInk);
    c.Fill(Segment(w / 2 - side * w * 0.12f, h * 0.7f, tx, h * 0.45f, w * 0.1f), light);
    c.FillShaded(Ellipse(w / 2, h * 0.62f, w * 0.26f, h * 0.24f), light, body);
    return true;
  }
  if (has("aura")) {
    for (int i = 0; i < 3; ++i)
      c.Fill(Ring(w / 2, h / 2, std::min(w, h) * (0.22f + 0.1f * i), line * 1.5f), Mix(light, kWhite, 0.4f),
             0.7f - 0.2f * i);
    return true;
  }
  if (has("cushion")) {
    outlined(RoundBox(w * 0.06f, h * 0.35f, w * 0.94f, h * 0.8f, h * 0.18f), Rgb{0.65f, 0.35f, 0.75f},
             Rgb{0.38f, 0.18f, 0.45f});
    for (const float x : {0.06f, 0.94f}) c.Fill(Ellipse(w * x, h * 0.85f, w * 0.05f, h * 0.08f), gold);
    return true;
  }
  if (has("explosion")) {
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 0.7853982f;
      c.Fill(
          Segment(w / 2, h / 2, w / 2 + std::cos(a) * w * 0.46f, h / 2 + std::sin(a) * h * 0.46f, w * 0.12f),
          Rgb{1.0f, 0.6f, 0.2f});
    }
    c.Fill(Ellipse(w / 2, h / 2, w * 0.26f, h * 0.26f), Rgb{1.0f, 0.9f, 0.45f});
    c.Fill(Ellipse(w / 2, h / 2, w * 0.13f, h * 0.13f), kWhite);
    return true;
  }
  if (has("head")) {
    const float cx = w / 2, cy = h * 0.45f;
    std::set<std::string> features;
    if (const auto f = art.species_features.find(enemy.species); f != art.species_features.end())
      features.insert(f->second.begin(), f->second.end());
    for (const float side : {-1.0f, 1.0f}) {  // horns
      auto horn = Polygon({{cx + side * w * 0.18f, cy - h * 0.22f},
                           {cx + side * w * 0.42f, cy - h * 0.44f},
                           {cx + side * w * 0.30f, cy - h * 0.08f}});
      c.Fill(Grow(horn, line), kInk);
      c.Fill(horn, Rgb{0.95f, 0.92f, 0.80f});
    }
    outlined(Ellipse(cx, cy, w * 0.34f, h * 0.32f), light, body);
    // The snout below, its jaw open or shut.
    const bool open = has("open");
    outlined(
        RoundBox(cx - w * 0.22f, cy + h * 0.08f, cx + w * 0.22f, cy + h * (open ? 0.44f : 0.36f), w * 0.1f),
        body, dark);
    if (open) {
      c.Fill(RoundBox(cx - w * 0.16f, cy + h * 0.22f, cx + w * 0.16f, cy + h * 0.40f, w * 0.06f), kInk);
      c.Fill(Ellipse(cx, cy + h * 0.34f, w * 0.1f, h * 0.05f), Rgb{0.95f, 0.35f, 0.25f});
    } else {
      c.Fill(Segment(cx - w * 0.16f, cy + h * 0.27f, cx + w * 0.16f, cy + h * 0.27f, line * 0.8f), kInk);
    }
    for (const float side : {-1.0f, 1.0f})  // nostrils
      c.Fill(Ellipse(cx + side * w * 0.07f, cy + h * 0.15f, w * 0.025f, h * 0.02f), kInk);
    Eyes(c, cx, cy - h * 0.08f, w * 0.14f, std::max(2.0f, w * 0.06f), 0, false);
    return true;
  }
  if (has("wing")) {
    const float side = has("l") ? -1.0f : 1.0f;  // the left wing spreads to the left
    const float lift = has("beat") && frame % 2 == 0 ? -h * 0.12f : 0.0f;
    const float root_x = side < 0 ? w * 0.9f : w * 0.1f, tip_x = side < 0 ? w * 0.06f : w * 0.94f;
    auto wing = Polygon(
        {{root_x, h * 0.35f}, {tip_x, h * 0.08f + lift}, {(root_x + tip_x) / 2, h * 0.92f + lift / 2}});
    c.Fill(Grow(wing, line), kInk);
    c.FillShaded(wing, Mix(light, kWhite, 0.2f), dark);
    for (int i = 1; i <= 3; ++i) {  // the ribs from the root
      const float t = static_cast<float>(i) / 4;
      c.Fill(Segment(root_x, h * 0.35f, tip_x + (root_x - tip_x) * t * 0.6f, h * (0.08f + 0.8f * t) + lift,
                     line * 0.7f),
             Scale(dark, 0.8f));
    }
    return true;
  }
  if (has("legs")) {
    for (const float side : {-1.0f, 1.0f}) {
      const float cx = w / 2 + side * w * 0.24f;
      outlined(RoundBox(cx - w * 0.14f, h * 0.08f, cx + w * 0.14f, h * 0.82f, w * 0.08f), body, dark);
      for (int k = -1; k <= 1; ++k)  // claws
        c.Fill(Ellipse(cx + k * w * 0.08f, h * 0.86f, w * 0.035f, h * 0.08f), Rgb{0.95f, 0.92f, 0.80f});
    }
    return true;
  }
  if (has("tail")) {
    auto tail = Polygon({{w * 0.22f, h * 0.05f}, {w * 0.78f, h * 0.05f}, {w * 0.5f, h * 0.95f}});
    outlined(tail, body, dark);
    for (int i = 0; i < 3; ++i) {  // spikes down its back
      const float y = h * (0.2f + 0.22f * i), half = w * (0.12f - 0.03f * i);
      c.Fill(Polygon({{w / 2 - half, y}, {w / 2 + half, y}, {w / 2, y + h * 0.12f}}),
             Rgb{0.95f, 0.92f, 0.80f});
    }
    return true;
  }
  if (has("arm")) {
    outlined(RoundBox(w * 0.2f, h * 0.04f, w * 0.8f, h * 0.96f, w * 0.28f), light, dark);
    for (int i = 1; i <= 2; ++i)  // stone bands
      c.Fill(Segment(w * 0.24f, h * 0.33f * i, w * 0.76f, h * 0.33f * i, line), Scale(dark, 0.8f));
    return true;
  }
  if (has("fist")) {
    outlined(RoundBox(w * 0.1f, h * 0.1f, w * 0.9f, h * 0.9f, w * 0.22f), light, dark);
    for (int i = 1; i <= 3; ++i)  // knuckles
      c.Fill(Segment(w * (0.1f + 0.2f * i), h * 0.16f, w * (0.1f + 0.2f * i), h * 0.46f, line), kInk);
    return true;
  }
  if (has("lava") || has("bubble")) {
    const Rgb hot{1.0f, 0.55f, 0.15f}, glow{1.0f, 0.9f, 0.4f};
    if (has("bubble")) {
      const float r = std::min(w, h) * (0.3f + 0.05f * static_cast<float>(frame % 3));
      outlined(Ellipse(w / 2, h / 2, r, r), glow, hot);
      c.Fill(Ellipse(w * 0.42f, h * 0.4f, r * 0.3f, r * 0.25f), kWhite, 0.7f);
    } else {
      c.FillShaded(Ellipse(w / 2, h / 2, w * 0.48f, h * 0.4f), glow, hot);
      for (int i = 0; i < 3; ++i)  // glowing ripples that move with the frames
        c.Fill(Ring(w * (0.3f + 0.2f * static_cast<float>((i + frame) % 3)), h * 0.5f, std::min(w, h) * 0.12f,
                    line),
               Rgb{1.0f, 0.35f, 0.1f});
    }
    return true;
  }
  return false;
}

void PaintFamiliar(Canvas& c, const std::string& name, const std::string& id) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  const unsigned n = id.empty() ? NameHash(name) : static_cast<unsigned>(std::stol(id) / 100);
  const Rgb robe = Hue(0.12f + 0.31f * static_cast<float>(n), 0.65f, 0.90f);
  const float line = std::max(1.5f, w / 30);
  const float cx = w / 2;
  const float bob = (FrameNumber(name) % 2) * h * 0.03f;
  auto cloak = Polygon({{cx, h * 0.30f + bob}, {cx + w * 0.40f, h * 0.96f}, {cx - w * 0.40f, h * 0.96f}});
  c.Fill(Grow(cloak, line), kInk);
  c.FillShaded(cloak, Scale(robe, 1.2f), Scale(robe, 0.6f));
  const float hy = h * 0.34f + bob, hr = std::min(w * 0.26f, h * 0.22f);
  c.Fill(Ellipse(cx, hy, hr + line, hr + line), kInk);
  c.Fill(Ellipse(cx, hy, hr, hr), Rgb{1.0f, 0.86f, 0.72f});
  auto hat =
      Polygon({{cx, hy - hr * 2.0f}, {cx + hr * 1.25f, hy - hr * 0.35f}, {cx - hr * 1.25f, hy - hr * 0.35f}});
  c.Fill(Grow(hat, line), kInk);
  c.Fill(hat, Scale(robe, 0.8f));
  Eyes(c, cx, hy + hr * 0.1f, hr * 0.42f, std::max(1.5f, hr * 0.2f), 0, false);
  c.Fill(Ellipse(cx, h * 0.70f + bob, w * 0.07f, w * 0.07f), Rgb{1.0f, 0.95f, 0.4f});
}

void PaintBullet(Canvas& c, const std::string& name, const std::string& id) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  const Rgb col = Hue(static_cast<float>(NameHash(id.empty() ? name : id) % 360) / 360.0f, 0.75f, 1.0f);
  const float pulse = 1.0f - 0.08f * static_cast<float>(FrameNumber(name) % 3);
  const float r = std::min(w, h) * 0.5f * pulse;
  c.Fill(Ellipse(w / 2, h / 2, r * 0.95f, r * 0.95f), col, 0.35f);
  c.Fill(Ellipse(w / 2, h / 2, r * 0.62f, r * 0.62f), col);
  c.Fill(Ellipse(w / 2, h / 2, r * 0.30f, r * 0.30f), Mix(col, kWhite, 0.8f));
}

// Draws `text` from the font (a bold sans face), centred and scaled to fit the
// box (x0, y0)-(x1, y1) of `glyph`; false without a font or a drawable glyph.
bool DrawFontText(Canvas& glyph, const Art& art, const std::string& text, float x0, float y0, float x1,
                  float y1, Rgb col) {
#ifdef CONTENT_BUILDER_STB
  stbtt_fontinfo font;
  if (art.font.empty() || text.empty() ||
      !stbtt_InitFont(&font, art.font.data(), stbtt_GetFontOffsetForIndex(art.font.data(), 0)))
    return false;
  // The text's width at one pixel of height, then the scale that fits both ways.
  const float unit = stbtt_ScaleForPixelHeight(&font, 1.0f);
  float width = 0;
  for (const char ch : text) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<unsigned char>(ch), &advance, &bearing);
    width += static_cast<float>(advance) * unit;
  }
  const float box_w = x1 - x0, box_h = y1 - y0;
  const float px_h = std::min(box_h * 1.05f, width > 0 ? box_w / width : box_h);
  const float scale = stbtt_ScaleForPixelHeight(&font, px_h);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  // Digits and capitals stand between the baseline and about 0.73 of the ascent.
  const float baseline = (y0 + y1) / 2 + static_cast<float>(ascent) * scale * 0.36f;
  float pen = x0 + (box_w - width * px_h) / 2;
  bool drawn = false;
  for (const char ch : text) {
    const int cp = static_cast<unsigned char>(ch);
    int gw = 0, gh = 0, xo = 0, yo = 0;
    if (unsigned char* bits = stbtt_GetCodepointBitmap(&font, scale, scale, cp, &gw, &gh, &xo, &yo)) {
      const int ox = static_cast<int>(std::lround(pen)) + xo,
                oy = static_cast<int>(std::lround(baseline)) + yo;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) glyph.Blend(ox + x, oy + y, col, bits[y * gw + x] / 255.0f);
      stbtt_FreeBitmap(bits, nullptr);
      drawn = true;
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
  }
  return drawn;
#else
  (void)glyph, (void)art, (void)text, (void)x0, (void)y0, (void)x1, (void)y1, (void)col;
  return false;
#endif
}

// Lays `glyph` over `c` with a dark outline of `o` pixels round it.
void BlendOutlined(Canvas& c, const Canvas& glyph, int o) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float a = 0;
      for (int dy = -o; dy <= o; ++dy)
        for (int dx = -o; dx <= o; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx >= 0 && sy >= 0 && sx < c.w && sy < c.h)
            a = std::max(a, glyph.px[(static_cast<std::size_t>(sy) * c.w + sx) * 4 + 3]);
        }
      c.Blend(x, y, kInk, a);
    }
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float* g = &glyph.px[(static_cast<std::size_t>(y) * c.w + x) * 4];
      c.Blend(x, y, Rgb{g[0], g[1], g[2]}, g[3]);
    }
}

// A digit of the font or, without one, of seven segments.
void PaintDigit(Canvas& c, const Art& art, int digit, Rgb col) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  Canvas glyph(c.w, c.h);
  if (!DrawFontText(glyph, art, std::string(1, static_cast<char>('0' + digit)), 0, 0, w, h, col)) {
    static const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const float x0 = w * 0.25f, x1 = w * 0.75f, y0 = h * 0.15f, y1 = h * 0.5f, y2 = h * 0.85f, t = w * 0.14f;
    const float seg[7][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x1, y2}, {x0, y2, x1, y2},
                             {x0, y1, x0, y2}, {x0, y0, x0, y1}, {x0, y1, x1, y1}};
    for (int i = 0; i < 7; ++i)
      if (kSegments[digit] & (1 << i))
        glyph.Fill(Segment(seg[i][0], seg[i][1], seg[i][2], seg[i][3], t), col);
  }
  BlendOutlined(c, glyph, std::max(1, c.w / 14));
}

Rgb RarityColour(int rarity) {
  switch (rarity) {
    case 1:
      return {0.80f, 0.55f, 0.30f};
    case 2:
      return {0.80f, 0.82f, 0.88f};
    case 3:
      return {1.00f, 0.82f, 0.25f};
    default:
      return {0.70f, 0.70f, 0.75f};
  }
}

void PaintLook(Canvas& c, const Art& art, const json& family, const std::string& name,
               const std::string& id) {
  const std::string look = family.value("look", "tile");
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  const Rgb col = ColourOf(family.value("colour", json()),
                           Hue(static_cast<float>(NameHash(name) % 360) / 360.0f, 0.55f, 0.85f));
  const float line = std::max(1.5f, std::min(w, h) / 24);
  const float border = family.value("border", std::min(w, h) / 4);
  if (look == "creature") {
    PaintCreature(c, art, name, id);
  } else if (look == "parts") {
    // A family may name its enemy outright: the number after "enemy_".
    std::string enemy = id;
    if (enemy.empty())
      if (const std::size_t at = name.rfind("enemy_"); at != std::string::npos)
        for (std::size_t i = at + 6; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]));
             ++i)
          enemy += name[i];
    if (!PaintPart(c, art, name, enemy, family.value("face", false))) PaintCreature(c, art, name, enemy);
  } else if (look == "familiar") {
    PaintFamiliar(c, name, id);
  } else if (look == "clear") {
    // Nothing: an overlay whose figure below already shows what it would
    // (a talk character's expression over a figure that has its own face).
  } else if (look == "portrait") {
    // A talk's face: an enemy's when the number is one, else a familiar's.
    if (!id.empty() && art.enemies.count(std::stol(id)))
      PaintCreature(c, art, name, id);
    else
      PaintFamiliar(c, name, id);
  } else if (look == "bullet") {
    PaintBullet(c, name, id);
  } else if (look == "shadow") {
    c.Fill(Ellipse(w / 2, h / 2, w * 0.46f, h * 0.42f), Rgb{0, 0, 0}, 0.45f);
  } else if (look == "digit") {
    PaintDigit(c, art, name.back() - '0', col);
  } else if (look == "gem") {
    auto gem =
        Polygon({{w / 2, h * 0.05f}, {w * 0.92f, h * 0.45f}, {w / 2, h * 0.95f}, {w * 0.08f, h * 0.45f}});
    c.Fill(Grow(gem, line), kInk);
    c.FillShaded(gem, Mix(col, kWhite, 0.5f), Scale(col, 0.6f));
  } else if (look == "orb") {
    c.Fill(Ellipse(w / 2, h / 2, w * 0.48f, h * 0.48f), col, 0.4f);
    c.Fill(Ellipse(w / 2, h / 2, w * 0.32f, h * 0.32f), col);
    c.Fill(Ellipse(w * 0.42f, h * 0.40f, w * 0.12f, h * 0.12f), kWhite, 0.8f);
  } else if (look == "ring") {
    c.Fill(Ring(w / 2, h / 2, std::min(w, h) * 0.40f, line * 2.5f), col);
    c.Fill(Ring(w / 2, h / 2, std::min(w, h) * 0.28f, line), col, 0.7f);
  } else if (look == "cross") {
    c.Fill(Segment(w * 0.2f, h * 0.2f, w * 0.8f, h * 0.8f, line * 3), col);
    c.Fill(Segment(w * 0.8f, h * 0.2f, w * 0.2f, h * 0.8f, line * 3), col);
  } else if (look == "arrow") {
    auto a = Polygon({{w * 0.15f, h * 0.3f}, {w * 0.85f, h * 0.3f}, {w / 2, h * 0.85f}});
    c.Fill(Grow(a, line), kInk);
    c.Fill(a, col);
  } else if (look == "button") {
    c.Fill(RoundBox(0, 0, w, h, border * 0.8f), Scale(col, 0.45f));
    c.FillShaded(RoundBox(line, line, w - line, h - line, border * 0.8f - line), Mix(col, kWhite, 0.35f),
                 Scale(col, 0.8f));
    c.Fill(RoundBox(line * 2, line * 2, w - line * 2, h * 0.45f, border * 0.5f), kWhite, 0.18f);
  } else if (look == "word") {
    // A plaque that carries its word (a result's banner): the word in light
    // letters, outlined, over a shaded board.
    c.Fill(RoundBox(0, 0, w, h, border * 0.8f), Scale(col, 0.45f));
    c.FillShaded(RoundBox(line, line, w - line, h - line, border * 0.8f - line), Mix(col, kWhite, 0.25f),
                 Scale(col, 0.75f));
    Canvas glyph(c.w, c.h);
    if (DrawFontText(glyph, art, family.value("text", ""), w * 0.1f, h * 0.2f, w * 0.9f, h * 0.8f,
                     ColourOf(family.value("text_colour", json()), kWhite)))
      BlendOutlined(c, glyph, std::max(1, c.h / 24));
  } else if (look == "window") {
    const bool light = 0.299f * col.r + 0.587f * col.g + 0.114f * col.b > 0.5f;
    const Rgb rim = light ? Scale(col, 0.55f) : Mix(col, kWhite, 0.6f);
    c.Fill(RoundBox(0, 0, w, h, border * 0.7f), rim);
    c.Fill(RoundBox(line * 2, line * 2, w - line * 2, h - line * 2, border * 0.7f - line * 2), col, 0.94f);
  } else if (look == "frame") {
    int rarity = 0;
    if (!id.empty()) rarity = std::stoi(id);
    const Rgb f = family.contains("colour") ? col : RarityColour(rarity);
    c.Fill([&, a = RoundBox(0, 0, w, h, w / 8),
            b = RoundBox(line * 3, line * 3, w - line * 3, h - line * 3, w / 12)](
               float x, float y) { return std::max(a(x, y), -b(x, y)); },
           f);
  } else if (look == "tile" || look == "item" || look == "panel" || look == "chest") {
    const Rgb base =
        look == "item" ? Hue(static_cast<float>(NameHash(name) % 360) / 360.0f, 0.6f, 0.85f) : col;
    c.Fill(RoundBox(0, 0, w, h, std::min(w, h) / 6), Scale(base, 0.45f));
    c.FillShaded(RoundBox(line, line, w - line, h - line, std::min(w, h) / 6 - line),
                 Mix(base, kWhite, 0.25f), Scale(base, 0.75f));
    if (look == "item")
      c.Fill(Ellipse(w / 2, h / 2, w * 0.22f, h * 0.22f), Mix(base, kWhite, 0.7f));
    else if (look == "chest")
      c.Fill(RoundBox(w * 0.1f, h * 0.42f, w * 0.9f, h * 0.52f, 1), Rgb{0.95f, 0.85f, 0.40f});
    else if (look == "panel")
      c.Fill(RoundBox(line * 3, h * 0.7f, w - line * 3, h * 0.78f, 1), kWhite, 0.35f);
  } else if (look == "burst") {
    const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.48f;
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 4; ++i) {
      const float a = static_cast<float>(i) * 1.5707963f;
      pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    c.Fill(Polygon(pts), col, 0.9f);
    c.Fill(Ellipse(cx, cy, r * 0.35f, r * 0.35f), kWhite);
  } else if (look == "backdrop") {
    c.FillShaded([](float, float) { return -1.0f; }, Mix(col, kWhite, 0.45f), Scale(col, 0.55f));
    c.Fill(Ellipse(w * 0.3f, h * 1.05f, w * 0.5f, h * 0.35f), Scale(col, 0.7f));
    c.Fill(Ellipse(w * 0.8f, h * 1.1f, w * 0.45f, h * 0.4f), Scale(col, 0.5f));
  } else {  // "fill"
    c.Fill([](float, float) { return -1.0f; }, col);
  }
  if (family.value("frame", false))
    c.Fill([&, a = RoundBox(0, 0, w, h, w / 8),
            b = RoundBox(line * 2, line * 2, w - line * 2, h - line * 2, w / 12)](
               float x, float y) { return std::max(a(x, y), -b(x, y)); },
           Rgb{0.95f, 0.85f, 0.50f});
}

std::string EncodePng(const Canvas& c) {
  std::string png;
#ifdef CONTENT_BUILDER_STB
  // Light compression: the pictures are small and painted on every build.
  stbi_write_png_compression_level = 2;
  std::vector<unsigned char> bytes(c.px.size());
  for (std::size_t i = 0; i < c.px.size(); ++i)
    bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(c.px[i], 0.0f, 1.0f) * 255));
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
      },
      &png, c.w, c.h, 4, bytes.data(), c.w * 4);
#endif
  return png;
}

// The fields holding sprite names, by the component type that has them.
using SpriteFields = std::map<std::string, std::set<std::string>>;

void CollectNames(const json& j, const SpriteFields& fields, std::set<std::string>& names) {
  if (j.is_object()) {
    if (const auto f = fields.find(j.value("type", "")); f != fields.end())
      for (const std::string& key : f->second) {
        if (!j.contains(key)) continue;
        const json& v = j[key];
        if (v.is_string()) names.insert(v.get<std::string>());
        if (v.is_array())
          for (const auto& s : v)
            if (s.is_string()) names.insert(s.get<std::string>());
      }
    for (const auto& [k, v] : j.items()) CollectNames(v, fields, names);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectNames(v, fields, names);
  }
}

std::optional<json> ReadJson(const fs::path& p) {
  const auto text = ReadFile(p);
  if (!text) return std::nullopt;
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace

bool MatchArtPattern(const std::string& pattern, const std::string& name, std::string* id) {
  std::function<bool(std::size_t, std::size_t, std::string)> match = [&](std::size_t p, std::size_t n,
                                                                         std::string got) -> bool {
    if (p == pattern.size()) {
      if (n != name.size()) return false;
      if (id) *id = got;
      return true;
    }
    if (pattern.compare(p, 4, "<id>") == 0) {
      std::size_t e = n;
      while (e < name.size() && std::isdigit(static_cast<unsigned char>(name[e]))) ++e;
      if (e == n) return false;
      const std::string digits = name.substr(n, e - n);
      if (!got.empty() && got != digits) return false;  // a second <id> repeats the first
      return match(p + 4, e, digits);
    }
    if (pattern.compare(p, 3, "<d>") == 0)
      return n < name.size() && std::isdigit(static_cast<unsigned char>(name[n])) &&
             match(p + 3, n + 1, got.empty() ? name.substr(n, 1) : got);
    if (pattern[p] == '*') {
      for (std::size_t k = n; k <= name.size(); ++k)
        if (match(p + 1, k, got)) return true;
      return false;
    }
    return n < name.size() && pattern[p] == name[n] && match(p + 1, n + 1, got);
  };
  return match(0, 0, "");
}

std::vector<std::string> UsedSpriteNames(const fs::path& content) {
  std::set<std::string> names;
  SpriteFields fields;
  if (const auto art = ReadJson(content / "Sprites" / "art.json")) {
    const json list = art->value("sprite_fields", json::object());
    for (const auto& [type, keys] : list.items())
      for (const auto& k : keys) fields[type].insert(k.get<std::string>());
  }
  for (const auto& e : fs::recursive_directory_iterator(content)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const fs::path rel = fs::relative(e.path(), content);
    if (*rel.begin() == "master" || *rel.begin() == "Sprites") continue;
    const auto j = ReadJson(e.path());
    if (!j) continue;
    if (*rel.begin() == "SpriteAtlas") {
      const std::string atlas = e.path().stem().string();
      const json sprites = j->value("sprites", json::array());
      for (const auto& s : sprites)
        if (s.contains("name")) names.insert(atlas + "/" + s["name"].get<std::string>());
      continue;
    }
    CollectNames(*j, fields, names);
  }
  names.erase("");
  names.erase(".");
  return {names.begin(), names.end()};
}

ArtReport PaintSprites(const fs::path& content, const fs::path& out, int& failures, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  ArtReport report;
  Art art;
  const auto description = ReadJson(content / "Sprites" / "art.json");
  if (!description) {
    err << "content_builder: Sprites/art.json cannot be read\n";
    ++failures;
    return report;
  }
  art.families = description->value("families", json::array());
  const json elements = description->value("element_colours", json::object());
  const json species = description->value("species_features", json::object());
  for (const auto& [k, v] : elements.items()) art.element_colours[std::stoi(k)] = ColourOf(v, {});
  for (const auto& [k, v] : species.items())
    art.species_features[std::stoi(k)] = v.get<std::vector<std::string>>();
  if (const auto enemies = ReadJson(content / "master" / "MstEnemy.json"); enemies && enemies->is_array())
    for (const auto& r : *enemies)
      art.enemies[r.value("mst_id", 0L)] = {r.value("type1", 0), r.value("species1", 0),
                                            r.value("isObject", false)};
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (const auto f = ReadFile(path)) {
      art.font.assign(f->begin(), f->end());
      break;
    }
  // The atlases' frame sizes.
  std::map<std::string, std::pair<int, int>> sizes;
  for (const auto& e : fs::directory_iterator(content / "SpriteAtlas")) {
    const auto j = ReadJson(e.path());
    if (!j) continue;
    const json sprites = j->value("sprites", json::array());
    for (const auto& s : sprites)
      if (s.contains("name") && s.contains("size"))
        sizes[e.path().stem().string() + "/" + s["name"].get<std::string>()] = {
            static_cast<int>(std::lround(s["size"][0].get<float>())),
            static_cast<int>(std::lround(s["size"][1].get<float>()))};
  }
  json borders = json::object();
  for (const std::string& name : UsedSpriteNames(content)) {
    if (fs::exists(content / "Sprites" / (name + ".png"))) continue;
    const json* family = nullptr;
    std::string id;
    for (const auto& f : art.families)
      if (MatchArtPattern(f.value("pattern", ""), name, &id)) {
        family = &f;
        break;
      }
    if (!family) {
      report.unpainted.push_back(name);
      continue;
    }
    int w = 64, h = 64;
    if (const auto s = sizes.find(name); s != sizes.end()) {
      w = s->second.first;
      h = s->second.second;
    } else if (family->contains("size")) {
      w = (*family)["size"][0].get<int>();
      h = (*family)["size"][1].get<int>();
    }
    w = std::clamp(w, 4, 512);
    h = std::clamp(h, 4, 512);
    Canvas canvas(w, h);
    PaintLook(canvas, art, *family, name, id);
    const std::string png = EncodePng(canvas);
    if (png.empty() || !WriteIfChanged(out / "Sprites" / (name + ".png"), png)) {
      err << "content_builder: could not paint Sprites/" << name << ".png\n";
      ++failures;
      continue;
    }
    if (family->contains("border")) borders[name] = (*family)["border"];
    ++report.painted;
  }
  if (!WriteIfChanged(out / "Sprites" / "borders.json", borders.dump(1) + "\n")) ++failures;
  report.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace content_builder
