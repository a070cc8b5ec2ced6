#include "files/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "framework/Text.h"

namespace orvelan {

namespace {

[[noreturn]] void CannotWrite(const QString& path, const QString& reason) {
  throw std::runtime_error(
      QCoreApplication::translate("AtomicFile", "「%1」に書き込めません: %2")
          .arg(Quoted(path), reason)
          .toStdString());
}

}  // namespace

QString NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  const char* kind = S_ISFIFO(mode)   ? QT_TRANSLATE_NOOP("AtomicFile", "FIFO (名前付きパイプ)")
                     : S_ISCHR(mode)  ? QT_TRANSLATE_NOOP("AtomicFile", "文字型デバイス")
                     : S_ISBLK(mode)  ? QT_TRANSLATE_NOOP("AtomicFile", "ブロック型デバイス")
                     : S_ISDIR(mode)  ? QT_TRANSLATE_NOOP("AtomicFile", "フォルダ")
                     : S_ISSOCK(mode) ? QT_TRANSLATE_NOOP("AtomicFile", "ソケット")
                                      : QT_TRANSLATE_NOOP("AtomicFile", "特殊なファイル");
  return QCoreApplication::translate("AtomicFile", "通常のファイルではありません。%1です。")
      .arg(QCoreApplication::translate("AtomicFile", kind));
}

std::unique_ptr<QFile> OpenRegularFile(const QByteArray& nativePath) {
  const auto fail = [](const QString& reason) { throw std::runtime_error(reason.toStdString()); };
  const int fd = open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(QString::fromLocal8Bit(std::strerror(errno)));
  struct stat opened {};
  const QString refusal = fstat(fd, &opened) != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                  : NotARegularFile(opened.st_mode);
  if (!refusal.isEmpty()) {
    close(fd);
    fail(refusal);
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    close(fd);
    fail(file->errorString());
  }
  return file;
}

QByteArray ReadRegularFile(const QString& path, qint64 maxBytes) {
  const std::unique_ptr<QFile> file = OpenRegularFile(QFile::encodeName(path));
  QByteArray bytes = file->read(maxBytes + 1);
  if (file->error() != QFileDevice::NoError)
    throw std::runtime_error(file->errorString().toStdString());
  return bytes;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  // What the name stands for now, links followed as QSaveFile follows them. A name that does
  // not exist is a new file; any other failure here the save itself reports below.
  struct stat existing {};
  if (stat(QFile::encodeName(path).constData(), &existing) == 0) {
    if (const QString refusal = NotARegularFile(existing.st_mode); !refusal.isEmpty())
      CannotWrite(path, refusal + QCoreApplication::translate("AtomicFile", "そのままにしてあります。"));
  }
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
    CannotWrite(path, reason);
  }
}

}  // namespace orvelan
