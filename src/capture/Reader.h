// Opening a capture and reading its frames one at a time: SER videos directly, FITS through
// cfitsio, PNG and TIFF through Qt's image readers. A video is never held whole: one frame's
// bytes at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Capture.h"

namespace orvelan::capture {

class TCaptureReader {
 public:
  virtual ~TCaptureReader() = default;
  TCaptureReader(const TCaptureReader&) = delete;
  TCaptureReader& operator=(const TCaptureReader&) = delete;

  const TCaptureInfo& Info() const { return Info_; }
  // The next whole frame, or empty after the last one. Throws TCaptureError when the file
  // cannot be read any further.
  virtual std::optional<TFrame> Next() = 0;

 protected:
  TCaptureReader() = default;
  TCaptureInfo Info_;
};

// The bytes of one frame of `info`: Width x Height samples, three times for three colours.
int64_t FrameBytes(const TCaptureInfo& info);

// Opens the capture at `path` (the name as the system's bytes, QFile::encodeName's, so that a
// name that is not UTF-8 opens as given), of whichever format its first bytes show. Throws
// TCaptureError when it is missing, unreadable or no capture of a known format.
std::unique_ptr<TCaptureReader> OpenCapture(const std::string& path);

// A SER video already in memory; `bytes` must outlive the reader and is not copied.
std::unique_ptr<TCaptureReader> OpenSerBytes(std::span<const std::byte> bytes);

}  // namespace orvelan::capture
