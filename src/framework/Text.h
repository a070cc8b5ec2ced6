// UTF-8 texts of the program's tables (captions, names, messages) as Qt takes them.
#pragma once

#include <QString>

#include <string_view>

namespace orvelan {

inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace orvelan
