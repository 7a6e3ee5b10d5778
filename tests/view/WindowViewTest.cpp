#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/BackButton.h"
#include "engine/input/Input.h"
#include "engine/view/WindowView.h"
#include "tests/support/TestWorld.h"

namespace {

SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Records the touches each frame's Update sees.
struct TouchProbe : engine::Component {
  std::vector<std::vector<engine::Touch>> frames;
  void Update() override { frames.push_back(engine::Input::Of(world()).touches()); }
};

// The mouse is one finger, through the input's own injection: pixel rows
// counted from the top become y counted from the bottom.
TEST(MouseFinger, LeftButtonIsOneFingerDownMovedUp) {
  testing_support::TestWorld world;
  auto* probe = world->CreateObject("Probe")->AddComponent<TouchProbe>();
  engine::MouseFinger finger(*world);
  EXPECT_TRUE(finger.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 200)));
  EXPECT_TRUE(finger.Handle(Button(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT)));  // not a finger
  world->RunFrames(1);
  finger.Handle(Motion(5000, -40));  // off the screen: clamped to its corner
  world->RunFrames(1);
  finger.Handle(Button(SDL_MOUSEBUTTONUP, 10, 950));
  world->RunFrames(1);
  finger.Handle(Motion(50, 50));  // no button held: no finger
  world->RunFrames(1);
  ASSERT_EQ(probe->frames.size(), 4u);
  struct Seen {
    engine::TouchPhase phase;
    engine::Vec2 position;
  };
  const Seen want[3] = {{engine::TouchPhase::Began, {100, 959 - 200}},
                        {engine::TouchPhase::Moved, {639, 959}},
                        {engine::TouchPhase::Ended, {10, 9}}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(probe->frames[i].size(), 1u) << "frame " << i;
    EXPECT_EQ(probe->frames[i][0].id, engine::MouseFinger::kMouseFinger);
    EXPECT_EQ(probe->frames[i][0].phase, want[i].phase) << "frame " << i;
    EXPECT_EQ(probe->frames[i][0].position, want[i].position) << "frame " << i;
  }
  EXPECT_TRUE(probe->frames[3].empty());
  EXPECT_EQ(world.log.Warnings(), 0);
}

TEST(MouseFinger, EscapeIsTheBackButtonAndClosingEndsTheRun) {
  testing_support::TestWorld world;
  auto* probe = world->CreateObject("Probe")->AddComponent<TouchProbe>();
  engine::MouseFinger finger(*world);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(finger.Handle(key));
  const auto& back = world->State<engine::BackButton>();
  EXPECT_FALSE(back.WasPressed());
  world->RunFrames(1);
  EXPECT_TRUE(back.WasPressed());
  world->RunFrames(1);
  EXPECT_FALSE(back.WasPressed());
  // Focus lost with the button held cancels the touch.
  finger.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
  world->RunFrames(1);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(finger.Handle(focus));
  EXPECT_FALSE(finger.Down());
  world->RunFrames(1);
  ASSERT_EQ(probe->frames.back().size(), 1u);
  EXPECT_EQ(probe->frames.back()[0].phase, engine::TouchPhase::Canceled);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(finger.Handle(quit));
}

// A virtual X display of this test's own: Xvfb picks a free display number
// and writes it to a pipe (-displayfd), so parallel tests never share one.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 3);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x1000x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs the game executable with these arguments and environment additions
// (and without the variables named in unset); its exit code, or -1 when it
// did not exit normally.
int RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::vector<std::string>& unset = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& name : unset) unsetenv(name.c_str());
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(TOUCHGAME_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TOUCHGAME_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowView, OpensRunsSixtyFramesWithAScriptedClickAndClosesCleanly) {
  VirtualDisplay x;
  if (x.display().empty())
    GTEST_SKIP() << "Xvfb is not installed or does not start (scripts/setup installs it)";
  testing_support::TempDir dir;
  const std::string script = (dir.path() / "click.json").string();
  std::ofstream(script)
      << R"({"frames": [{"frame": 20, "touches": [{"id": 3, "phase": "began", "x": 320, "y": 480}]},
                                           {"frame": 23, "touches": [{"id": 3, "phase": "ended"}]}]})";
  const std::string picture = (dir.path() / "last.png").string();
  const int code = RunGame({"--window", "--frames", "60", "--input", script, "--data-dir",
                            (dir.path() / "d").string(), "--snapshot", "60:" + picture},
                           // The window system's libraries keep memory to the end of the
                           // process; the game's own memory is leak-checked by the other tests.
                           {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                            "ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

// Without a display a window is refused (exit 1) rather than run invisibly
// on the driver SDL falls back to; naming that driver is a choice, as the
// tests make it.
TEST(WindowView, WithoutADisplayTheWindowIsRefusedUnlessTheDriverIsChosen) {
  testing_support::TempDir dir;
  const std::vector<std::string> no_display{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const std::vector<std::string> env{"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  const std::string data = (dir.path() / "d").string();
  EXPECT_EQ(RunGame({"--window", "--frames", "3", "--data-dir", data}, env, no_display), 1);
  std::vector<std::string> chosen = env;
  chosen.push_back("SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(RunGame({"--window", "--frames", "3", "--data-dir", data}, chosen, no_display), 0);
}

}  // namespace
