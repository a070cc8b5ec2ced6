// Setup files: the twelve settings of the window in a small JSON document, so that a user can
// keep one setup per telescope and camera and pass it on.
//
// The format (version 1), one object with exactly these members:
//
//   {
//     "format": "orvelan-setup",
//     "version": 1,
//     "Altitude": 45, "Elevation": 0, "PlanetSize": 30,
//     "WavelengthR": 660, "WavelengthG": 550, "WavelengthB": 440,
//     "FocalLength": 6000, "PrismAngle": 0, "PrismPosition": 50, "ImageShift": 0,
//     "Glass": "BK7",
//     "PrismType": "Single"
//   }
//
// The ten numbers are the spin positions in the units of the window's spin buttons
// (PrismAngle in tenths of a degree), each a whole number within the spin's range and on its
// step. "Glass" is "BK7" or "SF2", "PrismType" "Single" or "Hybrid". A file is at most
// kSetupMaxBytes long.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

#include "model/Settings.h"

namespace orvelan {

inline constexpr int kSetupFormatVersion = 1;
inline constexpr qint64 kSetupMaxBytes = qint64{64} * 1024;

// A setup that cannot be read or written; the message names the field (or the file) and what
// is allowed, in words for the user.
class TSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document of a snapshot, indented, ending with a line feed.
QByteArray SetupJson(const TSettings& settings);

// Checks every member of a document and returns the settings it holds. Throws TSetupError
// for an empty or oversized text, text that is not a JSON object, another format, a newer
// version, a missing or unknown member, a value that is not a whole number, out of range or
// off the step, or an unknown glass or prism type.
TSettings ParseSetup(const QByteArray& json);

// Reads and checks a setup file. Only a regular file is read: a FIFO, a device or a folder is
// refused at once, without waiting for a writer. Throws TSetupError naming the file when it
// cannot be read or does not pass ParseSetup.
TSettings LoadSetup(const QString& path);

// Writes a setup file atomically: the old file stays whole unless the new one is complete,
// and only a regular file or a new name is written (see WriteFileAtomically). Throws
// TSetupError naming the file and the reason on any failure.
void SaveSetup(const QString& path, const TSettings& settings);

}  // namespace orvelan
