// Files that must never be left half-written: setups and exports.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvelan {

// Writes `bytes` to `path` through a temporary file that replaces the old one only when it is
// complete (QSaveFile). Throws std::runtime_error naming the file and the system's reason when
// anything fails; the old file, if any, is then unchanged.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace orvelan
