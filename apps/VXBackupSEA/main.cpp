// The backup restorer. A backup is this program with a zip archive of the user's data appended;
// run, it restores the archive's files to the places they were backed up from (or under the
// folder given with --dest).
#include <iostream>
#include <string>
#include <vector>

#include "platform/cli/FileSizeLimit.h"
#include "utilities/restore/RestoreArchive.h"

int main(int argc, char** argv) {
  // An entry past a file-size limit is named as on a full disk, and the others are restored.
  vx::LetWritesPastTheFileSizeLimitFail();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return vx::RunRestorer(vx::OwnProgramFile(), args, std::cin, std::cout);
}
