#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/UriEscape.h"
#include "engine/core/Settings.h"
#include "tests/title/TitleTestWorld.h"

using title_test::Ids;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// The support mail for fixed device facts, byte for byte.
TEST_F(SceneTitleTest, MailerUrlForFixedDeviceFacts) {
  W()->settings().Set("device.model", "Pixel 7");
  W()->settings().Set("device.os", "Android OS 14");
  W()->settings().Set("device.language", "English");
  W()->settings().Set("app_version", "1.0.5");
  W()->settings().Set("title.support_mail", "help@example.com");
  W()->settings().Set("title.product_title", "Summoner's Defence");
  OpenTitle();
  title()->OpenMailer();
  const std::string body =
      "%0A%0A%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D"
      "%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%0A%0A"
      "Device%20%20%20%3A%20Pixel%207%0A"
      "OS%20%20%20%20%20%20%20%3A%20Android%20OS%2014%0A"
      "Ver%20%20%20%20%20%20%3A%201.0.5%0A"
      "Language%20%3A%20English%0A";
  EXPECT_EQ(Opened(),
            std::vector<std::string>{"mailto:help@example.com?subject=Summoner%27s%20Defence&body=" + body});
}

TEST(UriEscape, EscapesAllButUnreservedAsUtf8) {
  EXPECT_EQ(engine::EscapeUriData("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(engine::EscapeUriData(" &=?/+%\n"), "%20%26%3D%3F%2F%2B%25%0A");
  EXPECT_EQ(engine::EscapeUriData("削除"), "%E5%89%8A%E9%99%A4");
  EXPECT_EQ(engine::EscapeUriData(""), "");
}

}  // namespace
