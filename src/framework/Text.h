// UTF-8 texts of the program's tables (captions, names, messages) as Qt takes them, and what
// a message quotes of the user's own text.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace orvelan {

inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The most characters a message quotes of what the user gave: a path, a name or a value read
// from a file.
inline constexpr qsizetype kQuotedLimit = 80;

// `text` as a message quotes it: whole up to `limit` characters (code points); a longer one
// keeps its first limit / 2 - 1 and last limit / 2 characters around "…", so that both the
// start of a path and its file name stay readable.
inline QString Elided(const QString& text, qsizetype limit = kQuotedLimit) {
  // Where each character starts: a surrogate pair is one character, never cut.
  std::vector<qsizetype> starts;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!(i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())) starts.push_back(i);
  const auto count = static_cast<qsizetype>(starts.size());
  if (count <= limit) return text;
  const qsizetype tail = limit / 2;
  const qsizetype head = limit - tail - 1;
  return text.left(starts[head]) + QStringLiteral("…") + text.mid(starts[count - tail]);
}

}  // namespace orvelan
