// The bundles' zip archives, made in memory with libzip.
#include <zip.h>

#include <cstdio>
#include <ctime>

#include "tools/content_builder/BundlePacker.h"

namespace content_builder {

namespace {

// Every entry carries this time (2020-01-01 00:00 UTC), so a zip's bytes
// depend on its contents alone.
constexpr time_t kEntryTime = 1577836800;

}  // namespace

std::string PackZip(const std::map<std::string, std::string>& entries, std::string* error) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &ze) : nullptr;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    zip_error_fini(&ze);
    return std::string();
  };
  if (za == nullptr) {
    const std::string why = zip_error_strerror(&ze);
    if (src) zip_source_free(src);
    return fail(why);
  }
  zip_source_keep(src);
  for (const auto& [name, body] : entries) {  // std::map: name order
    zip_source_t* s = zip_source_buffer(za, body.data(), body.size(), 0);
    const zip_int64_t idx = s ? zip_file_add(za, name.c_str(), s, 0) : -1;
    if (idx < 0) {
      if (s) zip_source_free(s);
      const std::string why = std::string("entry ") + name + ": " + zip_strerror(za);
      zip_discard(za);
      zip_source_free(src);
      return fail(why);
    }
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), kEntryTime, 0);
  }
  if (zip_close(za) != 0) {
    const std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(src);
    return fail(why);
  }
  std::string bytes;
  if (zip_source_open(src) == 0) {
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      if (zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
    }
    zip_source_close(src);
  }
  zip_source_free(src);
  if (bytes.empty()) return fail("the packed archive could not be read back");
  zip_error_fini(&ze);
  return bytes;
}

}  // namespace content_builder
