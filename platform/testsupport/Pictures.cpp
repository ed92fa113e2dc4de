/*
 * Works out the pictures' folder anew on each call and creates it on the way, so a path from here
 * can be written to at once.
 */
#include "platform/testsupport/Pictures.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vx {

std::string PictureFolder() {
  const char* root = std::getenv("VX_ROOT_DIR");
  // An empty value counts as unset; it would otherwise give "/Export" at the filesystem's root.
  if (!root || !*root)
    throw std::runtime_error("VX_ROOT_DIR is not set: no folder for the test's pictures");
  const std::string folder = std::string(root) + "/Export";
  std::filesystem::create_directories(folder);
  return folder;
}

std::string PicturePath(const std::string& Name) { return PictureFolder() + "/" + Name; }

}  // namespace vx
