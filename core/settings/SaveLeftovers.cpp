#include "core/settings/SaveLeftovers.h"

#include <unistd.h>

#include <vector>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "platform/fs/StaleSaves.h"
#include "platform/fs/UserAccess.h"
#include "platform/fs/WholeRead.h"
#include "platform/ini/IniFile.h"

namespace vx {
namespace {

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

// What became of a file a save left cut short while it wrote it in place, and of its copies.
std::string CutWriteText(const TCutWrite& C) {
  using TOutcome = TCutWrite::TOutcome;
  // Another user's save is named as theirs.
  const std::string by =
      C.Saver.empty() || C.Saver == UserName(::geteuid()) ? "" : " by " + C.Saver;
  std::string text = "A save of " + Quoted(C.Target) + by +
                     " was cut off while it wrote the file in place (the program ended during "
                     "it). ";
  const std::string kept = KeptCopiesText(C);
  switch (C.Outcome) {
    case TOutcome::FromNew:
      return text + "The file is put back whole as that save wrote it, from its new version " +
             Quoted(C.New) + "; that copy and the copy of the file as it was before, " +
             Quoted(C.Old) + ", are removed.";
    case TOutcome::FromOld:
      return text + "The file is put back whole as it was before that save, from its copy " +
             Quoted(C.Old) + ", which is removed; what that save wrote, " + Quoted(C.New) +
             ", was not whole and is removed.";
    case TOutcome::ChangedSince:
      return text + "The file has been changed or replaced since, so it is left as it stands" +
             (kept.empty() ? "; no whole copy of it was left." : "; " + kept + ".");
    case TOutcome::NotPutBack:
      return text + "It could not be put back (" + C.Reason +
             "), and is neither read nor written over until it is" +
             (kept.empty() ? "." : "; " + kept + ".");
    case TOutcome::Whole:
    case TOutcome::Busy:
      break;
  }
  return {};
}

}  // namespace

std::string ClearSaveLeftovers() {
  const std::string root = GetRootFolder();
  if (root.empty()) return {};
  // The groups first, through their links: the root's own walk passes the folders they reached.
  // The root before its settings are read: VX.INI names the workspace opened at start.
  TSaveLeftovers found = SweepSaveLeftovers(
      {{RootPath("Groups"), kSaveSweepDepth, true}, {root, kSaveSweepDepth, false}});
  const std::string workspace =
      ResolvedPath(IniFile(GetVXIniPath()).ReadString("Open", "DefaultWorkspace", ""));
  if (const size_t slash = workspace.rfind('/'); slash != std::string::npos) {
    TSaveLeftovers there = SweepSaveLeftovers({{workspace.substr(0, slash + 1), 0, false}});
    for (TCutWrite& cut : there.PutBack) found.PutBack.push_back(std::move(cut));
    for (TKeptLeftover& kept : there.Kept) found.Kept.push_back(std::move(kept));
  }
  // What reads put back before (the program's settings are read as it starts) is said here too.
  std::vector<TCutWrite> read = TakeReadPutBacks();
  found.PutBack.insert(found.PutBack.begin(), read.begin(), read.end());
  // A restore killed halfway leaves a file for each entry: the message stays readable.
  constexpr size_t kNamed = 10;
  std::string text;
  for (const TCutWrite& cut : found.PutBack) {
    if (!text.empty()) text += MessageLineBreak;
    text += CutWriteText(cut);
  }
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
