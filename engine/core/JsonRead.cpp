#include "engine/core/JsonRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Calls visit(i) for each byte of text outside JSON strings and their quotes;
// visit returns how many more bytes it consumed after i, or npos to stop.
template <class Visit>
void ForEachOutsideString(std::string_view text, Visit visit) {
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // An escape takes the next character with it, so "\"" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      continue;
    }
    const std::size_t skip = visit(i);
    if (skip == std::string_view::npos) return;
    i += skip;
  }
}

// The byte offset of the first number outside strings that overflows a
// double, as the parser found; only looked for once the parser refused one.
std::optional<std::size_t> FindOverflowingNumber(std::string_view text) {
  std::optional<std::size_t> found;
  ForEachOutsideString(text, [&](std::size_t i) -> std::size_t {
    if (!StartsNumber(text[i])) return 0;
    std::size_t end = i;
    while (end < text.size() && InNumber(text[end])) ++end;
    // strtod, as the parser reads: an overflow gives an infinity (an underflow gives zero and is fine).
    if (std::isinf(std::strtod(std::string(text.substr(i, end - i)).c_str(), nullptr))) {
      found = i;
      return std::string_view::npos;
    }
    return end - i - 1;
  });
  return found;
}

std::string AtByte(std::size_t one_based) { return " at byte " + std::to_string(one_based); }

}  // namespace

std::optional<std::size_t> FindExcessJsonDepth(std::string_view text, int max_depth) {
  int depth = 0;
  std::optional<std::size_t> found;
  ForEachOutsideString(text, [&](std::size_t i) -> std::size_t {
    const char c = text[i];
    if (c == '[' || c == '{') {
      if (++depth > max_depth) {
        found = i;
        return std::string_view::npos;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
    return 0;
  });
  return found;
}

std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<nlohmann::json> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  if (auto at = FindExcessJsonDepth(text))
    return fail("nested deeper than " + std::to_string(kMaxOutsideJsonDepth) + " levels" + AtByte(*at + 1));
  // The library's own messages quote the text they read, so only its positions are kept.
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    return fail("malformed JSON" + AtByte(e.byte));
  } catch (const nlohmann::json::out_of_range&) {
    const auto at = FindOverflowingNumber(text);
    return fail(at ? "number out of range" + AtByte(*at + 1) : std::string("number out of range"));
  } catch (const nlohmann::json::exception& e) {
    return fail("unreadable JSON (library error " + std::to_string(e.id) + ")");
  }
}

std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, std::string_view source, Log& log) {
  std::string reason;
  auto parsed = ParseOutsideJson(text, &reason);
  if (!parsed) log.Error(std::string(source) + ": " + reason);
  return parsed;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<std::string> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  // O_NONBLOCK: opening a pipe or a device must not wait; a regular file ignores it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    return fail(err == EISDIR ? std::string("is a directory")
                              : "cannot be opened: " + std::string(std::strerror(err)));
  }
  struct stat st {};
  std::optional<std::string> text;
  std::string reason;
  if (::fstat(fd, &st) != 0) {
    reason = "cannot be read: " + std::string(std::strerror(errno));
  } else if (S_ISDIR(st.st_mode)) {
    reason = "is a directory";
  } else if (!S_ISREG(st.st_mode)) {
    reason = "is not a regular file";
  } else {
    text.emplace();
    text->reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof(buffer));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        reason = "cannot be read: " + std::string(std::strerror(errno));
        text.reset();
      }
      if (n <= 0) break;
      text->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (!text) return fail(std::move(reason));
  return text;
}

std::string_view JsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return "a string";
    case JsonKind::Number:
      return "a number";
    case JsonKind::Boolean:
      return "a boolean";
    case JsonKind::Object:
      return "an object";
    case JsonKind::List:
      return "a list";
  }
  return "a value";
}

bool IsJsonKind(const nlohmann::json& value, JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return value.is_string();
    case JsonKind::Number:
      return value.is_number();
    case JsonKind::Boolean:
      return value.is_boolean();
    case JsonKind::Object:
      return value.is_object();
    case JsonKind::List:
      return value.is_array();
  }
  return false;
}

bool CheckJsonKind(const nlohmann::json& value, JsonKind kind, Log& log, std::string_view where,
                   std::string_view field) {
  if (IsJsonKind(value, kind)) return true;
  std::string line(where);
  line.append(": '").append(field).append("' is not ").append(JsonKindName(kind));
  log.Error(line);
  return false;
}

void ReportOutOfRange(Log& log, std::string_view where, std::string_view field) {
  std::string line(where);
  line.append(": '").append(field).append("' is out of range");
  log.Error(line);
}

const nlohmann::json* FindJson(const nlohmann::json& node, std::string_view key, JsonKind kind, Log& log,
                               std::string_view where, std::string_view field) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  if (it == node.end()) return nullptr;
  return CheckJsonKind(*it, kind, log, where, field.empty() ? key : field) ? &*it : nullptr;
}

}  // namespace engine
