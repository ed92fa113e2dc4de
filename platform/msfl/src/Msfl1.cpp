// The file library's calls: one process-wide state (the library serves one caller at a time).
// Folders are served from their catalogs, which outlive the state, so a caller that initialises
// and shuts down around every open does not read the master files again. No exception leaves a
// call.
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/msfl/src/FolderCatalog.h"
#include "platform/msfl/src/MetaStockFolder.h"
#include "platform/msfl/include/msfl1.h"

namespace msfl = vx::msfl;

namespace {

// The shared pointer keeps the catalog, and the securities Find() points into, alive as long as
// the folder is open.
struct Folder {
  std::string path;
  std::shared_ptr<const msfl::Catalog> catalog;
};

// What the calls share between MSFL1_Initialize and MSFL1_Shutdown. Folders are only appended in
// between, so a directory number, and every handle built on it, keeps its meaning until the
// shutdown.
struct State {
  bool initialised = false;
  std::vector<Folder> folders;  // directory number = index + 1
  uint32_t walkDir = 0;         // the walk's folder (1-based) and its next security (0-based)
  std::size_t walkNext = 0;
  // Keyed by security handle. An entry stays until the same security is locked again or
  // MSFL1_Shutdown clears the map.
  std::map<uint32_t, std::unique_ptr<msfl::DataFile>> locked;
  uint32_t lastSecurity = 0;  // the security Locked() found last, while its file stays locked
  msfl::DataFile* lastLocked = nullptr;
};

State& S() {
  static State state;
  return state;
}

// Runs a call's body; an exception becomes `failure` (a memory shortage too).
template <class Body>
int32_t Guarded(int32_t failure, Body body) noexcept {
  // The calls have C linkage and their callers expect codes, so the failure has to be turned into
  // one here: an exception that left this noexcept function would end the program.
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// Folder number in the high 16 bits, 1-based security index in the low 16: the third security of
// folder 1 is 0x10003. Both halves start at 1, so 0 is no handle.
uint32_t MakeHandle(uint32_t dir, std::size_t index) {
  return (dir << 16) | static_cast<uint32_t>(index + 1);
}

// Takes a handle apart again and checks both halves against the open folders; null when either
// names nothing. The result points into the folder's catalog and must not be kept past
// MSFL1_Shutdown.
const msfl::Security* Find(uint32_t handle, const Folder** folder = nullptr) {
  const uint32_t dir = handle >> 16;
  const uint32_t index = handle & 0xFFFF;
  if (dir == 0 || dir > S().folders.size() || index == 0) return nullptr;
  const Folder& f = S().folders[dir - 1];
  if (index > f.catalog->securities.size()) return nullptr;
  if (folder) *folder = &f;
  return &f.catalog->securities[index - 1];
}

// Cuts a text that is too long and always ends it with a zero byte. The size must be at least 1,
// or size - 1 would wrap around.
void Copy(char* dst, std::size_t size, const std::string& src) {
  const std::size_t n = std::min(size - 1, src.size());
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// Fills Info with security `index` of folder `dir` (1-based).
int32_t Fill(uint32_t dir, std::size_t index, MSFLSecurityInfo* info) {
  const msfl::Catalog& c = *S().folders[dir - 1].catalog;
  const msfl::Security& sec = c.securities[index];
  // Clears the whole structure first, so the bytes behind a short name or symbol are zero too.
  std::memset(info, 0, sizeof *info);
  info->Handle = MakeHandle(dir, index);
  Copy(info->Name, sizeof info->Name, sec.name);
  Copy(info->Symbol, sizeof info->Symbol, sec.symbol);
  info->Periodicity = sec.periodicity;
  info->Interval = sec.interval;
  info->PriceDenominator = 0;
  info->Fields = sec.fields;
  info->FirstDate = sec.firstDate;
  info->LastDate = sec.lastDate;
  info->FileNumber = sec.fileNumber;
  // The information is complete in both cases; the message only tells that the catalog has no data
  // path for this security.
  return c.dataPaths[index].empty() ? MSFL_MSG_NO_DATA_FILE : MSFL_SUCCESS;
}

// Fills Info with the walk's next security and moves the walk on.
int32_t Deliver(MSFLSecurityInfo* info) {
  // Checked before the walk is touched, so a null Info does not skip a security.
  if (!info) return MSFL_ERR_NULL_ARGUMENT;
  State& s = S();
  if (s.walkDir == 0 || s.walkDir > s.folders.size()) return MSFL_ERR_BAD_DIR_NUMBER;
  if (s.walkNext >= s.folders[s.walkDir - 1].catalog->securities.size())
    return MSFL_ERR_END_OF_SECURITIES;
  // The walk moves on whatever Fill() returns, so a security without a data file does not stop it.
  return Fill(s.walkDir, s.walkNext++, info);
}

// The open file behind a handle, or null when the security is not locked. The remembered pointer
// belongs to the map: whoever replaces or removes an entry must reset lastLocked.
msfl::DataFile* Locked(uint32_t security) {
  State& s = S();
  // The data calls name the same security record after record: the last one found answers.
  if (s.lastLocked && s.lastSecurity == security) return s.lastLocked;
  auto it = s.locked.find(security);
  if (it == s.locked.end()) return nullptr;
  s.lastSecurity = security;
  s.lastLocked = it->second.get();
  return s.lastLocked;
}

}  // namespace

extern "C" {

MSFL1_API int32_t MSFL1_Initialize(const char* /*Application*/, const char* /*User*/,
                                   int32_t Version) {
  // A caller built for a newer interface passes; only a version below this library's is refused,
  // before the state is looked at.
  if (Version < MSFL_INTERFACE_VERSION) return MSFL_ERR_BAD_VERSION;
  if (S().initialised) return MSFL_ERR_ALREADY_INITIALIZED;
  S().initialised = true;
  return MSFL_SUCCESS;
}

MSFL1_API int32_t MSFL1_OpenDirectory(const char* Path, int32_t* DirNumber, int32_t /*Flags*/) {
  return Guarded(MSFL_ERR_BAD_DIRECTORY, [&]() -> int32_t {
    State& s = S();
    if (!s.initialised) return MSFL_ERR_NOT_INITIALIZED;
    if (!Path || !DirNumber) return MSFL_ERR_NULL_ARGUMENT;
    // Trailing slashes are dropped so that "/data/x/" and "/data/x" count as one folder; the root
    // "/" stays as it is.
    std::string path(Path);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // A folder that is open already is reported as an error, yet its number is delivered, so the
    // caller can go on with it.
    for (std::size_t i = 0; i < s.folders.size(); ++i)
      if (s.folders[i].path == path) {
        *DirNumber = static_cast<int32_t>(i + 1);
        return MSFL_ERR_DIRECTORY_ALREADY_OPEN;
      }
    auto catalog = msfl::CatalogOf(path);
    if (!catalog) return MSFL_ERR_BAD_DIRECTORY;
    // Folder number and security index must each fit in 16 bits of a handle.
    if (s.folders.size() >= 0xFFFF || catalog->securities.size() >= 0xFFFF)
      return MSFL_ERR_BAD_DIRECTORY;
    s.folders.push_back({path, std::move(catalog)});
    *DirNumber = static_cast<int32_t>(s.folders.size());
    return MSFL_SUCCESS;
  });
}

MSFL1_API int32_t MSFL1_GetFirstSecurityInfo(int32_t DirNumber, MSFLSecurityInfo* Info) {
  return Guarded(MSFL_ERR_BAD_DIR_NUMBER, [&]() -> int32_t {
    if (!S().initialised) return MSFL_ERR_NOT_INITIALIZED;
    if (DirNumber < 1 || std::size_t(DirNumber) > S().folders.size())
      return MSFL_ERR_BAD_DIR_NUMBER;
    // The walk is set before Deliver() looks at Info, so it starts anew even when Info is null.
    S().walkDir = static_cast<uint32_t>(DirNumber);
    S().walkNext = 0;
    return Deliver(Info);
  });
}

MSFL1_API int32_t MSFL1_GetNextSecurityInfo(uint32_t After, MSFLSecurityInfo* Info) {
  return Guarded(MSFL_ERR_BAD_SECURITY, [&]() -> int32_t {
    if (!S().initialised) return MSFL_ERR_NOT_INITIALIZED;
    // With 0 the walk goes on from where it stands; with a handle it is moved to just behind that
    // security, in that security's folder.
    if (After != 0) {
      if (!Find(After)) return MSFL_ERR_BAD_SECURITY;
      S().walkDir = After >> 16;
      // The handle's index is 1-based and walkNext 0-based: after 0x10003 the walk goes on at
      // index 3, the fourth security.
      S().walkNext = After & 0xFFFF;  // the index after the handle's security
    }
    return Deliver(Info);
  });
}

MSFL1_API int32_t MSFL1_FindSecurity(int32_t DirNumber, const char* Key, MSFLSecurityInfo* Info) {
  return Guarded(MSFL_ERR_BAD_SECURITY, [&]() -> int32_t {
    if (!S().initialised) return MSFL_ERR_NOT_INITIALIZED;
    if (!Key || !Info) return MSFL_ERR_NULL_ARGUMENT;
    if (DirNumber < 1 || std::size_t(DirNumber) > S().folders.size())
      return MSFL_ERR_BAD_DIR_NUMBER;
    // The catalog maps a key to a security's index. The lookup leaves the walk alone, so it may be
    // mixed with GetNextSecurityInfo.
    const auto& byKey = S().folders[DirNumber - 1].catalog->byKey;
    const auto it = byKey.find(Key);
    if (it == byKey.end()) return MSFL_ERR_BAD_SECURITY;
    return Fill(static_cast<uint32_t>(DirNumber), it->second, Info);
  });
}

MSFL1_API int32_t MSFL1_LockSecurity(uint32_t Security, int32_t /*LockType*/) {
  return Guarded(MSFL_ERR_DATA_FILE, [&]() -> int32_t {
    if (!S().initialised) return MSFL_ERR_NOT_INITIALIZED;
    const Folder* folder = nullptr;
    const msfl::Security* sec = Find(Security, &folder);
    if (!sec) return MSFL_ERR_BAD_SECURITY;
    auto data = std::make_unique<msfl::DataFile>();
    // dataPaths runs parallel to securities, so the distance from the first security is the index
    // of the path. When the open fails, an earlier lock of the same security stays in force, as
    // the map is changed last.
    if (!data->Open(folder->catalog->dataPaths[std::size_t(sec - folder->catalog->securities.data())],
                    *sec))
      return MSFL_ERR_DATA_FILE;
    S().lastLocked = nullptr;  // the file it named is replaced
    S().locked[Security] = std::move(data);
    return MSFL_SUCCESS;
  });
}

MSFL1_API int32_t MSFL1_GetDataRecordCount(uint32_t Security, uint32_t* Count) {
  return Guarded(MSFL_ERR_DATA_FILE, [&]() -> int32_t {
    if (!Count) return MSFL_ERR_NULL_ARGUMENT;
    // No test for initialisation is needed: without it no file is locked, and the answer is
    // MSFL_ERR_NOT_LOCKED.
    msfl::DataFile* data = Locked(Security);
    if (!data) return MSFL_ERR_NOT_LOCKED;
    *Count = data->RecordCount();
    return MSFL_SUCCESS;
  });
}

MSFL1_API int32_t MSFL1_SeekBeginData(uint32_t Security) {
  return Guarded(MSFL_ERR_DATA_FILE, [&]() -> int32_t {
    msfl::DataFile* data = Locked(Security);
    if (!data) return MSFL_ERR_NOT_LOCKED;
    return data->SeekBegin() ? MSFL_SUCCESS : MSFL_ERR_DATA_FILE;
  });
}

MSFL1_API int32_t MSFL1_ReadDataRec(uint32_t Security, MSFLDataRec* Record) {
  return Guarded(MSFL_ERR_DATA_FILE, [&]() -> int32_t {
    if (!Record) return MSFL_ERR_NULL_ARGUMENT;
    msfl::DataFile* data = Locked(Security);
    if (!data) return MSFL_ERR_NOT_LOCKED;
    float v[8];
    if (!data->Next(v)) return MSFL_ERR_END_OF_DATA;
    // A stored date of 1240105 becomes 20240105, a stored time of 93000 becomes 930000. At the end
    // of the data Record is left untouched.
    Record->Date = msfl::FullDate(v[0]);
    Record->Time = msfl::FullTime(v[1]);
    Record->Open = v[2];
    Record->High = v[3];
    Record->Low = v[4];
    Record->Close = v[5];
    Record->Volume = v[6];
    Record->OpenInterest = v[7];
    return MSFL_SUCCESS;
  });
}

MSFL1_API int32_t MSFL1_Shutdown(void) {
  return Guarded(MSFL_SUCCESS, [&]() -> int32_t {
    State& s = S();
    // Reset together with the map it points into. Folder numbers start again at 1 afterwards, so
    // old handles must not be used any more. Calling this without initialisation does no harm to
    // the result: it succeeds.
    s.lastLocked = nullptr;
    s.locked.clear();
    s.folders.clear();
    s.walkDir = 0;
    s.walkNext = 0;
    s.initialised = false;
    return MSFL_SUCCESS;
  });
}

}  // extern "C"
