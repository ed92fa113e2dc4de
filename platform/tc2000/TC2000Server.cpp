// The chart server stand-in: an automation object "TC2000Dev.cTC2000" that serves chart lists,
// symbols, company names and daily prices from a folder of text files (README.md).
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/automation/include/vxautomation.h"

namespace {

const char* const kProgId = "TC2000Dev.cTC2000";
// Indexed by Method: GetIDOfName hands out a position in this table as the dispatch id and Call
// switches on the same number. A new name therefore goes at the same place in both lists, before
// mCount.
const char* const kMethods[] = {"TCEnabled",
                                "GetVersion",
                                "GetRevision",
                                "GetAllChartLists",
                                "GetSymbolsForChartList",
                                "CompanyName",
                                "WordenNumFromSymbol",
                                "GetPrices"};
enum Method {
  mTCEnabled,
  mGetVersion,
  mGetRevision,
  mGetAllChartLists,
  mGetSymbolsForChartList,
  mCompanyName,
  mWordenNumFromSymbol,
  mGetPrices,
  mCount
};

// A file that cannot be opened gives no lines, just like an empty one. Blank lines are kept, so
// callers skip them where they matter.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Cuts at the first parts - 1 commas only, so the last piece keeps any further ones: "7,ABC,Foo,
// Inc" with parts 3 gives "7", "ABC" and "Foo, Inc". The result has at least one piece, even for
// an empty line, so f[0] can be read without a check.
std::vector<std::string> SplitComma(const std::string& line, std::size_t parts) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (out.size() + 1 < parts) {
    const auto comma = line.find(',', start);
    if (comma == std::string::npos) break;
    out.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  out.push_back(line.substr(start));
  return out;
}

std::string Upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The data folder: VX_TC2000_DIR, else "TC2000" in the folder above this library's folder.
std::string DataFolder() {
  if (const char* env = std::getenv("VX_TC2000_DIR"); env && *env) return env;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&DataFolder), &info) && info.dli_fname) {
    std::string lib = info.dli_fname;
    // With the library at "/app/bin/x.so" the result is "/app/bin/../TC2000"; a path without a
    // slash counts as lying in the current folder.
    const auto slash = lib.rfind('/');
    std::string bin = slash == std::string::npos ? "." : lib.substr(0, slash);
    return bin + "/../TC2000";
  }
  return "TC2000";
}

struct Security {
  int32_t number;
  std::string symbol;
  std::string company;
};

// The object behind the VxDispatch pointer the caller holds; the dispatch functions cast back to
// it. The securities are read once by Load, while chart lists, symbols and prices are read from
// the folder on each call, so edits to those files show at once.
struct Server : VxDispatch {
  std::string folder;
  std::vector<Security> securities;

  // Read on every call, so a method can be taken away from a running server.
  bool Lacks(const std::string& name) const {
    for (const auto& line : ReadLines(folder + "/lacks.txt"))
      if (line == name) return true;
    return false;
  }

  void Load() {
    folder = DataFolder();
    for (const auto& line : ReadLines(folder + "/securities.txt")) {
      const auto f = SplitComma(line, 3);
      // A row needs a number and a symbol; the company may be left out and is then empty.
      if (f.size() < 2 || f[0].empty()) continue;
      securities.push_back({std::atoi(f[0].c_str()), f[1], f.size() > 2 ? f[2] : ""});
    }
  }

  // Ignores case, and the first match wins when a symbol is repeated. The pointer leads into
  // securities, so it holds only while that vector is left unchanged.
  const Security* BySymbol(const std::string& symbol) const {
    for (const auto& s : securities)
      if (Upper(s.symbol) == Upper(symbol)) return &s;
    return nullptr;
  }
  const Security* ByNumber(int32_t number) const {
    for (const auto& s : securities)
      if (s.number == number) return &s;
    return nullptr;
  }

  static bool SetStrings(VxVariant* var, const std::vector<std::string>& items) {
    if (!VxSetArray(var, vxString, int32_t(items.size()))) return false;
    char** out = static_cast<char**>(var->v.a);
    for (std::size_t k = 0; k < items.size(); ++k) {
      // Each string is a malloc'ed copy of its own, with room for the closing zero that the copy
      // below includes.
      out[k] = static_cast<char*>(std::malloc(items[k].size() + 1));
      if (!out[k]) return false;
      std::copy(items[k].c_str(), items[k].c_str() + items[k].size() + 1, out[k]);
    }
    return true;
  }
  // T must be the element type that type stands for (int32_t with vxInt32, float with vxSingle),
  // because the items are written straight into the array's memory.
  template <class T>
  static bool SetNumbers(VxVariant* var, int32_t type, const std::vector<T>& items) {
    if (!VxSetArray(var, type, int32_t(items.size()))) return false;
    std::copy(items.begin(), items.end(), static_cast<T*>(var->v.a));
    return true;
  }

  int32_t ChartLists(VxVariant* args, int32_t argc) {
    if (argc != 2) return vxBadArguments;
    std::vector<std::string> names;
    std::vector<int32_t> types;
    for (const auto& line : ReadLines(folder + "/chartlists.txt")) {
      if (line.empty()) continue;
      const auto f = SplitComma(line, 2);
      types.push_back(std::atoi(f[0].c_str()));
      names.push_back(f.size() > 1 ? f[1] : "");
    }
    // Both arrays have one entry per non-blank line, so entry k of the names and entry k of the
    // types belong together.
    return SetStrings(&args[1], names) && SetNumbers(&args[0], vxInt32, types) ? vxOk : vxFailed;
  }

  int32_t Symbols(VxVariant* args, int32_t argc) {
    if (argc != 3 || args[2].type != vxInt32) return vxBadArguments;
    const int32_t list = args[2].v.i;
    int32_t lists = 0;
    for (const auto& line : ReadLines(folder + "/chartlists.txt"))
      if (!line.empty()) ++lists;
    // A list is chosen by its 1-based position among the non-blank lines, not by the number
    // written on its line. With three such lines, 1 to 3 are accepted and 2 reads "list2.txt".
    if (list < 1 || list > lists) return vxNotFound;
    std::vector<std::string> symbols;
    std::vector<int32_t> numbers;
    for (const auto& line : ReadLines(folder + "/list" + std::to_string(list) + ".txt")) {
      if (line.empty()) continue;
      const Security* s = BySymbol(line);
      symbols.push_back(line);
      // A symbol missing from the securities is still listed, with number 0, which keeps the two
      // arrays the same length.
      numbers.push_back(s ? s->number : 0);
    }
    return SetStrings(&args[1], symbols) && SetNumbers(&args[0], vxInt32, numbers) ? vxOk
                                                                                   : vxFailed;
  }

  // The security number comes in at the highest index and the six columns go out through args[6]
  // down to args[1]; args[0] is left untouched.
  int32_t Prices(VxVariant* args, int32_t argc) {
    if (argc != 8 || args[7].type != vxInt32) return vxBadArguments;
    const Security* s = ByNumber(args[7].v.i);
    if (!s) return vxNotFound;
    struct Bar {
      int32_t date;
      float o, h, l, c;
      int32_t v;
    };
    std::vector<Bar> bars;
    for (const auto& line : ReadLines(folder + "/" + s->symbol + ".txt")) {
      const auto f = SplitComma(line, 6);
      if (f.size() < 6) continue;
      bars.push_back({std::atoi(f[0].c_str()), std::strtof(f[1].c_str(), nullptr),
                      std::strtof(f[2].c_str(), nullptr), std::strtof(f[3].c_str(), nullptr),
                      std::strtof(f[4].c_str(), nullptr), std::atoi(f[5].c_str())});
    }
    // Newest first; YYMMDD dates of 2000 on count as later than those of the 1900s.
    auto key = [](int32_t d) { return d < 1000000 ? (d < 500000 ? 20000000 : 19000000) + d : d; };
    // The key turns 991231 into 19991231 and 103 (read from "000103") into 20000103, so the latter
    // sorts first. Bars with equal dates keep their file order.
    std::stable_sort(bars.begin(), bars.end(),
                     [&](const Bar& a, const Bar& b) { return key(a.date) > key(b.date); });
    std::vector<float> o, h, l, c;
    std::vector<int32_t> v, d;
    for (const auto& b : bars) {
      o.push_back(b.o);
      h.push_back(b.h);
      l.push_back(b.l);
      c.push_back(b.c);
      v.push_back(b.v);
      // The date goes out as the file had it; the widened key serves only the sort.
      d.push_back(b.date);
    }
    const bool ok = SetNumbers(&args[6], vxSingle, o) && SetNumbers(&args[5], vxSingle, h) &&
                    SetNumbers(&args[4], vxSingle, l) && SetNumbers(&args[3], vxSingle, c) &&
                    SetNumbers(&args[2], vxInt32, v) && SetNumbers(&args[1], vxInt32, d);
    return ok ? vxOk : vxFailed;
  }

  // Single values go back through result, while the list and price methods fill the caller's args.
  // Argument types are checked before the matching member of v is read.
  int32_t Call(int32_t id, VxVariant* args, int32_t argc, VxVariant* result) {
    switch (id) {
      case mTCEnabled:
        VxSetInt32(result, 1);
        return vxOk;
      case mGetVersion:
        return VxSetString(result, "4.0") ? vxOk : vxFailed;
      case mGetRevision:
        VxSetInt32(result, 1);
        return vxOk;
      case mGetAllChartLists:
        return ChartLists(args, argc);
      case mGetSymbolsForChartList:
        return Symbols(args, argc);
      case mCompanyName: {
        if (argc != 1 || args[0].type != vxInt32) return vxBadArguments;
        const Security* s = ByNumber(args[0].v.i);
        if (!s) return vxNotFound;
        return VxSetString(result, s->company.c_str()) ? vxOk : vxFailed;
      }
      case mWordenNumFromSymbol: {
        if (argc != 1 || args[0].type != vxString || !args[0].v.s) return vxBadArguments;
        const Security* s = BySymbol(args[0].v.s);
        if (!s) return vxNotFound;
        VxSetInt32(result, s->number);
        return vxOk;
      }
      case mGetPrices:
        return Prices(args, argc);
      default:
        return vxUnknownName;
    }
  }
};

// Names match exactly, case included. A method named in lacks.txt is reported as unknown, as if
// the server never had it.
int32_t GetIDOfName(VxDispatch* self, const char* name, int32_t* dispId) {
  const auto* server = static_cast<Server*>(self);
  if (!name || !dispId) return vxBadArguments;
  for (int32_t k = 0; k < mCount; ++k)
    if (std::string(name) == kMethods[k] && !server->Lacks(name)) {
      *dispId = k;
      return vxOk;
    }
  return vxUnknownName;
}

int32_t Invoke(VxDispatch* self, int32_t dispId, VxVariant* args, int32_t argCount,
               VxVariant* result) {
  // Callers reach this through a plain function table, so an exception such as a failed allocation
  // ends here as vxFailed.
  try {
    if (!result || (argCount > 0 && !args)) return vxBadArguments;
    auto* server = static_cast<Server*>(self);
    // Lacks is asked again because the id may have been fetched before the method was taken away.
    if (dispId < 0 || dispId >= mCount || server->Lacks(kMethods[dispId])) return vxUnknownName;
    return server->Call(dispId, args, argCount, result);
  } catch (...) {
    return vxFailed;
  }
}

// No reference count is kept: a single call destroys the object.
void Release(VxDispatch* self) { delete static_cast<Server*>(self); }

const VxDispatchVtbl kVtbl = {GetIDOfName, Invoke, Release};

}  // namespace

// Exported unmangled so that a host can look it up by name. The output pointer is cleared before
// the name is checked, so a caller sees null on failure, and it is set only after the function
// table and data are in place.
extern "C" __attribute__((visibility("default"))) int32_t VxAutomationCreate(const char* progId,
                                                                             VxDispatch** object) {
  if (!object) return vxBadArguments;
  *object = nullptr;
  if (!progId || std::string(progId) != kProgId) return vxNotFound;
  try {
    auto* server = new Server;
    server->vtbl = &kVtbl;
    server->Load();
    *object = server;
    return vxOk;
  } catch (...) {
    return vxFailed;
  }
}
