#pragma once
// A file written in place (InPlaceWrite.h) is emptied before its new bytes go in: a kill or a
// power cut between the two leaves it cut short, its bytes only in the copy kept of it as it was
// and in the save's complete new file beside it. So that nothing is lost then, the save first
// writes a journal beside the file (StaleSaves.h names it) that names the file, the copy it is
// about to make and the new file with its size and check sum, and holds the file's lock and the
// journal's until the write is done and the journal gone. Once the copy is whole and on disk the
// journal says so, with the copy's size and check sum; only then is the file emptied. A journal
// that no save holds therefore belongs to a save that ended during its write (it says the copy
// was whole), or to one that never touched the file (it does not: its copy, whole or not, and
// its new file are leftovers). Its check sums tell a whole copy from one cut short, as a
// database's journal tells what to roll back.
//
// The next start, or the next program of any user who may write the file that reads it, puts the
// file back whole (PutBackCutWrite): from the save's new file where that is whole, else from the
// copy of the file as it was. No whole copy is removed before its bytes are in the file, unless
// a later save of the file has replaced them.
//
// A journal and its copies are the save's word only where no one else could have written them:
// the save makes them its user's, writable by that user alone, each with one name. In a folder
// that lets any member of a group rename what stands in it, another member could put files of
// the saver's there that he may write, or others of his own: a journal others could have written
// is acted on in nothing (it is named, and left with what it names), and a copy that is not the
// save's, or that others could have written, gives no byte to the file.
#include <sys/types.h>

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
  std::string Old;     // the copy of the file as it was
  std::string New;     // the save's complete new file
  TFileSum NewSum;
  // Journals of the same file left by earlier saves that ended midway: this one began after them,
  // so the file it finds whole is newer than theirs.
  std::vector<std::string> Supersedes;
  // The copy was whole and on disk, OldSum its size and check sum; until then the file was not
  // touched.
  bool CopyWhole = false;
  TFileSum OldSum;
};

// The journal's text: what it says before the copy is made, and, when CopyWhole, what it adds
// once the copy is whole (the text without it is the start of the text with it).
std::string JournalText(const TInPlaceJournal& Journal);
// None when Text does not begin with a whole journal (a save ended while it wrote it, before it
// made the copy or touched the file), names a file outside its folder, or names copies as no save
// names them (the copy "<file>.old-...", the new file a save's temporary file, StaleSaves.h).
// CopyWhole only when what follows says so whole and as written.
std::optional<TInPlaceJournal> ReadJournalText(std::string_view Text);

// Reads the journal Name of the open folder Dir; none when it is no whole journal.
std::optional<TInPlaceJournal> ReadJournalAt(int Dir, const std::string& Name);
// The same for the journal open as Fd.
std::optional<TInPlaceJournal> ReadJournalFrom(int Fd);

// How far a journal no save holds is the word of the save it tells of.
enum class TJournalTrust {
  Trusted,           // no one but its maker could have written it, and its maker may write the file
  MakerMayNotWrite,  // no one but its maker could have written it, but its maker may not write the
                     // file (or, where the file was replaced, is not the running user)
  OthersCouldWrite,  // another user could have written it
};

// What became of a journal no save held.
struct TCutWrite {
  enum class TOutcome {
    Whole,         // the file was whole (its write had ended, or not begun): the copies went
    FromNew,       // the file was cut and is put back from the save's new file
    FromOld,       // the file was cut and is put back from the copy of it as it was
    ChangedSince,  // another file stands in its place or it was written since: it is left as
                   // it is and the whole copies are kept
    NotPutBack,    // it could not be written (Reason): everything stays for a later start
    Busy,          // a save writes it now: left for that save
    NotTrusted,    // another user could have written the journal (Reason): nothing is written or
                   // removed by it, and it stays with the files it names (Left)
  };
  TOutcome Outcome = TOutcome::Whole;
  bool HoldsNew = false;  // Whole: the file holds the save's new bytes
  // Paths: the file, and its copies as the journal names them.
  std::string Target, Old, New;
  // Where each whole copy stands now; empty when it went (or was not whole).
  std::string OldNow, NewNow;
  std::string Reason;   // NotPutBack, NotTrusted: why
  std::string Saver;    // whose save it was: the user who made the journal
  std::string Journal;  // the journal's path
  // Files the journal names that stay beside the file as they stand, though no whole copy of the
  // save is kept in them: each with why (none for those of a journal not acted on).
  struct TLeft {
    std::string Path, Why;
  };
  std::vector<TLeft> Left;
};

// The whole copies of Cut that stay, and where: "the copy of it as it was before that save is
// kept as "<OldNow>", and what that save wrote as "<NewNow>"" (either part alone when the other
// is gone); empty when none stays.
std::string KeptCopiesText(const TCutWrite& Cut);

// Puts back whole the file of the journal Name of the open folder Dir (Folder is the folder's
// path, for the paths said), which the caller read as Journal and whose lock it holds. Saver
// made the journal (owns it); Trust says how far it is that save's word. Target is the file, open
// and locked by the caller (no save writes it meanwhile); an invalid descriptor when no file of
// the journal's stands under its name. A journal others could have written is acted on in
// nothing (NotTrusted). Of the others, the file is written only when it is cut, the journal's
// maker may write it and so may the running user, from a copy that is the save's and that no
// one else could have written; the journal goes unless the outcome is NotPutBack or Busy, or a
// copy of the save cannot be removed (it is named in Left, and the journal stays to name it
// again). A new file that is whole is never removed unread: where it cannot go into the file it
// is kept as "<file>.cut-<yyyymmdd-hhmmss>". A journal of a save that never touched its file
// goes with its copy and its new file (the outcome is Whole).
TCutWrite PutBackCutWrite(int Dir, const std::string& Folder, const std::string& Name,
                          const TInPlaceJournal& Journal, uid_t Saver, TJournalTrust Trust,
                          int Target);

// Whether the journal says that the open file Target is cut short (it would be put back); false
// when it is whole by the journal, or was written since.
bool JournalSaysCut(int Dir, const TInPlaceJournal& Journal, uid_t Saver, int Target);

// Removes the journal Name of Dir (whose lock the caller holds), of a save that ended midway and
// that a later save of its file superseded, with the copies it names: the file holds a later
// save's bytes. Saver made the journal.
void DropJournal(int Dir, const std::string& Name, const TInPlaceJournal& Journal, uid_t Saver);

}  // namespace vx
