#include "engine/bundle/Bundle.h"

#include <zip.h>

#include <algorithm>

namespace engine {

Bundle::~Bundle() {
  if (archive_ != nullptr) zip_discard(static_cast<zip_t*>(archive_));
}

std::unique_ptr<Bundle> Bundle::Open(std::string bytes, std::string name, std::string* error,
                                     std::uint64_t max_entry_bytes) {
  const std::string label = name;
  auto fail = [&](const std::string& why) -> std::unique_ptr<Bundle> {
    if (error) *error = "bundle '" + label + "': " + why;
    return nullptr;
  };
  if (bytes.empty()) return fail("no bytes");
  std::unique_ptr<Bundle> b(new Bundle());
  b->name_ = std::move(name);
  b->bytes_ = std::move(bytes);
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The source does not own the buffer: the bundle keeps bytes_ alive as long as the archive.
  zip_source_t* src = zip_source_buffer_create(b->bytes_.data(), b->bytes_.size(), 0, &zerr);
  if (src == nullptr) {
    std::string why = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return fail(why);
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (za == nullptr) {
    std::string why = std::string("not a zip archive: ") + zip_error_strerror(&zerr);
    zip_source_free(src);
    zip_error_fini(&zerr);
    return fail(why);
  }
  zip_error_fini(&zerr);
  b->archive_ = za;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr) continue;
    std::string s(st.name);
    if (!s.empty() && s.back() == '/') continue;
    if ((st.valid & ZIP_STAT_SIZE) == 0) return fail("entry " + std::to_string(i) + " declares no size");
    if (st.size > max_entry_bytes)
      return fail("entry " + std::to_string(i) + " declares " + std::to_string(st.size) +
                  " bytes, more than the limit of " + std::to_string(max_entry_bytes));
    b->entries_.push_back(std::move(s));
  }
  return b;
}

bool Bundle::Contains(std::string_view path) const {
  return std::find(entries_.begin(), entries_.end(), path) != entries_.end();
}

std::optional<std::string> Bundle::Read(std::string_view path, std::string* error) const {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = "bundle '" + name_ + "': entry '" + std::string(path) + "' " + why;
    return std::nullopt;
  };
  zip_t* za = static_cast<zip_t*>(archive_);
  const std::string key(path);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(za, key.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) return fail("is missing");
  zip_file_t* f = zip_fopen(za, key.c_str(), 0);
  if (f == nullptr) return fail(std::string("cannot be opened: ") + zip_strerror(za));
  // The size was checked against the limit at Open; inflating stops there.
  std::string out(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  // The entry must end here: one byte more is an entry that inflates past its
  // declared size, and the read at the end checks the checksum.
  char past = 0;
  const zip_int64_t more = got >= 0 ? zip_fread(f, &past, 1) : -1;
  zip_fclose(f);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size || more != 0) return fail("is damaged");
  return out;
}

}  // namespace engine
