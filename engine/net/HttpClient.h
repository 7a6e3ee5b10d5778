#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;
class HttpClient;

// How a transfer ended. Answered covers every HTTP status the peer sent
// (including 4xx and 5xx); the other two are transfers that got no whole
// answer: NetworkError keeps the status when a status line had arrived
// before the connection failed, TimedOut always has status 0. TooLarge is an
// answer whose body passed the request's max_body_bytes: the transfer stopped
// there, its status kept and its body dropped.
enum class HttpOutcome : std::uint8_t { Answered, NetworkError, TimedOut, TooLarge };

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::NetworkError;
  long status = 0;
  std::string body;
  std::string error;  // the transfer's error text; empty when answered
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  // The body cap of a request that names none of its own.
  static constexpr std::int64_t kDefaultMaxBodyBytes = std::int64_t{16} << 20;
  enum class Method : std::uint8_t { Get, Post };
  Method method = Method::Get;
  std::string url;
  HttpFields headers;          // sent in this order
  HttpFields form;             // POST only: form-encoded in this order
  double connect_timeout = 5;  // seconds to have a connection
  double total_timeout = 5;    // seconds for the whole transfer; 0: no limit
  // When above 0: the transfer fails as timed out once it has moved fewer
  // than low_speed_bytes per second for low_speed_seconds.
  long low_speed_bytes = 0;
  long low_speed_seconds = 0;
  // The most body bytes taken: a longer answer (by its Content-Length, or
  // once that many have arrived) ends as TooLarge. Values below 1 are 1.
  std::int64_t max_body_bytes = kDefaultMaxBodyBytes;
};

// One transfer under way. Dropping the handle (or Cancel) ends the transfer
// at once; its callback then never runs. Move-only.
class HttpHandle {
 public:
  HttpHandle() = default;
  HttpHandle(HttpHandle&& other) noexcept { *this = std::move(other); }
  HttpHandle& operator=(HttpHandle&& other) noexcept;
  HttpHandle(const HttpHandle&) = delete;
  HttpHandle& operator=(const HttpHandle&) = delete;
  ~HttpHandle() { Cancel(); }
  void Cancel();
  // True until the callback has run or the transfer was cancelled.
  bool Pending() const;

 private:
  friend class HttpClient;
  HttpHandle(std::weak_ptr<HttpClient*> client, std::uint64_t id) : client_(std::move(client)), id_(id) {}
  std::weak_ptr<HttpClient*> client_;
  std::uint64_t id_ = 0;
};

// The World's HTTP client (world.State<HttpClient>()): transfers run on
// libcurl's multi interface without threads and are advanced once per frame
// in the Poll stage, where the completion callbacks run, on the main thread,
// in the order the transfers were sent.
//
// A World on the manual clock (headless runs and tests) runs its frames far
// faster than a network answers, so there every frame that begins with a
// transfer under way first waits in real time until each has ended or run
// out its own time-out (AwaitOutstanding): a request sent in one frame is
// answered in the Poll of the next, whatever the machine's load, and a run
// against the same server gives the same frames each time. A time-out seen
// while waiting ends the transfer as TimedOut, as it would in real time.
//
// Certificates and host names are verified, redirects are not followed.
// Plain http is refused unless the setting "net.allow_loopback_http" is true,
// and then only to a loopback host (127.0.0.1, localhost, [::1]); any other
// scheme is refused. A refused or empty address fails as a network error on
// a later frame, never inside Send.
class HttpClient {
 public:
  static constexpr std::string_view kAllowLoopbackHttpSetting = "net.allow_loopback_http";

  explicit HttpClient(World& world);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  static HttpClient& Of(World& world);

  using Done = std::function<void(const HttpResponse&)>;
  [[nodiscard]] HttpHandle Send(const HttpRequest& request, Done done);

  // Advances every transfer and runs the callbacks of those that ended.
  // Called by the frame loop; tests may call it between frames.
  void Poll();
  int ActiveCount() const { return static_cast<int>(transfers_.size()); }
  // Blocks up to max_ms until a transfer's connection has something to do,
  // for headless runs and tests that have no frame pacing; returns at once
  // when no transfer is under way.
  void Wait(int max_ms);
  // Blocks until every transfer under way has ended (answered, failed or
  // timed out by its own limits); their callbacks run in the next Poll. A
  // transfer with neither a total time-out nor a low-speed limit is waited
  // for kUnlimitedWaitSeconds at most. Returns at once when none is under way.
  void AwaitOutstanding();
  static constexpr double kUnlimitedWaitSeconds = 30;
  // Whether a manual-clock World's frames wait as above (on by default
  // there; never in real time). A test that holds answers back to watch the
  // frames in between turns it off.
  void SetFrameWait(bool on) { frame_wait_ = on; }

  // "a=1&b=2" with both names and values percent-encoded (everything but
  // letters, digits and "-._~"), so "+", "/" and "=" of Base64 survive.
  static std::string FormEncode(const HttpFields& form);

  // True for a loopback host in an http or https address.
  static bool IsLoopbackUrl(std::string_view url);

  // The longest time-out libcurl is given (a day): longer ones are cut to it.
  static constexpr double kMaxTimeoutSeconds = 86400;

 private:
  friend class HttpHandle;
  struct Transfer;
  // libcurl's write callback: appends to the Transfer up to its cap.
  static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user);
  void Cancel(std::uint64_t id);
  bool IsPending(std::uint64_t id) const;
  void Finish(std::size_t index, HttpResponse response);
  // Advances the transfers and marks those that ended; runs no callback.
  void Perform();
  bool AnyUnended() const;

  World& world_;
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::uint64_t next_id_ = 1;
  std::shared_ptr<HttpClient*> alive_;  // handles see the client through this
  int work_id_ = 0;
  int await_work_id_ = 0;  // the frame-start wait of a manual-clock World
  bool frame_wait_ = true;
};

}  // namespace engine
