/*
 * Defines the shared caption texts for loading primary and reference swing files.
 */
#include "charts/window/ui/SwingWindows.h"

namespace vx {

const char* const kLoadPrimarySwingFileCaption = "Load Primary Swing File";
const char* const kLoadReferenceSwingFileCaption = "Load Reference Swing File";

}  // namespace vx
