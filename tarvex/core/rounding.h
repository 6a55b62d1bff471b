// Halving with the rounding the screen layouts use.
#pragma once

namespace tarvex {

// n / 2 rounded to the nearest whole number, a half going to the even neighbour.
constexpr int HalfRoundedToEven(int n) {
  int half = n / 2;  // rounds toward zero
  if (n % 2 == 0) return half;
  int lower = n < 0 ? half - 1 : half;
  return lower % 2 == 0 ? lower : lower + 1;
}

static_assert(HalfRoundedToEven(21) == 10 && HalfRoundedToEven(23) == 12 && HalfRoundedToEven(-1) == 0 &&
              HalfRoundedToEven(-3) == -2 && HalfRoundedToEven(7) == 4 && HalfRoundedToEven(5) == 2);

}  // namespace tarvex
