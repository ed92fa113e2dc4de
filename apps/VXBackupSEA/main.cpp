// The backup restorer. A backup is this program with a zip archive of the user's data appended;
// run, it restores the archive's files to the places they were backed up from (or under the
// folder given with --dest).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "utilities/restore/RestoreArchive.h"

namespace vx {

namespace {
std::string OwnFile() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
}
}  // namespace

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vx::RunRestorer(OwnFile(), args, std::cin, std::cout);
}
