#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/codec/NumberFormat.h"

namespace {

struct FloatCase {
  const char* pattern;
  float value;
  const char* text;
};

TEST(NumberFormat, PatternsRoundTheDecimalValueHalfAwayFromZero) {
  const FloatCase cases[] = {
      {"{0:0}%", 0.256f * 100.0f, "26%"},
      {"{0:0.0}%", 12.34f, "12.3%"},
      {"{0:0.00}", 0.125f, "0.13"},  // an exact tie goes away from zero, not to even
      {"{0:0}", 2.5f, "3"},
      {"{0:0}", -2.5f, "-3"},
      {"{0:0}", 3.5f, "4"},
      {"{0:0.0}", 12.0f, "12.0"},
      {"{0:0.0}", 0.05f, "0.1"},
      {"{0:0.0}", 9.96f, "10.0"},  // the carry runs into a new digit
      {"{0:0.00}", 99.995f, "100.00"},
      {"{0:0.00}", 1.005f, "1.01"},
      {"{0:0.0}%", 0.0f, "0.0%"},
      {"{0:0.00}", -0.001f, "0.00"},  // rounds to zero: no sign
      {"{0:0}", 0.4f, "0"},
      {"{0:0}", 1234567.0f, "1234567"},
      {"{0:0}", 1e20f, "100000000000000000000"},  // the shortest digits, padded
      {"{0:0.00}", 3e-7f, "0.00"},
      {"x{0:0.00}", 0.75f, "x0.75"},
      {"x{0:0.00}", 1.25f, "x1.25"},
      {"{0:00}", 5.0f, "05"},
      {"{0}", 0.5f, "0.5"},
      {"{0}", 12.0f, "12"},
      {"{0}", -3.25f, "-3.25"},
      {"{0}", 0.1f, "0.1"},  // the float's own digits, not 0.100000001
      {"{0} and {0:0.0}", 1.5f, "1.5 and 1.5"},
      {"no placeholder", 1.0f, "no placeholder"},
      {"{1:0} {0:x} {0", 1.0f, "{1:0} {0:x} {0"},  // not placeholders of these forms
      {"{0:0.0}", std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {"{0}", -std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(engine::FormatNumber(c.pattern, c.value), c.text) << c.pattern << " with " << c.value;
}

TEST(NumberFormat, DoublesTakeTheirOwnShortestDigits) {
  // 1048575 bytes in KB: 1023.9990234375, which two places round up.
  EXPECT_EQ(engine::FormatNumber("{0:0.00}KB", 1048575.0 / 1024.0), "1024.00KB");
  EXPECT_EQ(engine::FormatNumber("{0:0.00}MB", 3000000.0 / 1048576.0), "2.86MB");
  EXPECT_EQ(engine::FormatFixed(0.125, 2), "0.13");
  EXPECT_EQ(engine::FormatFixed(2.675, 2), "2.68");  // binary 2.67499999...
  EXPECT_EQ(engine::FormatGeneral(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(engine::FormatGeneral(12.0), "12");
  EXPECT_EQ(engine::FormatGeneral(1e21), "1E+21");
}

TEST(NumberFormat, FixedPlacesAreClampedToTheSupportedRange) {
  EXPECT_EQ(engine::FormatFixed(1.5f, -3), "2");
  EXPECT_EQ(engine::FormatFixed(0.5f, 20), "0.500000000000000");
}

}  // namespace
