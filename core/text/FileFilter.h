#pragma once
// File-dialog filters are given in the form "GIF Files|*.gif|All files|*.*" (description and
// patterns, patterns separated by ';'); the dialogs want "GIF Files (*.gif);;All files (*)".
#include <string>

namespace vx {

std::string ConvertFileFilter(const std::string& Filter);

}  // namespace vx
