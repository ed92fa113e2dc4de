// Writes pictures as GIF files (LZW-compressed, one frame).
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// Pixels as 0xAARRGGBB values, row by row (alpha ignored). A picture of at most 256 colours keeps
// its colours exactly; one with more keeps its 256 most frequent colours and draws the others in
// the nearest of them, and one of very many colours is reduced to a fixed 6x7x6 colour cube.
// False when anything fails (nothing is left behind then), with why in *error when given (the
// file named): a read-only file, for one, is kept as it is, as every save keeps it.
bool SaveRgbAsGif(const uint32_t* pixels, int width, int height, int stride,
                  const std::string& fileName, std::string* error = nullptr);

}  // namespace vx
