#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/net/NetTestSupport.h"

using engine::HttpClient;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResponse;
using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = net_test::StartServer(*world);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*world, *server);
  }
  HttpRequest Post(const std::string& path, double timeout = net_test::kApiTimeout) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = server->BaseUrl() + path;
    r.connect_timeout = r.total_timeout = timeout;
    return r;
  }
  // Sends and runs frames until the callback ran; the response it got.
  std::optional<HttpResponse> Run(const HttpRequest& r) {
    std::optional<HttpResponse> got;
    auto handle = HttpClient::Of(*world).Send(r, [&](const HttpResponse& resp) { got = resp; });
    net_test::RunUntilNet(*world, [&] { return got.has_value(); });
    return got;
  }
  testing_support::GameWorld world;
  std::unique_ptr<tools::GameServer> server;
};

TEST(HttpClientForm, PercentEncodesAllButUnreservedCharacters) {
  EXPECT_EQ(HttpClient::FormEncode({{"receive_id", "a+b/c=="}, {"x y", "é&"}}),
            "receive_id=a%2Bb%2Fc%3D%3D&x%20y=%C3%A9%26");
  EXPECT_EQ(HttpClient::FormEncode({}), "");
}

TEST_F(HttpClientTest, OutcomesAreToldApart) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;
    HttpOutcome outcome;
    long status;
  };
  const Case cases[] = {
      {"answered", std::nullopt, HttpOutcome::Answered, 200},
      {"an error status", Fault::WithStatus(404), HttpOutcome::Answered, 404},
      {"past the time-out", Fault::Delayed(net_test::kPastTimeOut), HttpOutcome::TimedOut, 0},
      {"dropped before any answer", Fault::Of(FaultKind::DropBeforeAnswer), HttpOutcome::NetworkError, 0},
      {"dropped after the status line", Fault::Of(FaultKind::DropAfterStatusLine), HttpOutcome::NetworkError,
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) server->ScriptFault("standard/check", *c.fault);
    auto got = Run(Post("standard/check", net_test::kShortTimeout));  // the time-out is one of the outcomes
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, c.outcome);
    EXPECT_EQ(got->status, c.status);
    if (c.outcome == HttpOutcome::Answered && c.status == 200) {
      EXPECT_NE(got->body.find("\"code\":100"), std::string::npos);
    }
    if (c.outcome != HttpOutcome::Answered) {
      EXPECT_FALSE(got->error.empty());
    }
  }
}

TEST_F(HttpClientTest, RefusedAddressesFailOnALaterFrameAndSendNothing) {
  const std::string loopback_http = server->BaseUrl() + "standard/check";
  struct Case {
    std::string url;
    bool allow_http;
  };
  const Case cases[] = {{"", true},
                        {"http://example.invalid/standard/check", true},
                        {"ftp://127.0.0.1/x", true},
                        {"file:///etc/hostname", true},
                        {loopback_http, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    world->settings().Set(HttpClient::kAllowLoopbackHttpSetting, c.allow_http);
    HttpRequest r = Post("standard/check");
    r.url = c.url;
    std::optional<HttpResponse> got;
    auto handle = HttpClient::Of(*world).Send(r, [&](const HttpResponse& resp) { got = resp; });
    EXPECT_FALSE(got) << "never inside Send";
    world->RunFrames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, HttpOutcome::NetworkError);
    EXPECT_EQ(got->status, 0);
  }
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(HttpClientTest, DroppedHandleCancelsTheTransferWithoutCallback) {
  server->ScriptFault("standard/check", Fault::Delayed(0.2));
  int calls = 0;
  {
    auto handle = HttpClient::Of(*world).Send(Post("standard/check"), [&](const HttpResponse&) { ++calls; });
    // Polled between frames, so that no frame waits for the answer.
    HttpClient::Of(*world).Poll();
    EXPECT_TRUE(handle.Pending());
  }
  EXPECT_EQ(HttpClient::Of(*world).ActiveCount(), 0);
  // A later transfer completes while the dropped one would have answered.
  auto later = Run(Post("standard/check"));
  ASSERT_TRUE(later);
  EXPECT_EQ(calls, 0);
}

// On the manual clock a frame that begins with a transfer under way waits for
// its end, whatever the end is: sent after frame N, every transfer has called
// back by the end of frame N + 1, in the order they were sent, and a delay
// past the time-out ends as the time-out it is.
TEST_F(HttpClientTest, ManualClockFrameWaitsForTheTransfersSentBefore) {
  struct Case {
    const char* what;
    Fault fault;
    HttpOutcome outcome;
    double timeout;
  };
  const Case cases[] = {
      {"a slow answer", Fault::Delayed(net_test::kShortTimeout / 2), HttpOutcome::Answered,
       net_test::kApiTimeout},
      {"past the time-out", Fault::Delayed(net_test::kPastTimeOut), HttpOutcome::TimedOut,
       net_test::kShortTimeout},
      {"dropped", Fault::Of(FaultKind::DropBeforeAnswer), HttpOutcome::NetworkError, net_test::kApiTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->ScriptFault("standard/check", c.fault);
    std::vector<std::string> order;
    std::optional<HttpResponse> first;
    std::int64_t answered_in = 0;
    auto slow = HttpClient::Of(*world).Send(Post("standard/check", c.timeout), [&](const HttpResponse& r) {
      first = r;
      answered_in = world->time().frame_count;
      order.push_back("check");
    });
    auto quick =
        HttpClient::Of(*world).Send(Post("user/info"), [&](const HttpResponse&) { order.push_back("info"); });
    const std::int64_t sent_after = world->time().frame_count;
    world->RunFrames(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(answered_in, sent_after + 1);
    EXPECT_EQ(first->outcome, c.outcome);
    EXPECT_EQ(order, (std::vector<std::string>{"check", "info"}));
    EXPECT_EQ(HttpClient::Of(*world).ActiveCount(), 0);
  }
}

// A World on the real clock never holds a frame for the network.
TEST_F(HttpClientTest, RealTimeFramesDoNotWait) {
  testing_support::TempDir dirs;
  engine::WorldConfig config;
  config.resource_dir = dirs.path() / "res";
  config.persistent_dir = dirs.path() / "data";
  config.cache_dir = dirs.path() / "cache";
  config.echo_log = false;
  engine::World real(config);
  ASSERT_EQ(real.manual_clock(), nullptr);
  real.settings().Set(HttpClient::kAllowLoopbackHttpSetting, true);
  server->ScriptFault("standard/check", Fault::Delayed(net_test::kApiTimeout / 2));
  std::optional<HttpResponse> got;
  auto handle = HttpClient::Of(real).Send(Post("standard/check"), [&](const HttpResponse& r) { got = r; });
  real.RunFrames(1);
  EXPECT_FALSE(got);
  ASSERT_TRUE(net_test::RunUntilNet(real, [&] { return got.has_value(); }));
  EXPECT_EQ(got->outcome, HttpOutcome::Answered);
}

TEST_F(HttpClientTest, GetCarriesItsHeadersAndPostItsForm) {
  HttpRequest get;
  get.url = server->BaseUrl() + "resource/master/list.json";
  get.headers = {{"Content-Type", "application/json"}, {"X-Rorazidev", "1.0.5"}};
  auto got = Run(get);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  HttpRequest post = Post("user/info");
  post.form = {{"test", "testVal"}, {"b64", "x+y/z="}};
  ASSERT_TRUE(Run(post));
  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].download_headers,
            (std::vector<std::string>{"Content-Type: application/json", "X-Rorazidev: 1.0.5"}));
  EXPECT_EQ(requests[1].form, (decltype(requests[1].form){{"test", "testVal"}, {"b64", "x+y/z="}}));
}

}  // namespace
