// The number display format, worked out from the exact decimal value of the
// binary32 number (a float is m * 2^k; its expansion is exact in integers),
// so the seventh digit is rounded from the true digits and ties go away from
// zero, which printf's round-half-even does not give.
#include "legwise/console/number_format.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "legwise/screen/bit_cast.hpp"

namespace legwise {

namespace {

constexpr int kDigits = 7;

// A non-negative integer in base 10^9, least significant limb first.
class Decimal {
 public:
  explicit Decimal(std::uint32_t v) : limbs_{v % kBase, v / kBase} { trim(); }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t x = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(x % kBase);
      carry = x / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  std::string digits() const {
    std::string s = std::to_string(limbs_.back());
    for (auto i = limbs_.size() - 1; i-- > 0;) {
      const std::string part = std::to_string(limbs_[i]);
      s.append(9 - part.size(), '0');
      s += part;
    }
    return s;
  }

 private:
  static constexpr std::uint32_t kBase = 1000000000;
  void trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// The exact decimal digits of a positive finite float and the power of ten of
// the last one.
void exactDigits(float magnitude, std::string& digits, int& lastPower) {
  const auto bits = bitCast<std::uint32_t>(magnitude);
  const auto biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t m = bits & 0x7FFFFF;
  int k = -149;  // subnormal
  if (biased != 0) {
    m |= 0x800000;
    k = biased - 150;
  }
  while ((m & 1) == 0) {
    m >>= 1;
    ++k;
  }
  Decimal n(m);
  lastPower = 0;
  if (k >= 0) {
    for (; k >= 29; k -= 29) n.multiply(1U << 29);
    n.multiply(1U << k);
  } else {
    // m / 2^j is m * 5^j / 10^j.
    lastPower = k;
    int j = -k;
    for (; j >= 13; j -= 13) n.multiply(1220703125U);  // 5^13
    std::uint32_t rest = 1;
    for (; j > 0; --j) rest *= 5;
    n.multiply(rest);
  }
  digits = n.digits();
}

}  // namespace

std::string formatNumber(float value) {
  std::string out(1, std::signbit(value) && value != 0.0F ? '-' : ' ');
  if (value == 0.0F) return out + '0';
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return out + "INF";

  std::string digits;
  int e = 0;
  exactDigits(std::fabs(value), digits, e);
  if (digits.size() > kDigits) {
    const bool up = digits[kDigits] >= '5';
    e += static_cast<int>(digits.size()) - kDigits;
    digits.resize(kDigits);
    if (up) {
      int i = kDigits - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++e;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++e;
  }

  const int n = static_cast<int>(digits.size());
  const int p = n + e;
  if (p > kDigits || e < -kDigits) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    const int x = e + n - 1;
    out += 'E';
    out += x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax < 10) out += '0';
    out += std::to_string(ax);
  } else if (p <= 0) {
    out += '.';
    out.append(static_cast<std::size_t>(-p), '0');
    out += digits;
  } else if (p < n) {
    out.append(digits, 0, static_cast<std::size_t>(p));
    out += '.';
    out.append(digits, static_cast<std::size_t>(p));
  } else {
    out += digits;
    out.append(static_cast<std::size_t>(p - n), '0');
  }
  return out;
}

// -0 is no number below 0, so it shows as " 0" like 0.
std::size_t wholeNumberText(float value, char* out) {
  std::uint32_t whole = 0;
  if (!detail::wholeBelow1e7(value, whole)) return 0;
  out[0] = value < 0.0F ? '-' : ' ';
  return detail::putDigits(whole, out + 1) + 1;
}

namespace {
// Any other number by the long road, the sign position dropped where it
// is a blank if `trim`. Apart, so that the whole numbers' shortcuts need
// no frame of their own and inline into their callers.
[[gnu::noinline]] std::size_t formatOther(float value, char* out, bool trim) {
  const std::string text = formatNumber(value);
  const std::size_t first = trim && text[0] == ' ' ? 1 : 0;
  std::copy(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), out);
  return text.size() - first;
}
}  // namespace

std::size_t detail::formatOtherTrimmed(float value, char* out) {
  return formatOther(value, out, true);
}

std::size_t formatNumber(float value, char* out) {
  if (const std::size_t n = wholeNumberText(value, out); n != 0) [[likely]]
    return n;
  return formatOther(value, out, false);
}

}  // namespace legwise
