#include "CommaLocale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
bool Try() {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return false;
  const std::lconv* lc = std::localeconv();
  return lc && lc->decimal_point && std::string(lc->decimal_point) == ",";
}
}  // namespace

CommaLocale::CommaLocale() {
  const char* now = std::setlocale(LC_ALL, nullptr);
  saved_ = now ? now : "C";
  active_ = Try();
  if (active_) return;
  // Not installed: compile it from the system's locale sources into a folder of our own, kept
  // for the next test (and the next test program).
  const auto dir = std::filesystem::temp_directory_path() / "vx-comma-locale";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string target = (dir / "de_DE.UTF-8").string();
  if (!std::filesystem::exists(target, ec)) {
    // Built aside and renamed into place, so a test running beside us never sees half of it.
    const std::string aside = target + ".part" + std::to_string(::getpid());
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + aside + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      std::filesystem::remove_all(aside, ec);
      return;
    }
    std::filesystem::rename(aside, target, ec);
    std::filesystem::remove_all(aside, ec);
    if (!std::filesystem::exists(target, ec)) return;
  }
  ::setenv("LOCPATH", dir.c_str(), 1);
  active_ = Try();
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
