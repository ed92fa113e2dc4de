#pragma once
// Temporary files that a save killed half-way (kill -9, a power cut) left beside its target.
// Every save writes to "." + the target's name + ".vxsave-" + six letters or digits in the
// target's folder, and a lock says that a save still writes it: the exclusive lock on the file
// that its save takes as it makes it and holds until the file is renamed or removed, or, for the
// files of a batch, a shared lock on their folder, held from before the batch makes any there
// until it is done. A file of that pattern whose lock and whose folder's lock a sweep can both
// take belongs to no running save, however new it is: no clock decides, so the first sweep after
// the save's end clears it.
//
// A sweep that takes a file first (between its making and its save's lock) removes it; the save
// sees its file gone once it holds the lock, and makes another.
//
// A leftover holds the only copy of what it holds when no file stands where its save was to put
// it (the first save of a file was cut off): the saves' own sweeps leave such a one, and the
// program's start keeps it under a name of its own, to be named to the user
// (SweepSaveLeftovers). Every other leftover is removed.
//
// A save that writes its file in place keeps a journal beside it meanwhile ("." + the file's
// name + ".vxjournal-" + six letters or digits, InPlaceJournal.h), locked as its temporary file
// is, and holds the file's own lock while it writes; a program that reads the file holds that
// lock shared meanwhile (WholeRead.h). A journal no save holds tells of a write in place that
// ended midway: every sweep leaves the temporary file it names, which may be the only whole copy
// of the file, and the program's start puts the file back whole from its copies
// (SweepSaveLeftovers), whichever user's save it was, where the user running may write the file
// and the journal's maker could, and no one but its maker could have written the journal. A
// journal cut short (its save ended before it touched the file) goes, and so do the copies of a
// save that ended before it touched its file, at the start of any user who may remove them; a
// journal another user could have written is named and left with what it names.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/InPlaceJournal.h"

namespace vx {

// What follows the target's name in its temporary file's name, before the six random characters.
inline constexpr std::string_view kSaveTempMark = ".vxsave-";

// The mkstemp template of a save's temporary file beside Path (its name shortened to fit).
std::string SaveTemporaryTemplate(const std::string& Path);

// Makes a save's temporary file from Template (a mkstemp template, which then holds the file's
// path): new (mode 0600), opened for writing and locked. An invalid descriptor (errno set) on
// failure.
FileDescriptor CreateSaveTemporary(std::string& Template);

// The same for the file Name of the open folder Dir; the temporary file's name goes to TempName.
FileDescriptor CreateSaveTemporaryAt(int Dir, const std::string& Name, std::string& TempName);

// The shared lock of a batch of saves on Folder, held while the descriptor is open; an invalid
// descriptor when it cannot be taken.
FileDescriptor LockFolderForSaves(const std::string& Folder);

// "." + some name + kSaveTempMark + six letters or digits.
bool IsSaveTemporaryName(std::string_view Name);

// What follows the file's name in the name of the journal of its write in place.
inline constexpr std::string_view kSaveJournalMark = ".vxjournal-";

// "." + some name + kSaveJournalMark + six letters or digits.
bool IsSaveJournalName(std::string_view Name);

// Makes the journal of a write in place of the file Name of the open folder Dir: new (mode
// 0600), empty, opened for writing and locked; its name goes to JournalName. An invalid
// descriptor (errno set) on failure.
FileDescriptor CreateSaveJournalAt(int Dir, const std::string& Name, std::string& JournalName);

// The names of the journals in the open folder Dir that may be of the file Name (a journal says
// which file it is of).
std::vector<std::string> JournalNamesOf(int Dir, const std::string& Name);

// The journals of writes in place of the file Name of Dir that ended midway after the file was
// touched (whole, held by no save, made by a user who may write it, of the file open as Target,
// whose lock the caller holds), by name. Those of saves that ended before they touched the file
// go, with what they left.
std::vector<std::string> DeadJournalsOf(int Dir, const std::string& Name, int Target);

// Removes those journals, which a save of their file that went through has superseded, with the
// copies they name.
void DropDeadJournals(int Dir, const std::vector<std::string>& Names);

// Puts back whole the file Name of the open folder Dir (named Folder) where writes in place of
// it were cut off, of whichever user who may write it, and removes what saves of it that never
// touched it left; it takes the file's lock for that, waiting while a program reads it as the
// thread waits for every lock (FileLock.h: a wait given up or put off throws, nothing done). What
// became of each journal; one Busy outcome alone when a save writes the file now.
std::vector<TCutWrite> SettleCutWritesOf(int Dir, const std::string& Folder,
                                         const std::string& Name);

// Whether a journal no save holds in the open folder Dir says that the file open as Target (whose
// lock the caller holds, shared or not), by whichever of its names, is cut short: the cut it
// tells of (NotPutBack, naming the file by the name its save wrote it by, the copies and whose
// save it was; NotTrusted where another user could have written the journal), else none.
std::optional<TCutWrite> CutWriteOf(int Dir, const std::string& Folder, int Target);

// Moves the file Name of Dir, a leftover of a save of the file Target of Dir that held the only
// whole copy of what it wrote, to "<Target>.cut-<yyyymmdd-hhmmss>" (When, in local time; "-2",
// "-3", ... after it while that name is taken), never over another file. The name it has then.
std::string KeepLeftoverAsCut(int Dir, const std::string& Name, const std::string& Target,
                              std::time_t When);

// Removes the leftovers of earlier saves of Target from Target's folder; how many.
int RemoveStaleSaveTemporaries(const std::string& Target);
// Removes the leftovers of any save in Folder (not in its folders); how many.
int RemoveStaleSaveTemporariesIn(const std::string& Folder);
// Removes the leftovers in Root and its folders (hidden folders and links to folders are not
// entered); how many.
int RemoveStaleSaveTemporariesUnder(const std::string& Root);

// The depth of folders below a root that a sweep enters at most (a loop of bind mounts ends
// there).
inline constexpr int kSaveSweepDepth = 16;

// A folder a start-up sweep looks in, and how far below it.
struct TSweptFolder {
  std::string Path;
  int Depth = 0;             // levels of folders below it entered (hidden ones never)
  bool FollowLinks = false;  // links to folders entered too
};

// A leftover that held the only copy of what it holds.
struct TKeptLeftover {
  std::string Target;  // the file its save was to write
  std::string KeptAs;  // where it is now: "<Target>.cut-<yyyymmdd-hhmmss>", the time it was last
                       // written (local time), or its own name when it cannot be moved there
};

struct TSaveLeftovers {
  int Removed = 0;
  std::vector<TKeptLeftover> Kept;
  // Files whose write in place a save left cut short, put back whole or not (every outcome but
  // a file found whole or being written now).
  std::vector<TCutWrite> PutBack;
};

// The sweep of the program's start over Folders (each folder once, however often it is reached):
// files cut by a write in place put back whole, leftovers removed, and those that held the only
// copy of what they hold kept.
TSaveLeftovers SweepSaveLeftovers(const std::vector<TSweptFolder>& Folders);

}  // namespace vx
