#pragma once
#include <dlfcn.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {

// A shared library opened at its first use rather than linked, so that a run
// that never needs it neither loads it nor pays for its set-up. The first of
// its names that opens is kept open for the rest of the run (the handle is
// never closed: the functions found stay callable). error() says what went
// wrong, for the caller's log line.
class LateLibrary {
 public:
  // `what` names the library in messages ("the archive library libzip").
  LateLibrary(std::initializer_list<const char*> names, std::string what) : what_(std::move(what)) {
    for (const char* name : names)
      if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) return;
    const char* why = dlerror();
    error_ = what_ + " cannot be loaded (" + (why ? why : "not found") + ")";
  }

  bool loaded() const { return handle_ != nullptr; }
  // Every function asked for was found in a library that loaded.
  bool ok() const { return handle_ != nullptr && all_found_; }
  const std::string& error() const { return error_; }

  // Points fn at the library's function `symbol`; a missing one leaves it
  // null and is named in error() (the first one missing).
  template <class Fn>
  void Find(Fn*& fn, const char* symbol) {
    fn = handle_ != nullptr ? reinterpret_cast<Fn*>(dlsym(handle_, symbol)) : nullptr;
    if (fn != nullptr) return;
    all_found_ = false;
    if (error_.empty()) error_ = what_ + " has no " + symbol;
  }

 private:
  void* handle_ = nullptr;
  bool all_found_ = true;
  std::string what_;
  std::string error_;
};

}  // namespace engine
