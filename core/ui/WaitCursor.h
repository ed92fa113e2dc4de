// The hourglass over the program while a long operation runs: the cursor before it comes back
// when the scope ends, also when the operation fails or throws.
#pragma once

namespace vx {

class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace vx
