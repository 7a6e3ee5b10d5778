#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/view/FramePainter.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class World;

// Writes a file atomically beside its final place: the bytes go to a new
// temporary file in the same directory (created exclusively, so no file that
// exists is ever written), which is then renamed onto the path. Renaming
// replaces the path itself: a symbolic link there is replaced, never followed,
// so nothing outside the given path is overwritten. False with *error set
// (the path and the cause) when it cannot be written; no temporary is left.
bool WriteFileReplacing(const std::filesystem::path& file, const std::string& bytes, std::string* error);

// Pictures of frames, drawn with the view's painter onto an offscreen
// surface (SDL's software renderer: no display, no video driver) and written
// as PNG. Requested pictures are taken in the Draw stage of their frame,
// after the draw list is built, so frame N's picture is what a window would
// show for frame N. A picture that cannot be written is logged (path and
// cause) and the run goes on; one whose frame never came is logged when the
// snapshots end.
class FrameSnapshots {
 public:
  FrameSnapshots(World& world, ViewConfig config = {});
  ~FrameSnapshots();
  FrameSnapshots(const FrameSnapshots&) = delete;
  FrameSnapshots& operator=(const FrameSnapshots&) = delete;

  // Takes a picture after the frame with this number (the first frame of a
  // run is 1). Several files may name one frame.
  void Request(std::int64_t frame, std::filesystem::path file);
  std::size_t PendingCount() const;

  // Draws the World as it is now and writes the picture; false (logged) when
  // it cannot be drawn or written.
  bool WriteNow(const std::filesystem::path& file);
  // Draws the World as it is now onto the offscreen surface (no file).
  bool Draw();
  // The picture as RGBA rows, top row first (width × height × 4 bytes).
  bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height);

  // The painter of the offscreen surface (made on the first picture).
  FramePainter* painter() { return painter_.get(); }

 private:
  bool Prepare();
  void TakeDue();

  World& world_;
  ViewConfig config_;
  int work_id_ = 0;
  struct Pending {
    std::int64_t frame;
    std::filesystem::path file;
  };
  std::vector<Pending> pending_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FramePainter> painter_;
  bool failed_ = false;
};

}  // namespace engine
