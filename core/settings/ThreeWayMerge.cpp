/*
 * Builds the messages for a save that meets another program's change or deletion; howToKeep
 * follows as its own sentence.
 */
#include "core/settings/ThreeWayMerge.h"

namespace vx {

std::string ChangedElsewhereText(const std::string& what) {
  return what + " was changed by another program. Reload it and edit again.";
}

std::string DeletedElsewhereText(const std::string& what, const std::string& howToKeep) {
  return what + " was deleted by another program. " + howToKeep;
}

}  // namespace vx
