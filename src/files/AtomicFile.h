// Files that must never be left half-written (setups and exports), and files read only when
// they are regular files (setups, curves).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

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

// Opens the file named `nativePath` (the system's bytes, as QFile::encodeName gives them, so
// that a name that is not UTF-8 opens as given) for reading, when it is a regular file. The
// file is opened without blocking, so that a FIFO with no writer is refused at once rather
// than waited for, as is a device or a folder. Throws std::runtime_error with the reason alone
// (the caller names the file).
std::unique_ptr<QFile> OpenRegularFile(const QByteArray& nativePath);

// At most `maxBytes + 1` bytes of `path` (one over the limit tells a file too long). Only a
// regular file is read (OpenRegularFile). Throws std::runtime_error with the reason alone.
QByteArray ReadRegularFile(const QString& path, qint64 maxBytes);

}  // namespace orvelan
