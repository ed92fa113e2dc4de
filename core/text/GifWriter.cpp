#include "core/text/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fs/AtomicFile.h"

namespace vx {

namespace {

struct Palette {
  std::vector<GifColorType> colors;
  std::vector<GifByteType> indexes;
};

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
      const int r = int(((c >> 16) & 0xFF) * (kR - 1) + 127) / 255;
      const int g = int(((c >> 8) & 0xFF) * (kG - 1) + 127) / 255;
      const int b = int((c & 0xFF) * (kB - 1) + 127) / 255;
      out.indexes[std::size_t(y) * width + x] = GifByteType((r * kG + g) * kB + b);
    }
  }
}

// The 256 most frequent colours kept exactly and every other one drawn in its nearest: a chart
// or window picture whose few smoothed text pixels push it past 256 colours keeps its own. False
// when the other colours are more than a few pixels (a ramp or a photograph: the cube then
// serves every colour alike) or so many that the search would be slow.
bool FrequentPalette(const uint32_t* pixels, int width, int height, int stride, Palette& out) {
  constexpr std::size_t kMaxColours = 1 << 16;
  std::unordered_map<uint32_t, uint32_t> counts;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + std::size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      ++counts[row[x] & 0xFFFFFF];
      if (counts.size() > kMaxColours) return false;
    }
  }
  std::vector<std::pair<uint32_t, uint32_t>> byCount(counts.begin(), counts.end());
  // Most frequent first; equal counts by colour, so the palette does not depend on hashing.
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  const std::size_t kept = std::min<std::size_t>(256, byCount.size());
  std::size_t rare = 0;
  for (std::size_t i = kept; i < byCount.size(); ++i) rare += byCount[i].second;
  if (rare * 50 > std::size_t(width) * height) return false;  // above 2 percent
  std::unordered_map<uint32_t, int> index;
  out.colors.clear();
  for (std::size_t i = 0; i < kept; ++i) {
    const uint32_t rgb = byCount[i].first;
    index.emplace(rgb, int(i));
    out.colors.push_back({GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)});
  }
  for (std::size_t i = kept; i < byCount.size(); ++i) {
    const uint32_t rgb = byCount[i].first;
    int best = 0;
    long bestDistance = -1;
    for (std::size_t k = 0; k < kept; ++k) {
      const long dr = long((rgb >> 16) & 0xFF) - out.colors[k].Red;
      const long dg = long((rgb >> 8) & 0xFF) - out.colors[k].Green;
      const long db = long(rgb & 0xFF) - out.colors[k].Blue;
      const long d = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = int(k);
      }
    }
    index.emplace(rgb, best);
  }
  out.indexes.resize(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + std::size_t(y) * stride;
    for (int x = 0; x < width; ++x)
      out.indexes[std::size_t(y) * width + x] = GifByteType(index.at(row[x] & 0xFFFFFF));
  }
  return true;
}

int PowerOfTwoAtLeast(int n) {
  int size = 2;
  while (size < n) size *= 2;
  return size;
}

// The library's output: the bytes go to the string its user pointer names.
int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), std::size_t(count));
  return count;
}

}  // namespace

bool SaveRgbAsGif(const uint32_t* pixels, int width, int height, int stride,
                  const std::string& fileName, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::string unmade = "Cannot make the GIF picture of \"" + fileName + "\"";
  if (!pixels || width <= 0 || height <= 0 || stride < width || width > 65535 || height > 65535)
    return fail(unmade);
  Palette palette;
  if (!ExactPalette(pixels, width, height, stride, palette)) {
    palette = Palette{};
    if (!FrequentPalette(pixels, width, height, stride, palette)) {
      palette = Palette{};
      CubePalette(pixels, width, height, stride, palette);
    }
  }
  // The colour table's size is a power of two; unused entries are black.
  palette.colors.resize(PowerOfTwoAtLeast(int(palette.colors.size())), GifColorType{0, 0, 0});

  // The picture is made in memory and written as any saved file is: a temporary name of its own
  // beside the file (never "<name>.tmp", which may be the user's), flushed, then renamed over the
  // file or the file a symbolic link there names.
  std::string data;
  int gifError = 0;
  GifFileType* gif = EGifOpen(&data, AppendGifBytes, &gifError);
  if (!gif) return fail(unmade);
  ColorMapObject* map = GifMakeMapObject(int(palette.colors.size()), palette.colors.data());
  bool ok = map != nullptr;
  ok = ok && EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, palette.indexes.data() + std::size_t(y) * width, width) == GIF_OK;
  if (map) GifFreeMapObject(map);
  if (EGifCloseFile(gif, &gifError) != GIF_OK) ok = false;
  if (!ok) return fail(unmade);
  try {
    WriteFileAtomically(fileName, data);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}

}  // namespace vx
