// Reading what a preferences file holds without trusting it: a file edited by
// hand, or by another program, may claim a list longer than it holds, or hold
// words where numbers go. What cannot be used is dropped with a note on
// standard error, never read as 0.
#pragma once

#include <QList>
#include <QSettings>
#include <QString>

#include <optional>

#include "model/Settings.h"

namespace orvelan {

// Writes "orvelan: preferences: <what>" and a line end on standard error.
void NotePreference(const QString& what);

// The number stored under `key`: none when there is none; none, with a note,
// when it does not read as a number in C notation (abc, 35,5) or lies outside
// [minimum, maximum].
std::optional<double> StoredNumber(const QSettings& store, const QString& key, double minimum,
                                   double maximum);
inline std::optional<double> StoredNumber(const QSettings& store, const QString& key,
                                          const TRealSetting& setting) {
  return StoredNumber(store, key, setting.Minimum, setting.Maximum);
}

// The indexes (from 0, in order) of the entries a list written with
// beginWriteArray holds, to be read between beginReadArray and endArray: only
// those the file has, however many its size claims (a note says when it claims
// more).
QList<int> StoredListEntries(QSettings& store, int claimedSize);

}  // namespace orvelan
