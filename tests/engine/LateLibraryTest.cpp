#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/LateLibrary.h"

using engine::LateLibrary;

namespace {

TEST(LateLibrary, NamesWhatIsMissing) {
  LateLibrary none({"libnot-a-library-here.so.9", "libnor-this.so"}, "the test library");
  EXPECT_FALSE(none.loaded());
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error().rfind("the test library cannot be loaded (", 0), 0u) << none.error();
  decltype(&std::strlen) len = &std::strlen;
  none.Find(len, "strlen");
  EXPECT_EQ(len, nullptr);

  // The second name opens; a function it lacks is named, the others found.
  LateLibrary c({"libnot-a-library-here.so.9", "libc.so.6"}, "the C library");
  ASSERT_TRUE(c.loaded()) << c.error();
  c.Find(len, "strlen");
  ASSERT_NE(len, nullptr);
  EXPECT_EQ(len("four"), 4u);
  EXPECT_TRUE(c.ok());
  decltype(&std::strlen) absent = nullptr;
  c.Find(absent, "no_such_function_here");
  c.Find(absent, "nor_this_one");
  EXPECT_EQ(absent, nullptr);
  EXPECT_FALSE(c.ok());
  EXPECT_EQ(c.error(), "the C library has no no_such_function_here");
}

}  // namespace
