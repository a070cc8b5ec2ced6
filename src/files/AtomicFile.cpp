#include "files/AtomicFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace orvelan {

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // Unbuffered, so that write() reports what reached the file: through the buffer, a write
  // cut short (a full disk, a size limit) is not noticed, and commit() would put the
  // truncated file in place of the old one.
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       file.write(bytes) == bytes.size();
  // commit() is the step that replaces the old file; after a failure it is not attempted.
  if (!written || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw std::runtime_error(
        QStringLiteral("「%1」に書き込めません: %2").arg(path, reason).toStdString());
  }
}

}  // namespace orvelan
