#include "charts/window/DataFileReadFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/chart/Mkterr.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/prices/AbsentPrices.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace {

// A text data file's layout descriptor ("<name>.inf"): it holds no bars, so it is named only
// when it is the file at fault.
bool IsLayoutDescriptor(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return SameTextAscii(std::string_view(path).substr(dot), ".inf");
}

// Why the file at Path cannot be what a reader reads; empty when nothing is seen to be wrong.
std::string FaultOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  // A pipe or a device is not opened to look: a pipe without a writer would wait for one.
  if (!S_ISREG(st.st_mode)) return "it is no plain file";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (st.st_size == 0) return "it is empty";
  return {};
}

}  // namespace

std::string ReadFailureReason(int32_t loadResult) {
  switch (loadResult) {
    case 0:
      return "it holds no bar that could be read";
    case mrInvalidParam:
      return "its reader does not know its layout or its kind of data";
    case mrCantAccessDataFile:
      return "its reader could not open it";
    case mrFileAlreadyOpen:
      return "another program holds it";
    case mrMemAllocFailed:
      return "there is not enough memory to read it";
    case mrFileRead:
      return "a read of it failed";
    case mrFileWrite:
      return "a write to it failed";
    case mrFileSeek:
      return "its reader could not find its place in it (it may be cut short)";
    case mrFileExists:
      return "a file its reader would write is there already";
    case mrInvalidPath:
      return "its folder and name make no path that could be opened";
    case mrFileNotFound:
      return "its folder's list of its charts does not name it";
    case mrRecordNotFound:
      return "its folder's list of its charts holds no record of it";
    case mrObjectNotCreated:
      return "its reader could not be started";
    case mrFunctionUndefined:
      return "a library its reader needs is missing";
    case kNoClosesResult:
      return "it gives no closes, and a chart stands on its closes";
    default:
      break;
  }
  if (loadResult < mrFunctionUndefined && loadResult >= mrMaxGridsExceeded)
    return "its reader stopped (" + MktErrorText(loadResult) + ")";
  return "its reader stopped with an error of no known kind (code " + std::to_string(loadResult) +
         ")";
}

std::string DataFileReadFailureText(const std::vector<std::string>& paths, int32_t loadResult,
                                    TReadFailureShows shows) {
  // The data first, the layout descriptors after it, each kind in the order given.
  std::vector<std::string> files = paths;
  std::stable_partition(files.begin(), files.end(),
                        [](const std::string& p) { return !IsLayoutDescriptor(p); });
  std::string path = files.empty() ? std::string() : files.front(), why;
  for (const std::string& p : files) {
    why = FaultOf(p);
    if (!why.empty()) {
      path = p;
      break;
    }
  }
  if (why.empty()) why = ReadFailureReason(loadResult);
  const char* const shown =
      shows == TReadFailureShows::TrainingStart
          ? "Training ends on the chart as it was when training began, with the bar feed's bars "
            "since; the next update reads the file again."
          : "The chart keeps the bars it shows; the next update reads the file again.";
  return "The data file \"" + path + "\" could not be read: " + why + ".\n" + shown;
}

}  // namespace vx
