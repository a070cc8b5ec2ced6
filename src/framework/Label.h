// The label: one line of plain text, left-aligned and vertically centred, with automatic width.
#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QTextLayout>

namespace orvelan {

// A QLabel for plain one-line captions and read-outs that lays its text out once per change
// and uses that one layout both for its size and for its paint (a plain QLabel shapes the
// text again for its size hint and for each paint). It looks exactly like a QLabel with the
// same text, font and palette.
//
// Anything but plain one-line text in the default alignment, without frame, margin, indent,
// buddy or word wrap, or a disabled label, is left to QLabel as it is.
class TLabel : public QLabel {
 public:
  explicit TLabel(const QString& text, QWidget* parent = nullptr);

  // Sets the caption and sizes the label to it (automatic width), as setText() followed by
  // adjustSize() does.
  void SetCaption(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool IsPlain() const;
  // Lays out text() in font() unless that layout is already at hand.
  void EnsureLayout() const;
  // sizeHint() of a plain label.
  QSize PlainSizeHint() const;

  mutable QTextLayout FLayout;
  mutable QString FLaidOutText;
  mutable QFont FLaidOutFont;
  mutable bool FLaidOut = false;
  mutable QSize FTextSize;  // the text's bounding size in whole pixels
};

}  // namespace orvelan
