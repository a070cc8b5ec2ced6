#include "ui/AtomicFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace orvelan {

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  // commit() is the step that replaces the old file; after a failure it is not attempted.
  if (!written || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw std::runtime_error(
        QStringLiteral("「%1」に書き込めません: %2").arg(path, reason).toStdString());
  }
}

}  // namespace orvelan
