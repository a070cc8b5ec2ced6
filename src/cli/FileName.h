// A file's name as the command-line programs' error lines write it.
#pragma once

#include <QString>

#include <limits>

#include "framework/Text.h"

namespace orvelan {

// Whole, with every control character escaped as Quoted does it (\n, \t, \x1B): a name that
// holds a line end keeps the message on its one line and sends the terminal nothing.
inline QString ShownFileName(const QString& name) {
  return Quoted(name, std::numeric_limits<qsizetype>::max());
}

}  // namespace orvelan
