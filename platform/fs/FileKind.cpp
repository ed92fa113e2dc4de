/*
 * Tells from the mode bits what stands in place of a plain file, and carries such a fault as a
 * std::error_code whose category supplies the wording.
 */
#include "platform/fs/FileKind.h"

#include <sys/stat.h>

#include <string>

namespace vx {
namespace {

class TFileKindCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "file kind"; }
  std::string message(int Value) const override {
    switch (static_cast<TFileKindFault>(Value)) {
      case TFileKindFault::Folder:
        return "it is a folder, not a file";
      case TFileKindFault::NamedPipe:
        return "it is a named pipe, not a file";
      case TFileKindFault::Device:
        return "it is a device, not a file";
      case TFileKindFault::Socket:
        return "it is a socket, not a file";
      case TFileKindFault::NoReader:
        return "no program reads the named pipe";
      case TFileKindFault::ReaderStalled:
        return "the program reading it takes nothing more";
      case TFileKindFault::ReaderGone:
        return "the program reading it stopped before the end";
    }
    // Reached for a number outside the enum, such as 0, since message() takes any int.
    return "it is no plain file";
  }
};

}  // namespace

std::error_code MakeErrorCode(TFileKindFault Fault) {
  // An error_code keeps only a pointer to its category and compares categories by address, so all
  // codes share this one static object.
  static const TFileKindCategory category;
  // The faults count from 1 because an error_code of value 0 tests as no error.
  return {static_cast<int>(Fault), category};
}

std::optional<TFileKindFault> NoPlainFile(mode_t Mode) {
  if (S_ISDIR(Mode)) return TFileKindFault::Folder;
  if (S_ISFIFO(Mode)) return TFileKindFault::NamedPipe;
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return TFileKindFault::Device;
  if (S_ISSOCK(Mode)) return TFileKindFault::Socket;
  return std::nullopt;
}

}  // namespace vx
