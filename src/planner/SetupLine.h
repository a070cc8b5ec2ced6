// The line at the top of the planner that says, in one line, the whole setup its numbers are
// for: the main window's optics (focal length, the three wavelengths, the wedge's glass), where
// (the elevation, or tonight the site in use), the camera's pixel size and the two-prism
// corrector, with links to where they are changed.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

#include "files/Sites.h"
#include "model/AltitudeTable.h"

namespace orvelan {

// The line's links: to the main window, whose controls hold the optics and the elevation, and
// to the sites dialog.
inline constexpr std::string_view kSetupLinkWindow = "window";
inline constexpr std::string_view kSetupLinkSites = "sites";

// The line (rich text, in the current language) for the request the numbers are computed for;
// tonight, with the site in use (none where none is kept) in place of the elevation. In pieces
// that are never broken, each with the separator after it: the line breaks only between them.
QStringList SetupLinePieces(const TTableRequest& request, bool tonight,
                            const std::optional<TSavedSite>& site);

// The label of the line: its pieces on as few lines as its width takes, broken between pieces
// (Japanese may otherwise break between any two characters: "ピク|セル"), and two lines high
// whatever it holds, so that a longer setup does not move what lies below.
class TSetupLineLabel : public QLabel {
 public:
  explicit TSetupLineLabel(QWidget* parent);
  void SetPieces(const QStringList& pieces);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;  // a new font: the height of two lines again

 private:
  void LayPieces();
  QStringList FPieces;
};

}  // namespace orvelan
