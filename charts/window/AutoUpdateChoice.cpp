#include "charts/window/AutoUpdateChoice.h"

#include "core/settings/Folders.h"
#include "platform/ini/IniFile.h"

namespace vx {

const char* const kAutoUpdateUnits[2] = {"Seconds", "Minutes"};

void TAutoUpdateChoice::Accept(int frequency, int unitIndex) {
  Frequency = frequency;
  if (unitIndex == 0) UnitSeconds = 1;
  if (unitIndex == 1) UnitSeconds = 60;
}

void SaveAutoUpdateDefaults(const TAutoUpdateChoice& choice) {
  IniFile ini(GetVXIniPath());
  ini.WriteInteger("AutoUpdate", "Interval", choice.UnitSeconds);
  ini.WriteInteger("AutoUpdate", "Frequency", choice.Frequency);
  ini.UpdateFile();
}

TAutoUpdateChoice ReadAutoUpdateDefaults() {
  const IniFile ini(GetVXIniPath());
  TAutoUpdateChoice c;
  c.Frequency = ini.ReadInteger("AutoUpdate", "Frequency", 10);
  c.UnitSeconds = ini.ReadInteger("AutoUpdate", "Interval", 1);
  return c;
}

}  // namespace vx
