#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The colour a sprite without a picture is drawn in: the same for the same
// name in every run, far apart for names that differ (a hue from a hash of
// the name, fairly bright and saturated), opaque.
Color PlaceholderColor(std::string_view sprite_name);
// The short form written on a placeholder: the part after the last '/', at
// most kShortNameLength characters (a longer one keeps its end, where the
// frame numbers and variants are: "..._walk_01").
inline constexpr std::size_t kShortNameLength = 12;
std::string ShortSpriteName(std::string_view sprite_name);

// One run of text in one colour. Rich text marks colours with
// <color=NAME>...</color> (a colour name or #RGB, #RRGGBB, #RRGGBBAA; tags
// nest); a run without a colour tag has the text's own colour. Line breaks
// split runs: a run never holds '\n' and `line` counts the lines from 0.
struct TextRun {
  std::string text;
  Color color;
  int line = 0;
};
// The runs of a text in order, the colours of tags multiplied with base (so
// a faded text fades its coloured runs too). Text that only looks like a tag
// stays text; an unknown colour name is still a tag, in the base colour.
void SplitRichText(std::string_view text, Color base, std::vector<TextRun>& out);

}  // namespace engine
