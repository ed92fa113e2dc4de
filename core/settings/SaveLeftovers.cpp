#include "core/settings/SaveLeftovers.h"

#include <unistd.h>

#include <algorithm>
#include <set>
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

// "A", "A and B", "A, B and C", each quoted.
std::string QuotedList(const std::vector<std::string>& Paths) {
  std::string text;
  for (size_t i = 0; i < Paths.size(); ++i)
    text += (i == 0 ? "" : i + 1 == Paths.size() ? " and " : ", ") + Quoted(Paths[i]);
  return text;
}

// What stays beside the file of what a save left there, though no whole copy is kept in it.
std::string LeftText(const TCutWrite& C) {
  std::string text;
  for (const TCutWrite::TLeft& left : C.Left)
    text += " " + Quoted(left.Path) + " is left as it stands (" + left.Why + ").";
  return text;
}

// Whether Path, a copy a put-back file was made whole from or beside, went with it.
bool Removed(const TCutWrite& C, const std::string& Path) {
  return std::none_of(C.Left.begin(), C.Left.end(),
                      [&](const TCutWrite::TLeft& L) { return L.Path == Path; });
}

// What became of a file a save left cut short while it wrote it in place, and of its copies.
std::string CutWriteText(const TCutWrite& C) {
  using TOutcome = TCutWrite::TOutcome;
  if (C.Outcome == TOutcome::NotTrusted) {
    std::vector<std::string> left{C.Target, C.Journal};
    for (const TCutWrite::TLeft& l : C.Left) left.push_back(l.Path);
    return "A journal beside " + Quoted(C.Target) + ", " + Quoted(C.Journal) +
           ", says that a save of it was cut off while it wrote the file in place, but another "
           "user could have written that journal (" +
           C.Reason + "), so nothing is put back or removed by it: " + QuotedList(left) +
           " are left as they stand.";
  }
  // Another user's save is named as theirs.
  const std::string by =
      C.Saver.empty() || C.Saver == UserName(::geteuid()) ? "" : " by " + C.Saver;
  // Said only where something it left stays: the save may have ended before it touched the file.
  if (C.Outcome == TOutcome::Whole)
    return "A save of " + Quoted(C.Target) + by +
           " was cut off (the program ended during it), and the file is whole." + LeftText(C);
  std::string text = "A save of " + Quoted(C.Target) + by +
                     " was cut off while it wrote the file in place (the program ended during "
                     "it). ";
  const std::string kept = KeptCopiesText(C);
  switch (C.Outcome) {
    case TOutcome::FromNew: {
      text +=
          "The file is put back whole as that save wrote it, from its new version " + Quoted(C.New);
      const bool oldGone = Removed(C, C.Old), newGone = Removed(C, C.New);
      if (oldGone && newGone)
        text += "; that copy and the copy of the file as it was before, " + Quoted(C.Old) +
                ", are removed";
      else if (newGone)
        text += "; that copy is removed";
      else if (oldGone)
        text += "; the copy of the file as it was before, " + Quoted(C.Old) + ", is removed";
      return text + "." + LeftText(C);
    }
    case TOutcome::FromOld:
      return text + "The file is put back whole as it was before that save, from its copy " +
             Quoted(C.Old) + (Removed(C, C.Old) ? ", which is removed" : "") +
             "; what that save wrote, " + Quoted(C.New) + ", was not whole" +
             (Removed(C, C.New) ? " and is removed." : ".") + LeftText(C);
    case TOutcome::ChangedSince:
      return text + "The file has been changed or replaced since, so it is left as it stands" +
             (kept.empty() ? "; no whole copy of it was left." : "; " + kept + ".") + LeftText(C);
    case TOutcome::NotPutBack:
      return text + "It could not be put back (" + C.Reason +
             "), and is neither read nor written over until it is" +
             (kept.empty() ? "." : "; " + kept + ".") + LeftText(C);
    case TOutcome::Whole:
    case TOutcome::Busy:
    case TOutcome::NotTrusted:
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
  // A file the start reaches twice (the workspace's folder lies in the root) is told of once.
  std::set<std::string> told;
  for (const TCutWrite& cut : found.PutBack) {
    std::string said = CutWriteText(cut);
    if (!told.insert(said).second) continue;
    if (!text.empty()) text += MessageLineBreak;
    text += said;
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
