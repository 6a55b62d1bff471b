// Comparing the ink of a drawn page with another program's raster of it, block by block; and the shell
// and files the tests of other programs' streams need.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace preview_test {

inline constexpr int kBlock = 4;  // pixels: the ink is compared block by block

inline bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline std::string ReadAll(const std::string& path) {
  std::string out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// Which blocks of a page hold ink, row by row.
struct Blocks {
  int columns = 0, rows = 0;
  std::vector<int> ink;  // dark pixels per block
  void Add(int x, int y) {
    if (x / kBlock < columns && y / kBlock < rows) ++ink[static_cast<size_t>(y / kBlock * columns + x / kBlock)];
  }
};

inline Blocks Sized(int width, int height) {
  Blocks b;
  b.columns = width / kBlock;
  b.rows = height / kBlock;
  b.ink.assign(static_cast<size_t>(b.columns * b.rows), 0);
  return b;
}

inline Blocks FromPbm(const std::string& pbm) {
  // P4, comments, width height, then rows of bits, most significant first, 1 for black.
  size_t at = 2;
  std::vector<int> numbers;
  while (numbers.size() < 2 && at < pbm.size()) {
    if (pbm[at] == '#') {
      at = pbm.find('\n', at);
    } else if (isdigit(static_cast<unsigned char>(pbm[at]))) {
      size_t end = at;
      while (isdigit(static_cast<unsigned char>(pbm[end]))) ++end;
      numbers.push_back(std::stoi(pbm.substr(at, end - at)));
      at = end;
      continue;
    }
    ++at;
  }
  ++at;  // the one white space before the bits
  Blocks b = Sized(numbers[0], numbers[1]);
  size_t stride = static_cast<size_t>((numbers[0] + 7) / 8);
  for (int y = 0; y < numbers[1]; ++y)
    for (int x = 0; x < numbers[0]; ++x)
      if (static_cast<uint8_t>(pbm[at + static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)]) & (0x80 >> (x % 8)))
        b.Add(x, y);
  return b;
}

inline Blocks FromPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  Blocks b = Sized(width, height);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (data[y * stride + 4 * x] < 128) b.Add(x, y);
  cairo_surface_destroy(s);
  return b;
}

// Blocks inked in both over blocks inked in either; a block is inked when a quarter of it is.
inline double Agreement(const Blocks& a, const Blocks& b) {
  int both = 0, either = 0;
  for (int y = 0; y < std::min(a.rows, b.rows); ++y)
    for (int x = 0; x < std::min(a.columns, b.columns); ++x) {
      bool in = a.ink[static_cast<size_t>(y * a.columns + x)] * 4 >= kBlock * kBlock;
      bool ref = b.ink[static_cast<size_t>(y * b.columns + x)] * 4 >= kBlock * kBlock;
      both += in && ref;
      either += in || ref;
    }
  return either ? static_cast<double>(both) / either : 0;
}

}  // namespace preview_test
