/*
 * Turns the dialog's answer into a unit length and carries the choice to and from VX.INI through
 * one field table, so saving and reading use the same keys.
 */
#include "charts/window/AutoUpdateChoice.h"

#include "core/settings/Folders.h"
#include "core/settings/IniFields.h"
#include "platform/ini/IniFile.h"

namespace vx {

const char* const kAutoUpdateUnits[2] = {"Seconds", "Minutes"};

void TAutoUpdateChoice::Accept(int frequency, int unitIndex) {
  Frequency = frequency;
  // Frequency 5 with entry 1 gives 60-second units, a period of 300000 ms.
  if (unitIndex == 0) UnitSeconds = 1;
  if (unitIndex == 1) UnitSeconds = 60;
}

namespace {

TIniFields<TAutoUpdateChoice> AutoUpdateFields() {
  using R = TAutoUpdateChoice;
  // The defaults match the struct's own: 10 units of 1 second.
  static const TIniField<R> f[] = {TIniField<R>::Integer("Interval", &R::UnitSeconds, 1),
                                   TIniField<R>::Integer("Frequency", &R::Frequency, 10)};
  return f;
}

}  // namespace

void SaveAutoUpdateDefaults(const TAutoUpdateChoice& choice) {
  IniFile ini(GetVXIniPath());
  WriteIniFields(ini, "AutoUpdate", choice, AutoUpdateFields());
  ini.UpdateFile();
}

TAutoUpdateChoice ReadAutoUpdateDefaults() {
  TAutoUpdateChoice c;
  ReadIniFields(IniFile(GetVXIniPath()), "AutoUpdate", c, AutoUpdateFields());
  return c;
}

}  // namespace vx
