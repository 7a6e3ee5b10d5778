#include "engine/bundle/Bundle.h"

#include <zip.h>

#include <algorithm>
#include <type_traits>

#include "engine/core/LateLibrary.h"

namespace engine {

namespace {

// libzip is loaded when the first bundle is opened, not at start: a run that
// opens none (a headless run to the title, most tests) does not load it and
// the compression and cipher libraries it pulls in.
struct ZipApi {
  bool ok = false;
  std::string error;  // why it could not be loaded
  decltype(&zip_discard) discard = nullptr;
  decltype(&zip_error_fini) error_fini = nullptr;
  decltype(&zip_error_init) error_init = nullptr;
  decltype(&zip_error_strerror) error_strerror = nullptr;
  decltype(&zip_fclose) fclose = nullptr;
  decltype(&zip_fopen) fopen = nullptr;
  decltype(&zip_fread) fread = nullptr;
  decltype(&zip_get_num_entries) get_num_entries = nullptr;
  decltype(&zip_open_from_source) open_from_source = nullptr;
  decltype(&zip_source_buffer_create) source_buffer_create = nullptr;
  decltype(&zip_source_free) source_free = nullptr;
  decltype(&zip_stat) stat = nullptr;
  decltype(&zip_stat_index) stat_index = nullptr;
  decltype(&zip_stat_init) stat_init = nullptr;
  decltype(&zip_strerror) strerror = nullptr;
};

ZipApi LoadZip() {
  ZipApi api;
  LateLibrary lib({"libzip.so.4", "libzip.so.5", "libzip.so"}, "the archive library libzip");
  auto find = [&](auto& fn, const char* symbol) { lib.Find(fn, symbol); };
  find(api.discard, "zip_discard");
  find(api.error_fini, "zip_error_fini");
  find(api.error_init, "zip_error_init");
  find(api.error_strerror, "zip_error_strerror");
  find(api.fclose, "zip_fclose");
  find(api.fopen, "zip_fopen");
  find(api.fread, "zip_fread");
  find(api.get_num_entries, "zip_get_num_entries");
  find(api.open_from_source, "zip_open_from_source");
  find(api.source_buffer_create, "zip_source_buffer_create");
  find(api.source_free, "zip_source_free");
  find(api.stat, "zip_stat");
  find(api.stat_index, "zip_stat_index");
  find(api.stat_init, "zip_stat_init");
  find(api.strerror, "zip_strerror");
  api.ok = lib.ok();
  api.error = lib.error();
  return api;
}

// The loaded library, loaded by the first call (once, whichever thread).
const ZipApi& Zip() {
  static const ZipApi api = LoadZip();
  return api;
}

}  // namespace

Bundle::~Bundle() {
  if (archive_ != nullptr) Zip().discard(static_cast<zip_t*>(archive_));
}

std::unique_ptr<Bundle> Bundle::Open(std::string bytes, std::string name, std::string* error,
                                     std::uint64_t max_entry_bytes) {
  const std::string label = name;
  auto fail = [&](const std::string& why) -> std::unique_ptr<Bundle> {
    if (error) *error = "bundle '" + label + "': " + why;
    return nullptr;
  };
  if (bytes.empty()) return fail("no bytes");
  const ZipApi& zip = Zip();
  if (!zip.ok) return fail(zip.error);
  std::unique_ptr<Bundle> b(new Bundle());
  b->name_ = std::move(name);
  b->bytes_ = std::move(bytes);
  zip_error_t zerr;
  zip.error_init(&zerr);
  // The source does not own the buffer: the bundle keeps bytes_ alive as long as the archive.
  zip_source_t* src = zip.source_buffer_create(b->bytes_.data(), b->bytes_.size(), 0, &zerr);
  if (src == nullptr) {
    std::string why = zip.error_strerror(&zerr);
    zip.error_fini(&zerr);
    return fail(why);
  }
  zip_t* za = zip.open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (za == nullptr) {
    std::string why = std::string("not a zip archive: ") + zip.error_strerror(&zerr);
    zip.source_free(src);
    zip.error_fini(&zerr);
    return fail(why);
  }
  zip.error_fini(&zerr);
  b->archive_ = za;
  const zip_int64_t n = zip.get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip.stat_init(&st);
    if (zip.stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr) continue;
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
  const ZipApi& zip = Zip();
  zip_t* za = static_cast<zip_t*>(archive_);
  const std::string key(path);
  zip_stat_t st;
  zip.stat_init(&st);
  if (zip.stat(za, key.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) return fail("is missing");
  zip_file_t* f = zip.fopen(za, key.c_str(), 0);
  if (f == nullptr) return fail(std::string("cannot be opened: ") + zip.strerror(za));
  // The size was checked against the limit at Open; inflating stops there.
  std::string out(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t got = out.empty() ? 0 : zip.fread(f, out.data(), out.size());
  // The entry must end here: one byte more is an entry that inflates past its
  // declared size, and the read at the end checks the checksum.
  char past = 0;
  const zip_int64_t more = got >= 0 ? zip.fread(f, &past, 1) : -1;
  zip.fclose(f);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size || more != 0) return fail("is damaged");
  return out;
}

}  // namespace engine
