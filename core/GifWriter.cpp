/*
 * Saves a 32-bit RGB image as a single-frame GIF. The pixels are first mapped to palette indexes,
 * exactly when there are at most 256 distinct colours and otherwise through a fixed colour cube;
 * the indexes then go line by line to a temporary file that takes the target name once it is
 * complete.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace vx {

namespace {

struct Palette {
  std::vector<GifColorType> colors;
  std::vector<GifByteType> indexes;
};

// Gives colours their indexes in the order they first appear; the top byte of a pixel is ignored.
// On false, out is left partly filled.
bool ExactPalette(const uint32_t* pixels, int width, int height, int stride, Palette& out) {
  std::unordered_map<uint32_t, int> seen;
  out.indexes.resize(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + std::size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = row[x] & 0xFFFFFF;
      auto it = seen.find(rgb);
      if (it == seen.end()) {
        if (seen.size() == 256) return false;
        it = seen.emplace(rgb, int(seen.size())).first;
        out.colors.push_back({GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)});
      }
      out.indexes[std::size_t(y) * width + x] = GifByteType(it->second);
    }
  }
  return true;
}

void CubePalette(const uint32_t* pixels, int width, int height, int stride, Palette& out) {
  constexpr int kR = 6, kG = 7, kB = 6;
  out.colors.clear();
  for (int r = 0; r < kR; ++r)
    for (int g = 0; g < kG; ++g)
      for (int b = 0; b < kB; ++b)
        out.colors.push_back({GifByteType(r * 255 / (kR - 1)), GifByteType(g * 255 / (kG - 1)),
                              GifByteType(b * 255 / (kB - 1))});
  out.indexes.resize(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + std::size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = row[x];
      // Rounds to the nearest of the channel's levels: red 128 gives (640 + 127) / 255 = 3, drawn
      // as 3 * 255 / 5 = 153.
      const int r = int(((c >> 16) & 0xFF) * (kR - 1) + 127) / 255;
      const int g = int(((c >> 8) & 0xFF) * (kG - 1) + 127) / 255;
      const int b = int((c & 0xFF) * (kB - 1) + 127) / 255;
      // Must follow the nesting of the loops that filled colors, blue fastest; the highest index
      // is (5 * 7 + 6) * 6 + 5 = 251.
      out.indexes[std::size_t(y) * width + x] = GifByteType((r * kG + g) * kB + b);
    }
  }
}

// Starts at 2, so a one-colour image still gets a two-entry table; the cube's 252 colours give
// 256.
int PowerOfTwoAtLeast(int n) {
  int size = 2;
  while (size < n) size *= 2;
  return size;
}

}  // namespace

bool SaveRgbAsGif(const uint32_t* pixels, int width, int height, int stride,
                  const std::string& fileName) {
  // GIF keeps width and height in 16 bits.
  if (!pixels || width <= 0 || height <= 0 || stride < width || width > 65535 || height > 65535)
    return false;
  Palette palette;
  if (!ExactPalette(pixels, width, height, stride, palette)) {
    palette = Palette{};
    CubePalette(pixels, width, height, stride, palette);
  }
  // The colour table's size is a power of two; unused entries are black.
  palette.colors.resize(PowerOfTwoAtLeast(int(palette.colors.size())), GifColorType{0, 0, 0});

  const std::string temp = fileName + ".tmp";
  int error = 0;
  GifFileType* gif = EGifOpenFileName(temp.c_str(), false, &error);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(int(palette.colors.size()), palette.colors.data());
  bool ok = map != nullptr;
  ok = ok && EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, palette.indexes.data() + std::size_t(y) * width, width) == GIF_OK;
  if (map) GifFreeMapObject(map);
  // Closing also releases the encoder, so it runs after a failed step too, and its own failure
  // spoils the result.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (ok && std::rename(temp.c_str(), fileName.c_str()) != 0) ok = false;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace vx
