#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <type_traits>

#include "engine/core/LateLibrary.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// libcurl is loaded when the first transfer is made, not at start: a run
// that never goes on the network (a headless run to the title, most tests,
// the tools) does not load it and the two dozen libraries it pulls in.
struct CurlApi {
  bool ok = false;
  std::string error;  // why it could not be loaded
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

CurlApi LoadCurl() {
  CurlApi api;
  LateLibrary lib({"libcurl.so.4", "libcurl.so"}, "the network library libcurl");
  auto find = [&](auto& fn, const char* symbol) { lib.Find(fn, symbol); };
  find(api.easy_cleanup, "curl_easy_cleanup");
  find(api.easy_getinfo, "curl_easy_getinfo");
  find(api.easy_init, "curl_easy_init");
  find(api.easy_setopt, "curl_easy_setopt");
  find(api.easy_strerror, "curl_easy_strerror");
  find(api.global_init, "curl_global_init");
  find(api.multi_add_handle, "curl_multi_add_handle");
  find(api.multi_cleanup, "curl_multi_cleanup");
  find(api.multi_info_read, "curl_multi_info_read");
  find(api.multi_init, "curl_multi_init");
  find(api.multi_perform, "curl_multi_perform");
  find(api.multi_poll, "curl_multi_poll");
  find(api.multi_remove_handle, "curl_multi_remove_handle");
  find(api.slist_append, "curl_slist_append");
  find(api.slist_free_all, "curl_slist_free_all");
  api.error = lib.error();
  // curl_global_init is not thread-safe and must run once before any handle.
  api.ok = lib.ok() && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (lib.ok() && !api.ok) api.error = "the network library libcurl does not start";
  return api;
}

// The loaded library, loaded by the first call (once, whichever thread).
const CurlApi& Curl() {
  static const CurlApi api = LoadCurl();
  return api;
}

// Whole milliseconds for libcurl, bounded so that no value converts out of range.
long Millis(double seconds) {
  if (!(seconds > 0)) return 0;
  seconds = std::min(seconds, HttpClient::kMaxTimeoutSeconds);
  return static_cast<long>(seconds * 1000.0 + 0.5);
}

std::string_view SchemeOf(std::string_view url) {
  const auto colon = url.find("://");
  return colon == std::string_view::npos ? std::string_view() : url.substr(0, colon);
}

std::string_view HostOf(std::string_view url) {
  auto start = url.find("://");
  if (start == std::string_view::npos) return {};
  url.remove_prefix(start + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  if (!url.empty() && url.front() == '[') return url.substr(0, url.find(']') + 1);
  return url.substr(0, url.find(':'));
}

}  // namespace

struct HttpClient::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string post_body;
  std::string body;
  std::size_t max_body = 0;
  bool too_large = false;
  char error[CURL_ERROR_SIZE] = {};
  Done done;
  // A transfer refused before it started: it fails in the Poll of a frame
  // after this one, with this text.
  std::int64_t refused_in_frame = -1;
  std::string refusal;
  // Set when libcurl reports the end; the callback runs in the next Poll.
  bool ended = false;
  CURLcode result = CURLE_OK;
  // AwaitOutstanding waits for this transfer until then at most.
  std::chrono::steady_clock::time_point wait_until = std::chrono::steady_clock::time_point::max();
  bool wait_given_up = false;

  ~Transfer() {
    if (easy) Curl().easy_cleanup(easy);
    if (headers) Curl().slist_free_all(headers);
  }
};

// Appends what arrived unless it passes the transfer's cap; then returns 0,
// which makes libcurl end the transfer with a write error.
std::size_t HttpClient::AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (n > t->max_body - t->body.size()) {
    t->too_large = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

HttpHandle& HttpHandle::operator=(HttpHandle&& other) noexcept {
  if (this != &other) {
    Cancel();
    client_ = std::move(other.client_);
    id_ = other.id_;
    other.id_ = 0;
    other.client_.reset();
  }
  return *this;
}

void HttpHandle::Cancel() {
  if (id_ == 0) return;
  if (auto client = client_.lock()) (*client)->Cancel(id_);
  id_ = 0;
  client_.reset();
}

bool HttpHandle::Pending() const {
  if (id_ == 0) return false;
  auto client = client_.lock();
  return client && (*client)->IsPending(id_);
}

HttpClient::HttpClient(World& world) : world_(world), alive_(std::make_shared<HttpClient*>(this)) {
  work_id_ = world_.AddFrameWork(FrameStage::Poll, [this] { Poll(); });
  if (world_.manual_clock() != nullptr)
    await_work_id_ = world_.AddFrameWork(FrameStage::Begin, [this] {
      if (frame_wait_) AwaitOutstanding();
    });
}

HttpClient::~HttpClient() {
  alive_.reset();
  world_.RemoveFrameWork(work_id_);
  if (await_work_id_ != 0) world_.RemoveFrameWork(await_work_id_);
  for (auto& t : transfers_)
    if (t->easy) Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_.clear();
  if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Of(World& world) { return world.State<HttpClient>(); }

std::string HttpClient::FormEncode(const HttpFields& form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto encode = [](std::string& out, std::string_view text) {
    for (unsigned char c : text) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '.' || c == '_' || c == '~';
      if (plain) {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
      }
    }
  };
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out.push_back('&');
    encode(out, name);
    out.push_back('=');
    encode(out, value);
  }
  return out;
}

bool HttpClient::IsLoopbackUrl(std::string_view url) {
  const std::string_view host = HostOf(url);
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

HttpHandle HttpClient::Send(const HttpRequest& request, Done done) {
  auto t = std::make_unique<Transfer>();
  t->id = next_id_++;
  t->done = std::move(done);
  const std::string_view scheme = SchemeOf(request.url);
  if (request.url.empty()) {
    t->refusal = "no address (offline)";
  } else if (scheme == "http") {
    if (!world_.settings().GetBool(kAllowLoopbackHttpSetting))
      t->refusal = "plain http is not allowed";
    else if (!IsLoopbackUrl(request.url))
      t->refusal = "plain http is only allowed to a loopback host";
  } else if (scheme != "https") {
    t->refusal = "not an http or https address";
  }
  if (t->refusal.empty() && !Curl().ok) t->refusal = Curl().error;
  if (t->refusal.empty() && multi_ == nullptr) {
    multi_ = Curl().multi_init();
    if (!multi_) t->refusal = "the transfer could not be made";
  }
  if (t->refusal.empty()) {
    t->easy = Curl().easy_init();
    if (!t->easy) t->refusal = "the transfer could not be made";
  }
  if (!t->refusal.empty()) {
    t->refused_in_frame = world_.time().frame_count;
    const std::uint64_t id = t->id;
    transfers_.push_back(std::move(t));
    return HttpHandle(alive_, id);
  }
  CURL* e = t->easy;
  Curl().easy_setopt(e, CURLOPT_URL, request.url.c_str());
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, Millis(request.connect_timeout)));
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(request.total_timeout));
  if (request.low_speed_bytes > 0 && request.low_speed_seconds > 0) {
    Curl().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, request.low_speed_bytes);
    Curl().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, request.low_speed_seconds);
  }
  t->max_body = static_cast<std::size_t>(std::max<std::int64_t>(1, request.max_body_bytes));
  // Refused at once when the answer's Content-Length already says too much.
  Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->max_body));
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &AppendBody);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  for (const auto& [name, value] : request.headers)
    t->headers = Curl().slist_append(t->headers, (name + ": " + value).c_str());
  // No "Expect: 100-continue" pause before a form body.
  if (request.method == HttpRequest::Method::Post) t->headers = Curl().slist_append(t->headers, "Expect:");
  if (t->headers) Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (request.method == HttpRequest::Method::Post) {
    t->post_body = FormEncode(request.form);
    Curl().easy_setopt(e, CURLOPT_POST, 1L);
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->post_body.size()));
    Curl().easy_setopt(e, CURLOPT_POSTFIELDS, t->post_body.c_str());
  } else {
    Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  Curl().easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(t->id)));
  // libcurl ends the transfer by its own limits; the wait's bound lies a
  // second past the total time-out so that those limits always end it first.
  // A transfer held by a low-speed limit alone is waited for as long as it
  // moves; one with no limit at all for a bounded time.
  const auto now = std::chrono::steady_clock::now();
  if (request.total_timeout > 0)
    t->wait_until = now + std::chrono::milliseconds(Millis(request.total_timeout) + 1000);
  else if (request.low_speed_bytes <= 0 || request.low_speed_seconds <= 0)
    t->wait_until = now + std::chrono::milliseconds(Millis(kUnlimitedWaitSeconds));
  Curl().multi_add_handle(static_cast<CURLM*>(multi_), e);
  const std::uint64_t id = t->id;
  transfers_.push_back(std::move(t));
  return HttpHandle(alive_, id);
}

void HttpClient::Cancel(std::uint64_t id) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == id; });
  if (it == transfers_.end()) return;
  if ((*it)->easy) Curl().multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
  transfers_.erase(it);
}

bool HttpClient::IsPending(std::uint64_t id) const {
  return std::any_of(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == id; });
}

void HttpClient::Finish(std::size_t index, HttpResponse response) {
  // Taken out before the callback, which may send, cancel or drop handles.
  std::unique_ptr<Transfer> t = std::move(transfers_[index]);
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
  if (t->easy) Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  if (t->done) t->done(response);
}

void HttpClient::Wait(int max_ms) {
  if (!AnyUnended() || max_ms <= 0) return;
  int fds = 0;
  Curl().multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, max_ms, &fds);
}

bool HttpClient::AnyUnended() const {
  return std::any_of(transfers_.begin(), transfers_.end(),
                     [](const auto& t) { return t->easy != nullptr && !t->ended; });
}

void HttpClient::Perform() {
  if (multi_ == nullptr) return;  // nothing was ever sent
  int running = 0;
  Curl().multi_perform(static_cast<CURLM*>(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = Curl().multi_info_read(static_cast<CURLM*>(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* priv = nullptr;
    Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv));
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == id; });
    if (it == transfers_.end()) continue;
    (*it)->ended = true;
    (*it)->result = msg->data.result;
  }
}

void HttpClient::AwaitOutstanding() {
  using Clock = std::chrono::steady_clock;
  constexpr long kSliceMs = 100;  // one wait on the sockets at most
  while (!transfers_.empty()) {
    Perform();
    const auto now = Clock::now();
    long slice = kSliceMs;
    bool waiting = false;
    for (auto& t : transfers_) {
      if (t->easy == nullptr || t->ended || t->wait_given_up) continue;
      if (now >= t->wait_until) {
        t->wait_given_up = true;
        world_.log().Warning(
            "http: a transfer without a time-out is still under way; frames go on without it");
        continue;
      }
      waiting = true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t->wait_until - now).count();
      slice = std::min<long>(slice, std::max<long>(1, static_cast<long>(left)));
    }
    if (!waiting) return;
    int fds = 0;
    Curl().multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(slice), &fds);
  }
}

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  const std::int64_t frame = world_.time().frame_count;
  Perform();
  // The callbacks run in the order the transfers were sent; one may send,
  // cancel or drop handles, so each is looked up again by its id.
  std::vector<std::uint64_t> ready;
  for (const auto& t : transfers_)
    if (t->ended || (t->refused_in_frame >= 0 && t->refused_in_frame < frame)) ready.push_back(t->id);
  for (const std::uint64_t id : ready) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == id; });
    if (it == transfers_.end()) continue;
    Transfer& t = **it;
    HttpResponse r;
    if (t.easy == nullptr) {
      r.outcome = HttpOutcome::NetworkError;
      r.error = t.refusal;
    } else {
      Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
      if (t.result == CURLE_OK) {
        r.outcome = HttpOutcome::Answered;
        r.body = std::move(t.body);
      } else if (t.too_large || t.result == CURLE_FILESIZE_EXCEEDED) {
        r.outcome = HttpOutcome::TooLarge;
        r.error = "the answer is larger than " + std::to_string(t.max_body) + " bytes";
      } else {
        r.outcome = t.result == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::TimedOut : HttpOutcome::NetworkError;
        if (r.outcome == HttpOutcome::TimedOut) r.status = 0;
        r.error = t.error[0] != '\0' ? std::string(t.error) : std::string(Curl().easy_strerror(t.result));
      }
    }
    Finish(static_cast<std::size_t>(it - transfers_.begin()), std::move(r));
  }
}

}  // namespace engine
