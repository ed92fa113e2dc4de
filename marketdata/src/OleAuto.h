// A small late-bound automation client: creates a server object by its ProgID through the
// automation registry and calls its methods by dispatch identifier.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/include/vxautomation.h"

namespace vx::mkt {

// The server library registered for a ProgID, or an empty text when there is none. The registry
// is the file named by VX_AUTOMATION_REGISTRY, else "automation.reg" beside this library.
std::string ResolveProgID(const std::string& progId);

class TOleAuto {
 public:
  static constexpr int kMaxArgs = 8;

  TOleAuto() = default;
  TOleAuto(const TOleAuto&) = delete;
  TOleAuto& operator=(const TOleAuto&) = delete;
  virtual ~TOleAuto();

  // Resolves the ProgID, loads its server and creates the object; false when any step fails.
  bool CreateObject(const std::string& progId);
  bool GetIDOfName(const char* name, int32_t& dispId);
  // Calls the method with Args[0..argCount-1] (the last argument first) into Result.
  bool Invoke(int32_t dispId, int32_t argCount);
  // Empties the arguments and the result before the next call.
  void ClearArgs();

  VxVariant Args[kMaxArgs] = {};
  int32_t ArgCount = 0;
  VxVariant Result = {};
  int32_t LastResult = 0;

 private:
  void* library_ = nullptr;
  VxDispatch* dispatch_ = nullptr;
};

}  // namespace mkt
