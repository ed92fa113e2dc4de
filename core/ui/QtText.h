// The text conversions between the models' std::string and the widgets' QString (UTF-8 both ways).
#pragma once

#include <QString>
#include <string>

namespace vx {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace vx
