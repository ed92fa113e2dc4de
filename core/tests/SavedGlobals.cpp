#include "core/tests/SavedGlobals.h"

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/dates/MktHours.h"

namespace vx {

TSavedGlobals::TSavedGlobals() : prompt_(SetMessagePrompt(nullptr)), root_(GetRootFolder()) {
  // Taking the prompt out is the way to read it: it goes straight back.
  SetMessagePrompt(prompt_);
}

TSavedGlobals::~TSavedGlobals() {
  SetMessagePrompt(prompt_);
  SetRootFolder(root_);
  vx::SetMarketHoursFile("");
}

}  // namespace vx
