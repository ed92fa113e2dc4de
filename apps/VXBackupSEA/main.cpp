// The backup restorer. A backup is this program with a zip archive of the user's data appended;
// run, it restores the archive's files to the places they were backed up from (or under the
// folder given with --dest).
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "utilities/restore/RestoreArchive.h"

int main(int argc, char** argv) {
  // A file-size limit (a quota, "ulimit -f") would end the program by this signal at the first
  // write past it, leaving the entries after it unrestored and its temporary files behind.
  // Ignored, the write fails with "File too large", which names that entry as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return vx::RunRestorer(vx::OwnProgramFile(), args, std::cin, std::cout);
}
