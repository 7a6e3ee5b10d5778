#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"

using engine::ColorMarkup;
using engine::LogLevel;
using engine::RenderColorMarkup;

namespace {

constexpr const char* kRed = "\x1b[38;2;255;0;0m";
constexpr const char* kBlue = "\x1b[38;2;0;0;255m";
constexpr const char* kReset = "\x1b[0m";

std::string Cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const auto& p : parts) out += p;
  return out;
}

// Everything a stream received, read back from the start.
std::string ReadAll(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[256];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
  return out;
}

TEST(LogMarkup, StripRemovesColourTagsAndKeepsTheText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain text", "plain text"},
      {"<color=red>asset failed</color>:Prefabs/A", "asset failed:Prefabs/A"},
      {"<color=yellow>[event]</color>key:value", "[event]key:value"},
      {"<color=#FF8800>hex</color> and <color=#0f0>short</color>", "hex and short"},
      {"<color=#11223344>with alpha</color>", "with alpha"},
      {"<color=\"red\">quoted</color>", "quoted"},
      {"<COLOR=Red>any case</Color>", "any case"},
      {"<color=red>a<color=blue>b</color>c</color>", "abc"},
      {"<color=nosuch>unknown name</color>", "unknown name"},
      // Unbalanced: an open tag left open, a close with nothing open.
      {"<color=red>LoadIcon Called : Icons/A", "LoadIcon Called : Icons/A"},
      {"done</color> here", "done here"},
      // Only what is a whole tag is markup.
      {"<color=red no end", "<color=red no end"},
      {"a < b and c > d", "a < b and c > d"},
      {"<color=>empty</color>", "<color=>empty"},
      {"<b>bold</b>", "<b>bold</b>"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderColorMarkup(c.in, ColorMarkup::Strip), c.out) << c.in;
}

TEST(LogMarkup, AnsiColoursTheTaggedTextAndEndsUncoloured) {
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"plain text", "plain text"},
      {"<color=red>x</color> y", Cat({kRed, "x", kReset, " y"})},
      {"<color=#0000FF>x</color>", Cat({kBlue, "x", kReset})},
      {"<color=red>a<color=blue>b</color>c</color>d", Cat({kRed, "a", kBlue, "b", kRed, "c", kReset, "d"})},
      {"<color=red>left open", Cat({kRed, "left open", kReset})},
      {"stray</color> close", "stray close"},
      {"<color=nosuch>unknown</color>", "unknown"},
      {"<color=red>a<color=nosuch>b</color>c</color>", Cat({kRed, "a", "b", "c", kReset})},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderColorMarkup(c.in, ColorMarkup::Ansi), c.out) << c.in;
}

TEST(LogConsole, RendersForATerminalAndStripsForAFile) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  engine::ConsoleLogSink sink(f);
  EXPECT_FALSE(sink.terminal()) << "a file is not a terminal";
  sink.Write(LogLevel::Info, "<color=red>asset failed</color>:A");
  sink.SetTerminal(true);
  sink.Write(LogLevel::Error, "<color=red>asset failed</color>:A");
  EXPECT_EQ(ReadAll(f), Cat({"[info] asset failed:A\n", "[error] ", kRed, "asset failed", kReset, ":A\n"}));
  std::fclose(f);
}

TEST(Log, SinksKeepTheTextAsLoggedAndSourcesLeadTheLine) {
  engine::Log log;
  log.SetEcho(false);
  engine::MemoryLogSink sink;
  log.AddSink(&sink);
  log.Info("<color=red>LoadIcon Called : A");
  log.Error("Snd", "no audio source at 'AppBase/sound/ch3'");
  log.Warning("", "no source given");
  log.RemoveSink(&sink);
  ASSERT_EQ(sink.Entries().size(), 3u);
  EXPECT_EQ(sink.Entries()[0].line, "<color=red>LoadIcon Called : A");
  EXPECT_EQ(sink.Entries()[1].level, LogLevel::Error);
  EXPECT_EQ(sink.Entries()[1].line, "Snd: no audio source at 'AppBase/sound/ch3'");
  EXPECT_EQ(sink.Entries()[2].line, "no source given");
  EXPECT_EQ(sink.Errors(), 1);
  EXPECT_EQ(sink.Warnings(), 1);
}

// The console shows the lines from its level up (info by default); a result
// line shows at every level, and the sinks get every line whatever the level.
TEST(Log, ConsoleShowsItsLevelUpAndResultsAlways) {
  struct Case {
    std::optional<LogLevel> level;  // nullopt: the default
    const char* shown;
  };
  const Case cases[] = {
      {std::nullopt, "[info] i\n[warning] w\n[error] e\n[info] r\n"},
      {LogLevel::Debug, "[debug] d\n[info] i\n[warning] w\n[error] e\n[info] r\n"},
      {LogLevel::Warning, "[warning] w\n[error] e\n[info] r\n"},
      {LogLevel::Error, "[error] e\n[info] r\n"},
  };
  for (const Case& c : cases) {
    engine::Log log;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    log.console().SetStream(f);
    log.console().SetTerminal(false);
    engine::MemoryLogSink sink;
    log.AddSink(&sink);
    if (c.level) log.SetEchoLevel(*c.level);
    log.Debug("d");
    log.Info("i");
    log.Warning("w");
    log.Error("e");
    log.Result("r");
    log.RemoveSink(&sink);
    EXPECT_EQ(ReadAll(f), c.shown);
    std::fclose(f);
    EXPECT_EQ(sink.Entries().size(), 5u);
    EXPECT_EQ(sink.Count(LogLevel::Debug), 1);
    EXPECT_TRUE(sink.Contains(LogLevel::Info, "r"));
  }
  for (const char* name : {"debug", "info", "warning", "error"})
    EXPECT_EQ(engine::LogLevelName(*engine::LogLevelNamed(name)), name);
  EXPECT_FALSE(engine::LogLevelNamed("Info"));
  EXPECT_FALSE(engine::LogLevelNamed(""));
}

TEST(Log, EchoFollowsItsLevelAndSwitch) {
  engine::Log log;
  EXPECT_TRUE(log.Echoes(LogLevel::Info));
  log.SetEchoLevel(LogLevel::Warning);
  EXPECT_FALSE(log.Echoes(LogLevel::Info));
  EXPECT_TRUE(log.Echoes(LogLevel::Error));
  log.SetEcho(false);
  EXPECT_FALSE(log.Echoes(LogLevel::Error));
}

}  // namespace

namespace {

// Outside text in a log line: every byte kept and told apart, none a line
// break, a terminal sequence or colour markup, nothing cut at a NUL.
TEST(LogOutside, EscapesControlsAndColourTagsAndKeepsEveryByte) {
  const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"plain path/a.zip", "plain path/a.zip"},
      {"two\nlines\r\tand\x1b[31mred", "two\\nlines\\r\\tand\\x1b[31mred"},
      {std::string("before\0after", 12), "before\\x00after"},
      {"<color=red>x</color> and <COLOR=#fff>", "\\x3ccolor=red>x\\x3c/color> and \\x3cCOLOR=#fff>"},
      {"a < b <colour", "a < b <colour"},
      {"back\\slash \x7f", "back\\\\slash \\x7f"},
      {"\xe3\x81\x82 utf-8", "\xe3\x81\x82 utf-8"},
  };
  for (const auto& c : kCases) EXPECT_EQ(engine::LogOutside(c.in), c.out) << c.in;
  EXPECT_EQ(engine::LogOutside(std::string(300, 'x'), 4), "xxxx... (300 bytes)");
  // What the log does with it: the markup stays text, in the sink and on a terminal.
  const std::string shown = engine::LogOutside("<color=red>server</color>");
  EXPECT_EQ(RenderColorMarkup(shown, ColorMarkup::Strip), shown);
}

}  // namespace
