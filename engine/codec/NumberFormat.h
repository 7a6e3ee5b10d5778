#pragma once
#include <string>
#include <string_view>

namespace engine {

// Numbers as the game's texts write them. A value is taken at its decimal
// value: the shortest decimal digits that read back as the same float (or
// double), so 0.125f is 0.125 and 12.34f is 12.34, not the nearby binary
// fraction. Fixed places round that decimal half away from zero (0.125 to two
// places is "0.13", -2.5 to none is "-3"); a result that rounds to zero is
// written without a sign. Not-a-number is "NaN", the infinities "Infinity"
// and "-Infinity".

// value with exactly decimals places (0 to 15; outside, the nearest end),
// at least min_int integer digits ("0.50", "12.0").
std::string FormatFixed(float value, int decimals, int min_int = 1);
std::string FormatFixed(double value, int decimals, int min_int = 1);

// The shortest general form: "0.5", "12", "-3.25"; an exponent form
// ("1E+20", "1E-07") where it is shorter.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);

// pattern with each placeholder replaced by value: "{0}" takes the general
// form, "{0:0}", "{0:0.0}", "{0:0.00}" (any count of zeros before and after
// the point) the fixed form with that many places and integer digits; text
// around them stays as written ("x{0:0.00}", "{0:0}%", "{0:0.00}KB"). A
// brace that opens no placeholder of these forms is copied as it stands.
std::string FormatNumber(std::string_view pattern, float value);
std::string FormatNumber(std::string_view pattern, double value);

}  // namespace engine
