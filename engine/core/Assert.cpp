#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void ExpectFailed(Log* log, std::string_view message, const char* file, int line, bool stop) {
  std::string_view where = file ? file : "";
  if (const auto slash = where.find_last_of('/'); slash != std::string_view::npos)
    where.remove_prefix(slash + 1);
  std::string text = "programming error: ";
  text.append(message);
  text.append(" (").append(where).append(":").append(std::to_string(line)).append(")");
  if (log) log->Error(text);
  // A stop must be explained on stderr even when the log does not echo there
  // (tests keep the console quiet).
  if (log == nullptr || (stop && !log->Echoes(LogLevel::Error)))
    std::fprintf(stderr, "[error] %s\n", text.c_str());
  if (stop) {
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace engine::detail
