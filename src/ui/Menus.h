// The main menu's captions and the About box.
#pragma once

#include <QString>

#include <string_view>

namespace orvelan {

// Captions; "&" marks the access key of each.
inline constexpr std::string_view kFileMenuCaption = "ファイル(&F)";
inline constexpr std::string_view kOpenCaption = "開く(&O)...";
inline constexpr std::string_view kSaveAsCaption = "名前を付けて保存(&A)...";
inline constexpr std::string_view kExitCaption = "終了(&X)";
inline constexpr std::string_view kToolsMenuCaption = "ツール(&T)";
inline constexpr std::string_view kBestAngleCaption = "最適プリズム角度(&B)";
inline constexpr std::string_view kBestPositionCaption = "最適プリズム位置(&L)";
inline constexpr std::string_view kPlannerCaption = "プランナー(&P)...";
inline constexpr std::string_view kVersionMenuCaption = "バージョン(&V)";
inline constexpr std::string_view kAboutCaption = "情報(&I)";

// What the best position says of a wedge of 0°.
inline constexpr std::string_view kNoBestPositionText =
    "プリズム角度が 0 のときは、位置を変えても色ずれは変わりません。";

// The About text: four lines joined by single line feeds, no line feed after the last.
QString AboutText();

// The About box: the plain message dialog (no icon, one OK button, centred on the screen,
// captioned with the application's title), modal; returns when the user closes it.
void ShowAboutBox();

}  // namespace orvelan
