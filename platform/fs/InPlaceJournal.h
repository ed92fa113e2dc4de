#pragma once
// A file written in place (InPlaceWrite.h) is emptied before its new bytes go in: a kill or a
// power cut between the two leaves it cut short, its bytes only in the copy kept of it as it was
// and in the save's complete new file beside it. So that nothing is lost then, the save first
// writes a journal beside the file (StaleSaves.h names it) that names the file, the copy and the
// new file, with the size and check sum of each copy, and holds the journal's lock until the
// write is done and the journal gone. The journal is on disk before the file is emptied: one that
// no save holds belongs to a save that ended during its write, and its check sums tell a whole
// copy from one cut short, as a database's journal tells what to roll back.
//
// The next start reads such a journal and puts the file back whole (PutBackCutWrite): from the
// save's new file where that is whole, else from the copy of the file as it was. No whole copy is
// removed before its bytes are in the file, unless a later save of the file has replaced them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A file's size and the check sum of its bytes.
struct TFileSum {
  uint64_t Size = 0;
  uint64_t Sum = 0;
  bool operator==(const TFileSum&) const = default;
};

// The whole of the open file Fd, read from its start; none when it cannot be read.
std::optional<TFileSum> SumOfFile(int Fd);

// What a journal says. The names are of files in the journal's folder.
struct TInPlaceJournal {
  std::string Target;  // the file written in place
  uint64_t Device = 0;
  uint64_t Inode = 0;  // the file's, so that another file of its name is never taken for it
  std::string Old;     // the whole copy of the file as it was
  TFileSum OldSum;
  std::string New;  // the save's complete new file
  TFileSum NewSum;
  // Journals of the same file left by earlier saves that ended midway: this one began after them,
  // so the file it finds whole is newer than theirs.
  std::vector<std::string> Supersedes;
};

std::string JournalText(const TInPlaceJournal& Journal);
// None when Text is not a whole journal (a save ended while it wrote it, before the file was
// touched), names a file outside its folder, or names copies as no save names them (the copy
// "<file>.old-...", the new file a save's temporary file, StaleSaves.h).
std::optional<TInPlaceJournal> ReadJournalText(std::string_view Text);

// Reads the journal Name of the open folder Dir; none when it is no whole journal.
std::optional<TInPlaceJournal> ReadJournalAt(int Dir, const std::string& Name);

// What the start made of a journal no save held.
struct TCutWrite {
  enum class TOutcome {
    Whole,         // the file was whole (its write had ended, or not begun): the copies went
    FromNew,       // the file was cut and is put back from the save's new file
    FromOld,       // the file was cut and is put back from the copy of it as it was
    ChangedSince,  // another file stands in its place or it was written since: it is left as
                   // it is and the whole copies are kept
    NotPutBack,    // it could not be written (Reason): everything stays for the next start
    Busy,          // a save writes it now: left for that save
  };
  TOutcome Outcome = TOutcome::Whole;
  bool HoldsNew = false;  // Whole: the file holds the save's new bytes
  // Paths: the file, and its copies as the journal names them.
  std::string Target, Old, New;
  // Where each whole copy stands now; empty when it went (or was not whole).
  std::string OldNow, NewNow;
  std::string Reason;  // NotPutBack: why
};

// Puts back whole the file of the journal Name of the open folder Dir (Folder is the folder's
// path, for the paths said), whose lock the caller holds and which it read as Journal. The journal
// goes unless the outcome is NotPutBack or Busy. A new file that is whole is never removed unread:
// where it cannot go into the file it is kept as "<file>.cut-<yyyymmdd-hhmmss>".
TCutWrite PutBackCutWrite(int Dir, const std::string& Folder, const std::string& Name,
                          const TInPlaceJournal& Journal);

// Removes the journal Name of Dir (whose lock the caller holds), of a save that ended midway and
// that a later save of its file superseded, with the new file it names; the copy of the file as
// it was stays.
void DropJournal(int Dir, const std::string& Name, const TInPlaceJournal& Journal);

}  // namespace vx
