#pragma once
// Paints the sprites of the content from content/Sprites/art.json into the
// resource tree as out/Sprites/<sprite name>.png, with the border values of
// the nine-sliced pictures in out/Sprites/borders.json.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace content_builder {

struct ArtReport {
  int painted = 0;                     // pictures painted (written or unchanged)
  std::vector<std::string> unpainted;  // sprite names used by the content with no picture
  double milliseconds = 0;
};

// Every sprite name the content uses: sprite fields of renderers and images,
// sprite lists, and the frames of every atlas as "<atlas>/<frame>".
std::vector<std::string> UsedSpriteNames(const std::filesystem::path& content);

// The name pattern of art.json: "<id>" matches a run of digits, "<d>" one
// digit, "*" anything; the digits matched first are put in *id.
bool MatchArtPattern(const std::string& pattern, const std::string& name, std::string* id);

// Paints every used sprite that has no picture of its own under
// content/Sprites/; faults are written to err and counted in failures.
ArtReport PaintSprites(const std::filesystem::path& content, const std::filesystem::path& out, int& failures,
                       std::ostream& err);

}  // namespace content_builder
