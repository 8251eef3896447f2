// Kestrelgen_icon_draw.cpp: draws Kestrelgen's program icon, a hovering
// kestrel above three lines of code on a rounded teal tile, 48x48 pixels RGBA,
// and writes it as a C++ source holding the GdkPixdata stream that the
// program reads with gdk_pixbuf_new_from_inline. For the desktop's icon theme
// it also writes the same picture as a PNG file of any size. Run by the build:
//   Kestrelgen_icon_draw OUTPUT.cpp
//   Kestrelgen_icon_draw --png SIZE OUTPUT.png
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int SIZE = 48;
const int SUB = 4; // samples per pixel and axis (anti-aliasing)

struct RGBA {
  double r, g, b, a;
};

struct PT {
  double x, y;
};

bool INPOLY(const std::vector<PT> &poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const PT &a = poly[i], &b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool INELLIPSE(double cx, double cy, double rx, double ry, double x, double y) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

bool INROUNDRECT(double x0, double y0, double x1, double y1, double r, double x, double y) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const double cx = x < x0 + r ? x0 + r : (x > x1 - r ? x1 - r : x);
  const double cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The colour of the picture at one sample point, front shapes last.
RGBA SAMPLE(double x, double y) {
  RGBA c{0, 0, 0, 0};
  auto over = [&c](RGBA s) {
    const double a = s.a + c.a * (1 - s.a);
    if (a <= 0) return;
    c.r = (s.r * s.a + c.r * c.a * (1 - s.a)) / a;
    c.g = (s.g * s.a + c.g * c.a * (1 - s.a)) / a;
    c.b = (s.b * s.a + c.b * c.a * (1 - s.a)) / a;
    c.a = a;
  };

  // The tile: a rounded square, lighter at the top, with a thin rim.
  if (INROUNDRECT(1.5, 1.5, 46.5, 46.5, 9, x, y)) {
    over({0.55, 0.80, 0.86, 1});
    if (INROUNDRECT(2.7, 2.7, 45.3, 45.3, 8, x, y)) {
      const double t = (y - 2.7) / 42.6;
      over({0.16 - 0.08 * t, 0.47 - 0.17 * t, 0.58 - 0.16 * t, 1});
    }
  }

  // Three lines of code below the bird.
  const RGBA code{0.86, 0.93, 0.95, 0.95};
  if (INROUNDRECT(10, 34.5, 38, 36.5, 1, x, y)) over(code);
  if (INROUNDRECT(14, 38.5, 34, 40.5, 1, x, y)) over(code);
  if (INROUNDRECT(10, 42.5, 28, 44, 0.75, x, y)) over({0.86, 0.93, 0.95, 0.7});

  // The kestrel, hovering with spread wings: rust back, dark wing tips.
  const RGBA rust{0.85, 0.47, 0.18, 1}, dark{0.24, 0.15, 0.10, 1}, cream{0.98, 0.88, 0.72, 1};
  const std::vector<PT> leftwing{{23, 16}, {14, 10.5}, {5, 8}, {3.5, 10}, {8, 14}, {15, 19}, {22.5, 22}};
  const std::vector<PT> rightwing{{25, 16}, {34, 10.5}, {43, 8}, {44.5, 10}, {40, 14}, {33, 19}, {25.5, 22}};
  const std::vector<PT> lefttip{{9.5, 9.4}, {5, 8}, {3.5, 10}, {8, 14}, {10.5, 15.5}};
  const std::vector<PT> righttip{{38.5, 9.4}, {43, 8}, {44.5, 10}, {40, 14}, {37.5, 15.5}};
  const std::vector<PT> tail{{22, 25}, {26, 25}, {28.5, 32}, {24, 33}, {19.5, 32}};
  const std::vector<PT> tailband{{20.2, 30.4}, {27.8, 30.4}, {28.5, 32}, {24, 33}, {19.5, 32}};
  const std::vector<PT> beak{{22.8, 12.6}, {25.2, 12.6}, {24, 15}};
  if (INPOLY(leftwing, x, y) || INPOLY(rightwing, x, y)) over(rust);
  if (INPOLY(lefttip, x, y) || INPOLY(righttip, x, y)) over(dark);
  if (INPOLY(tail, x, y)) over(rust);
  if (INPOLY(tailband, x, y)) over(dark);
  if (INELLIPSE(24, 19.5, 3.6, 7.5, x, y)) over(rust);
  if (INELLIPSE(24, 21, 2.2, 4.6, x, y)) over(cream);
  if (INELLIPSE(24, 11.5, 3.2, 3.2, x, y)) over({0.55, 0.60, 0.72, 1}); // grey-blue head
  if (INPOLY(beak, x, y)) over({0.95, 0.80, 0.25, 1});
  if (INELLIPSE(22.6, 11, 0.7, 0.7, x, y) || INELLIPSE(25.4, 11, 0.7, 0.7, x, y)) over(dark);
  return c;
}

void BE32(std::vector<uint8_t> &out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The picture at size x size pixels, non-premultiplied RGBA rows; the
// drawing's 48 units are spread over the size.
std::vector<uint8_t> PIXELS(int size) {
  std::vector<uint8_t> data;
  const double unit = double(SIZE) / size;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < SUB; ++sy)
        for (int sx = 0; sx < SUB; ++sx) {
          RGBA c = SAMPLE((px + (sx + 0.5) / SUB) * unit, (py + (sy + 0.5) / SUB) * unit);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      const double n = SUB * SUB;
      auto byte = [](double v) {
        return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
      };
      data.push_back(a > 0 ? byte(r / a) : 0);
      data.push_back(a > 0 ? byte(g / a) : 0);
      data.push_back(a > 0 ? byte(b / a) : 0);
      data.push_back(byte(a / n));
    }
  }
  return data;
}

void CHUNK(std::vector<uint8_t> &png, const char *type, const std::vector<uint8_t> &body) {
  BE32(png, static_cast<uint32_t>(body.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  BE32(png, static_cast<uint32_t>(
                crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// A PNG file of the picture: 8-bit RGBA, no interlace, each row unfiltered.
bool WRITEPNG(const char *name, int size) {
  const std::vector<uint8_t> pixels = PIXELS(size);
  std::vector<uint8_t> raw;
  const size_t rowbytes = static_cast<size_t>(size) * 4;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0); // filter type none
    raw.insert(raw.end(), pixels.begin() + y * rowbytes, pixels.begin() + (y + 1) * rowbytes);
  }
  uLongf packedlen = compressBound(raw.size());
  std::vector<uint8_t> packed(packedlen);
  if (compress2(packed.data(), &packedlen, raw.data(), raw.size(), 9) != Z_OK) return false;
  packed.resize(packedlen);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  BE32(header, static_cast<uint32_t>(size));
  BE32(header, static_cast<uint32_t>(size));
  // 8 bits per sample, RGBA, deflate, the standard filter method, no interlace.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  CHUNK(png, "IHDR", header);
  CHUNK(png, "IDAT", packed);
  CHUNK(png, "IEND", {});

  FILE *f = std::fopen(name, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return (std::fclose(f) == 0) && ok;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "--png") == 0) {
    const int size = std::atoi(argv[2]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "%s: size %s out of range (1 to 1024)\n", argv[0], argv[2]);
      return 2;
    }
    if (!WRITEPNG(argv[3], size)) {
      std::perror(argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n       %s --png SIZE OUTPUT.png\n", argv[0], argv[0]);
    return 2;
  }
  const uint32_t rowstride = SIZE * 4, pixels = rowstride * SIZE;
  std::vector<uint8_t> data;
  BE32(data, 0x47646b50);          // "GdkP"
  BE32(data, 24 + pixels);         // total length
  BE32(data, 0x01010002);          // raw, 8 bits per sample, RGBA
  BE32(data, rowstride);
  BE32(data, SIZE);
  BE32(data, SIZE);
  const std::vector<uint8_t> picture = PIXELS(SIZE);
  data.insert(data.end(), picture.begin(), picture.end());

  FILE *f = std::fopen(argv[1], "w");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(f, "// Generated by Kestrelgen_icon_draw; do not edit.\n"
                  "extern const unsigned char KELTO_ICON[];\n"
                  "extern const unsigned long KELTO_ICON_LEN;\n"
                  "alignas(4) const unsigned char KELTO_ICON[] = {");
  for (size_t i = 0; i < data.size(); ++i)
    std::fprintf(f, "%s0x%02x,", i % 16 ? "" : "\n", data[i]);
  std::fprintf(f, "\n};\nconst unsigned long KELTO_ICON_LEN = %zu;\n", data.size());
  if (std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
