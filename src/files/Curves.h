// Filters and cameras by name: the presets built into the program (data/curves.json) and the
// user's own curves, CSV files in a folder of theirs.
//
// A filter is one transmission curve, or a set of three (red, green, blue); a camera is a mono
// sensor's response, used for every channel, or a colour sensor's three, one per channel.
// ChannelBands makes the three channels' bands of the model (TBand, TCurve) from them.
//
// The user's curves: <GenericDataLocation>/Orvelan/curves/filters/NAME.csv and
// .../curves/cameras/NAME.csv (~/.local/share/Orvelan/curves/... on Linux). NAME is the file
// name without ".csv"; it is the name given on the command line and shown in the planner,
// beside the presets'. A file holds one point per line, "wavelength,value" (a curve) or
// "wavelength,red,green,blue" (three), the wavelengths in nanometres, increasing, within
// kBandRange, the values not negative and on any scale (percent or fraction: only ratios
// count; at most kCurveValueRange's maximum). Lines that are empty or begin with '#' are
// skipped, and so is a first line of column names ("nm,transmission") that holds no number.
// A file of at most kCurveFileMaxBytes. Names are found in any case, so files whose names
// differ only in case are all left out, named in Problems.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "model/Bands.h"

namespace orvelan {

inline constexpr qint64 kCurveFileMaxBytes = qint64{1024} * 1024;

// What a name stands for.
enum class TCurveKind { Filter, Camera };

// A named filter, set of filters or camera.
struct TNamedCurves {
  QString Name;
  QString About;  // what it is and where it comes from (a preset's), or the file (the user's)
  QString Path;   // the user's file; empty for a preset
  std::vector<TCurve> Curves;  // one, or three: red, green, blue
};

// A user's file that could not be read: its name and why ("'…/mine.csv' line 4: …").
struct TCurveProblem {
  TCurveKind Kind = TCurveKind::Filter;
  QString Name;
  QString Message;
};

// The filters and cameras known: the presets first, then the user's, each in name order.
struct TCurveLibrary {
  std::vector<TNamedCurves> Filters;
  std::vector<TNamedCurves> Cameras;
  std::vector<TCurveProblem> Problems;  // the user's files that were left out
  QString Folder;                       // of the user's curves; empty for the presets alone

  // The entry of a name (any case), or null.
  const TNamedCurves* Find(TCurveKind kind, const QString& name) const;
  // The entry of a name (any case). Throws TCurveError: why the user's file of that name was
  // left out, or that the name is none of those known (listed, with the user's folder).
  const TNamedCurves& Get(TCurveKind kind, const QString& name) const;
  // Why a user's file of that name was left out, or null.
  const TCurveProblem* ProblemOf(TCurveKind kind, const QString& name) const;
  QStringList Names(TCurveKind kind) const;
};

// A curve file or the presets' file that cannot be read; the message names the file and, for a
// line that is wrong, the line.
class TCurveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The curves of a CSV text (see the top of this file), one or three; `file` names it in
// messages. Throws TCurveError.
std::vector<TCurve> ParseCurveCsv(const QByteArray& text, const QString& file);

// The presets of a document in the format of data/curves.json. Throws TCurveError.
TCurveLibrary ParsePresetCurves(const QByteArray& json);

// The presets built into the program.
const TCurveLibrary& PresetCurves();

// The folder of the user's curves (the parent of "filters" and "cameras"): kUserCurveFolder in
// the user's data folder (QStandardPaths::GenericDataLocation).
inline const QString kUserCurveFolder = QStringLiteral("Orvelan/curves");
QString UserCurveFolder();

// The presets and the user's curves under `folder` (UserCurveFolder()). A file that cannot be
// read, or whose name is a preset's, another file's but for case, or holds a comma, is left
// out and named in Problems; nothing else is lost.
TCurveLibrary LoadCurveLibrary(const QString& folder);

// One channel's band for the model: the filter's transmission (flat over kBandRange with no
// filter) and the camera's response (flat with no camera).
struct TChannelBand {
  TBand Band;
  TCurve Response;
};

// The red, green and blue channels' bands: `filters` either one entry (a set of three, or one
// filter in front of every channel) or three single filters, red, green, blue, or none; and a
// camera or none. Throws TCurveError when a set is one of three names, or when the three
// channels would see the same band (nothing to disperse: a single filter or none in front of
// a mono camera or none).
std::array<TChannelBand, 3> ChannelBands(const std::vector<const TNamedCurves*>& filters,
                                         const TNamedCurves* camera);

// The prepared bands of filters by name (one, or three separated by commas, as TSetupBands and
// orvelan-table's --filters take them) and a camera by name, from `library`; none when both are
// none. Throws TCurveError as Get and ChannelBands do, and when the bands transmit nothing
// together (BandProblem).
std::optional<std::array<TPreparedBand, 3>> NamedBands(const TCurveLibrary& library,
                                                       const std::optional<QString>& filters,
                                                       const std::optional<QString>& camera);

}  // namespace orvelan
