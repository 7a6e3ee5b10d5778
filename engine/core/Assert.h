#pragma once
#include <string_view>

namespace engine {

class Log;

// The tier for programming mistakes (a service registered twice, an empty
// handle dereferenced): faults in the code, not in content or input.
//
//   if (!ENGINE_EXPECT(log, p != nullptr, "what went wrong")) return;
//
// ENGINE_EXPECT(log, cond, message) is an expression worth cond. When cond is
// false it writes "programming error: <message> (<file>:<line>)" as an error
// to log (a Log& or a Log*; a null Log* writes to stderr), then
//  - in a build without NDEBUG (Debug): stops the process with std::abort, so
//    the mistake is found where it happens;
//  - in a build with NDEBUG (Release): returns false and the caller goes on
//    with its documented fallback, so a running game survives the mistake.
// message is only evaluated when the check fails, so building it costs
// nothing on the good path. Whether the check stops is decided where it is
// written (that file's NDEBUG), not where the engine library was built.
namespace detail {
void ExpectFailed(Log* log, std::string_view message, const char* file, int line, bool stop);
inline void ExpectFailed(Log& log, std::string_view message, const char* file, int line, bool stop) {
  ExpectFailed(&log, message, file, line, stop);
}
}  // namespace detail

}  // namespace engine

#ifdef NDEBUG
#define ENGINE_EXPECT_STOPS false
#else
#define ENGINE_EXPECT_STOPS true
#endif

#define ENGINE_EXPECT(log, cond, message) \
  (static_cast<bool>(cond) ||             \
   (::engine::detail::ExpectFailed((log), (message), __FILE__, __LINE__, ENGINE_EXPECT_STOPS), false))
