#include "engine/codec/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// The shortest digits of a finite value: digits (no sign, no point, first
// digit not 0 unless the value is 0) and the count of them before the
// decimal point (negative or beyond the digits for small and large values).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

template <typename T>
Decimal ShortestDecimal(T value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buf[64];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  if (ec != std::errc()) return d;
  // "d.ddde+XX"
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  d.point = exponent + 1;
  return d;
}

template <typename T>
std::optional<std::string> NotFinite(T value) {
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
  return std::nullopt;
}

template <typename T>
std::string Fixed(T value, int decimals, int min_int) {
  if (auto special = NotFinite(value)) return *special;
  decimals = std::clamp(decimals, 0, 15);
  min_int = std::clamp(min_int, 1, 40);
  const Decimal d = ShortestDecimal(value);
  // Integer digits, then decimals + 1 fraction digits (the last one decides
  // the rounding: 5 or more is at least half of the last kept place).
  std::string integer;
  for (int i = 0; i < d.point; ++i)
    integer += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
  if (integer.empty()) integer = "0";
  std::string fraction;
  for (int i = 0; i <= decimals; ++i) {
    const int at = d.point + i;
    fraction +=
        at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(at)] : '0';
  }
  std::string kept = integer + fraction.substr(0, static_cast<std::size_t>(decimals));
  std::size_t int_len = integer.size();
  if (fraction[static_cast<std::size_t>(decimals)] >= '5') {
    std::size_t i = kept.size();
    while (i > 0) {
      --i;
      if (kept[i] == '9') {
        kept[i] = '0';
        continue;
      }
      ++kept[i];
      break;
    }
    if (i == 0 && kept[0] == '0') {
      kept.insert(kept.begin(), '1');
      ++int_len;
    }
  }
  std::string int_part = kept.substr(0, int_len);
  const std::string frac_part = kept.substr(int_len);
  const std::size_t first = int_part.find_first_not_of('0');
  int_part = first == std::string::npos ? "" : int_part.substr(first);
  if (static_cast<int>(int_part.size()) < min_int)
    int_part.insert(0, static_cast<std::size_t>(min_int) - int_part.size(), '0');
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  std::string out = d.negative && !zero ? "-" : "";
  out += int_part;
  if (decimals > 0) out += "." + frac_part;
  return out;
}

template <typename T>
std::string General(T value) {
  if (auto special = NotFinite(value)) return *special;
  if (value == 0) return "0";
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  std::string out(buf, end);
  // "1e+20" is written "1E+20", "1e-07" "1E-07".
  if (const std::size_t e = out.find('e'); e != std::string::npos) out[e] = 'E';
  return out;
}

// The placeholder at the start of text ("{0}", "{0:00.000}"): its length,
// whether it is the general form, and its integer digits and places.
struct Placeholder {
  std::size_t length = 0;
  bool general = false;
  int min_int = 1;
  int decimals = 0;
};

std::optional<Placeholder> ReadPlaceholder(std::string_view text) {
  if (text.substr(0, 3) == "{0}") return Placeholder{3, true};
  if (text.substr(0, 3) != "{0:") return std::nullopt;
  Placeholder p;
  std::size_t i = 3;
  int zeros = 0;
  while (i < text.size() && text[i] == '0') ++zeros, ++i;
  if (zeros == 0) return std::nullopt;
  p.min_int = zeros;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] == '0') ++p.decimals, ++i;
  }
  if (i >= text.size() || text[i] != '}') return std::nullopt;
  p.length = i + 1;
  return p;
}

template <typename T>
std::string Format(std::string_view pattern, T value) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t open = pattern.find('{', i);
    if (open == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    out.append(pattern.substr(i, open - i));
    const std::optional<Placeholder> p = ReadPlaceholder(pattern.substr(open));
    if (!p) {
      out += '{';
      i = open + 1;
      continue;
    }
    out += p->general ? General(value) : Fixed(value, p->decimals, p->min_int);
    i = open + p->length;
  }
  return out;
}

}  // namespace

std::string FormatFixed(float value, int decimals, int min_int) { return Fixed(value, decimals, min_int); }
std::string FormatFixed(double value, int decimals, int min_int) { return Fixed(value, decimals, min_int); }
std::string FormatGeneral(float value) { return General(value); }
std::string FormatGeneral(double value) { return General(value); }
std::string FormatNumber(std::string_view pattern, float value) { return Format(pattern, value); }
std::string FormatNumber(std::string_view pattern, double value) { return Format(pattern, value); }

}  // namespace engine
