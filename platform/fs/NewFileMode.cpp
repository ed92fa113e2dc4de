#include "platform/fs/NewFileMode.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace vx {

mode_t UserUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return mode_t(std::stoul(line.substr(6), nullptr, 8) & 0777);
  // Without the system's word: asked by setting it, and set back.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

mode_t NewFileMode() { return 0666 & ~UserUmask(); }

}  // namespace vx
