// Files that must never be left half-written: setups and exports.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace orvelan {

// Writes `bytes` to `path` through a temporary file that replaces the old one only when it is
// complete (QSaveFile). Only a regular file (a link is followed to it) or a new name is
// written: a FIFO, a device, a folder or a socket of that name is refused before anything is
// touched, since the temporary file would replace it by a regular file (and writing into it
// instead could wait forever for a reader). Throws std::runtime_error naming the file and the
// reason when anything fails; the old file, if any, is then unchanged.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// For a file of type `mode` (st_mode) other than a regular file, why it is refused, in words
// for a message ("通常のファイルではありません。フォルダです。"); empty for a regular file.
QString NotARegularFile(mode_t mode);

}  // namespace orvelan
