#include "platform/testsupport/CommaLocale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vx {

ScopedLocale::ScopedLocale(const std::string& name) {
  const char* now = std::setlocale(LC_ALL, nullptr);
  saved_ = now ? now : "C";
  active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  if (active_) return;
  // Not installed: compile it from the system's locale sources into a folder of our own, kept
  // for the next test (and the next test program). "ll_CC.UTF-8" is built from "ll_CC".
  const size_t dot = name.find('.');
  const std::string source = name.substr(0, dot);
  const std::string charmap = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1);
  const auto dir = std::filesystem::temp_directory_path() / "vx-comma-locale";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string target = (dir / name).string();
  if (!std::filesystem::exists(target, ec)) {
    // Built aside and renamed into place, so a test running beside us never sees half of it.
    const std::string aside = target + ".part" + std::to_string(::getpid());
    const std::string cmd = "localedef -i '" + source + "' -f '" + charmap + "' '" + aside +
                            "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      std::filesystem::remove_all(aside, ec);
      return;
    }
    std::filesystem::rename(aside, target, ec);
    std::filesystem::remove_all(aside, ec);
    if (!std::filesystem::exists(target, ec)) return;
  }
  ::setenv("LOCPATH", dir.c_str(), 1);
  active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
}

ScopedLocale::~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

CommaLocale::CommaLocale() {
  if (!locale_.Active()) return;
  const std::lconv* lc = std::localeconv();
  active_ = lc && lc->decimal_point && std::string(lc->decimal_point) == ",";
}

}  // namespace vx
