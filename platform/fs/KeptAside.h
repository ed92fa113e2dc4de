#pragma once
// A damaged file a program reads is kept beside itself before anything writes over it, under a
// name of its own that says when: its owner can look at it, or put it back.
#include <ctime>
#include <string>

namespace vx {

// When as "yyyymmdd-hhmmss" in local time: the stamp in the name a file is kept under.
std::string KeptStamp(std::time_t When);

// "<Path>.bad-<yyyymmdd-hhmmss>" in local time, with "-2", "-3", ... after it while that name is
// taken.
std::string KeptAsideName(const std::string& Path);

// Copies the file at Path (with its permissions) to KeptAsideName(Path) and returns that name;
// when a copy kept before holds the same bytes, that copy's name instead. Throws
// std::runtime_error naming the file and why when it cannot be copied.
std::string KeepCopyAside(const std::string& Path);

}  // namespace vx
