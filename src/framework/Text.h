// UTF-8 texts of the program's tables (captions, names, messages) as Qt takes them, and what
// a message quotes of the user's own text.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

#include "model/Settings.h"

namespace orvelan {

inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// `text` as a message quotes it: whole up to `limit` characters (code points); a longer one
// keeps its first limit / 2 - 1 and last limit / 2 characters around "…", so that both the
// start of a path and its file name stay readable. Then every control character is written
// as an escape (\n, \r, \t, else \xHH), so that a quoted value can neither break the
// message's line nor send a terminal an escape sequence.
inline QString Quoted(const QString& text, qsizetype limit = kQuotedChars) {
  // Where each character starts: a surrogate pair is one character, never cut.
  std::vector<qsizetype> starts;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!(i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())) starts.push_back(i);
  const auto count = static_cast<qsizetype>(starts.size());
  QString shown = text;
  if (count > limit) {
    const qsizetype tail = limit / 2;
    const qsizetype head = limit - tail - 1;
    shown = text.left(starts[head]) + QStringLiteral("…") + text.mid(starts[count - tail]);
  }
  QString escaped;
  escaped.reserve(shown.size());
  for (const QChar c : shown) {
    if (c.category() != QChar::Other_Control) {
      escaped += c;
    } else if (c == QLatin1Char('\n')) {
      escaped += QStringLiteral("\\n");
    } else if (c == QLatin1Char('\r')) {
      escaped += QStringLiteral("\\r");
    } else if (c == QLatin1Char('\t')) {
      escaped += QStringLiteral("\\t");
    } else {
      escaped += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
  }
  return escaped;
}

}  // namespace orvelan
