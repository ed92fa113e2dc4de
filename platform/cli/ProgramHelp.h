// What every program's command line answers before any of its work: "--help" prints the
// program's usage to standard output and ends it with status 0; an option it does not know, or
// one without its value, is named on standard error beside the usage and ends it with status 2.
// An option is an argument that starts with "--"; a value such as "-1" is none.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vx {

inline constexpr int kUsageStatus = 2;

inline bool IsHelpOption(std::string_view arg) { return arg == "--help"; }
inline bool IsLongOption(std::string_view arg) {
  return arg.size() > 2 && arg.substr(0, 2) == "--";
}

inline int PrintHelp(const char* usage) {
  std::fputs(usage, stdout);
  return 0;
}

// "PROGRAM: unknown option --x" (or the Fault given) and the usage, on standard error.
inline int RefuseCommandLine(const char* program, const std::string& fault, const char* usage) {
  std::fprintf(stderr, "%s: %s\n", program, fault.c_str());
  std::fputs(usage, stderr);
  return kUsageStatus;
}
inline std::string UnknownOption(std::string_view arg) {
  return "unknown option " + std::string(arg);
}
inline std::string OptionWithoutValue(std::string_view arg) {
  return "option " + std::string(arg) + " needs a value";
}

}  // namespace vx
