#include "core/settings/SaveLeftovers.h"

#include <vector>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "platform/fs/StaleSaves.h"
#include "platform/ini/IniFile.h"

namespace vx {

std::string ClearSaveLeftovers() {
  const std::string root = GetRootFolder();
  if (root.empty()) return {};
  const std::string workspace =
      ResolvedPath(IniFile(GetVXIniPath()).ReadString("Open", "DefaultWorkspace", ""));
  const size_t slash = workspace.rfind('/');
  // The groups first, through their links: the root's own walk passes the folders they reached.
  std::vector<TSweptFolder> folders{{RootPath("Groups"), kSaveSweepDepth, true},
                                    {root, kSaveSweepDepth, false}};
  if (slash != std::string::npos) folders.push_back({workspace.substr(0, slash + 1), 0, false});
  const TSaveLeftovers found = SweepSaveLeftovers(folders);
  // A restore killed halfway leaves a file for each entry: the message stays readable.
  constexpr size_t kNamed = 10;
  std::string text;
  for (size_t i = 0; i < found.Kept.size() && i < kNamed; ++i) {
    const TKeptLeftover& kept = found.Kept[i];
    if (!text.empty()) text += MessageLineBreak;
    text += "A save of \"" + kept.Target +
            "\" was cut off before it was done (the program ended during it). No file stands in "
            "its place, so what it had written is kept as \"" +
            kept.KeptAs + "\".";
  }
  if (found.Kept.size() > kNamed)
    text += MessageLineBreak + std::to_string(found.Kept.size() - kNamed) +
            " more saves were cut off so; what each had written is kept beside its file as "
            "\"<name>.cut-<time>\".";
  return text;
}

}  // namespace vx
