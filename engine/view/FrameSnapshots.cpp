/*
 * Paints the current frame offscreen with a software renderer and saves it as a PNG at frames
 * asked for in advance. Request queues a frame number and a file, and the work registered for the
 * draw stage runs TakeDue, which passes due entries to WriteNow. The pixels go from the shared
 * surface through Capture into a packed RGBA array, then as PNG bytes through WriteFileReplacing
 * to disk. Surface, renderer and painter are kept between pictures and rebuilt when the screen
 * size changes.
 */
#include "engine/view/FrameSnapshots.h"

#include <SDL.h>
#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Writes a temporary file and renames it over the target, so readers find either the old file or
// the complete new one. After a failed write, close or rename the temporary is removed; the reason
// goes to error if that is not null.
bool WriteFileReplacing(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  if (file.empty() || file.filename().empty()) return fail("not a file name");
  // The temporary sits beside the target because rename works only within one file system.
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string temp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());  // O_CREAT | O_EXCL: never an existing file
  if (fd < 0) return fail(std::string("cannot be written (") + std::strerror(errno) + ")");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, so the loop continues from the count already done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved first, since close and unlink may overwrite errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return fail("cannot be written (" + why + ")");
    }
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd, 0644);
  // Some write errors surface only at close, so it is checked before the old file is replaced.
  if (::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return fail("cannot be written (" + why + ")");
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return fail("cannot be replaced (" + why + ")");
  }
  return true;
}

FrameSnapshots::FrameSnapshots(World& world, ViewConfig config) : world_(world), config_(std::move(config)) {
  // Made first, so that the draw list is built before this stage's pictures.
  world_.State<Drawing>();
  world_.State<UiSystem>();
  // The callback holds this object's address, so the destructor must remove the work by its id.
  work_id_ = world_.AddFrameWork(FrameStage::Draw, [this] { TakeDue(); });
}

FrameSnapshots::~FrameSnapshots() {
  for (const Pending& p : pending_)
    world_.log().Warning("snapshot " + p.file.string() + ": frame " + std::to_string(p.frame) +
                         " was never reached (the run ended at frame " +
                         std::to_string(world_.time().frame_count) + ")");
  world_.RemoveFrameWork(work_id_);
  // Taken down in reverse order of use: the painter uses the renderer, which draws into the
  // surface.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// A frame that has already passed is accepted but never matches; it stays queued until the
// destructor warns of it.
void FrameSnapshots::Request(std::int64_t frame, std::filesystem::path file) {
  pending_.push_back({frame, std::move(file)});
}

std::size_t FrameSnapshots::PendingCount() const { return pending_.size(); }

// Makes the drawing target fit the current screen size and reuses the existing one while that size
// stays the same.
bool FrameSnapshots::Prepare() {
  const Input& input = Input::Of(world_);
  const int w = input.screen_width(), h = input.screen_height();
  if (surface_ && surface_->w == w && surface_->h == h) return true;
  if (failed_) return false;
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // Cleared so that the check below also catches a failed surface; the old, destroyed pointer
  // would pass it.
  renderer_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    world_.log().Error("snapshot: no offscreen surface of " + std::to_string(w) + "x" + std::to_string(h) +
                       " (" + SDL_GetError() + "); no pictures are taken");
    failed_ = true;
    return false;
  }
  painter_ = std::make_unique<FramePainter>(world_, renderer_, config_);
  painter_->SetTargetFormat(SDL_PIXELFORMAT_RGBA32);
  return true;
}

bool FrameSnapshots::Draw() {
  if (!Prepare()) return false;
  painter_->Paint();
  // SDL batches drawing commands; the flush makes them reach the surface before its pixels are
  // read.
  SDL_RenderFlush(renderer_);
  return true;
}

bool FrameSnapshots::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!Draw()) return false;
  width = surface_->w;
  height = surface_->h;
  // Packed without row padding, so 640 x 480 takes 1,228,800 bytes; the surface's pitch may be
  // larger, hence the copy by rows.
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * width * 4,
                static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch,
                static_cast<std::size_t>(width) * 4);
  return true;
}

bool FrameSnapshots::WriteNow(const std::filesystem::path& file) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!Capture(rgba, w, h)) return false;
  std::string png;
  // The encoder takes a plain function pointer, so the lambda captures nothing and receives the
  // string through context.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
      },
      &png, w, h, 4, rgba.data(), w * 4);
  if (png.empty()) {
    world_.log().Error("snapshot " + file.string() + ": the picture could not be encoded");
    return false;
  }
  std::string error;
  if (!WriteFileReplacing(file, png, &error)) {
    // The error text already starts with the file's path.
    world_.log().Error("snapshot " + error + "; the run goes on");
    return false;
  }
  world_.log().Info("snapshot of frame " + std::to_string(world_.time().frame_count) + " written to " +
                    file.string());
  return true;
}

void FrameSnapshots::TakeDue() {
  if (pending_.empty()) return;
  const std::int64_t now = world_.time().frame_count;
  for (std::size_t i = 0; i < pending_.size();) {
    if (pending_[i].frame == now) {
      WriteNow(pending_[i].file);
      // Removed whether or not the write succeeded, so a failed picture is not retried. The next
      // entry moves into this index, so i stays.
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace engine
