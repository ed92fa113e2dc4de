// The pictures the tests leave for a person to look at: all in one folder, the Export folder of
// the build's root (VX_ROOT_DIR, which every test is given), made when first asked for.
#pragma once

#include <string>

namespace vx {

// The folder. Throws std::runtime_error without VX_ROOT_DIR, so a test that would
// leave a picture fails rather than leaving none in silence.
std::string PictureFolder();

// Name in that folder.
std::string PicturePath(const std::string& Name);

}  // namespace vx
