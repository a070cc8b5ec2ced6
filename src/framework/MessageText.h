// Message boxes whose text wraps into even lines: Japanese has no spaces, so Qt breaks it
// anywhere and can leave a lone character (often 。) on the last line.
#pragma once

#include <QList>
#include <QString>

class QFont;
class QMessageBox;

namespace orvelan {

// The number of characters on each line `text` takes at `width` pixels in `font`, broken the
// way a word-wrapping label breaks it (each '\n' starts a line).
QList<int> MessageLineLengths(const QString& text, const QFont& font, int width);

// Call before the box is shown: once the box has sized itself, its label is narrowed to the
// least width that keeps the same number of lines (plus a little), so that the lines come
// out even. A text that does not wrap is left exactly as it is.
void FitMessageText(QMessageBox& box);

}  // namespace orvelan
