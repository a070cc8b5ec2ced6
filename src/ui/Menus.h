// The main menu's captions and the About box.
#pragma once

#include <QString>
#include <QtGlobal>

#include <string_view>

namespace orvelan {

// Captions (translated where they are shown: WindowText); "&" marks the access key of each.
inline constexpr std::string_view kFileMenuCaption = QT_TRANSLATE_NOOP("TForm1", "ファイル(&F)");
inline constexpr std::string_view kOpenCaption = QT_TRANSLATE_NOOP("TForm1", "開く(&O)...");
inline constexpr std::string_view kRecentSetupsCaption = QT_TRANSLATE_NOOP("TForm1", "最近使った設定(&R)");
inline constexpr std::string_view kNoRecentSetupsCaption = QT_TRANSLATE_NOOP("TForm1", "(なし)");
inline constexpr std::string_view kClearRecentCaption = QT_TRANSLATE_NOOP("TForm1", "一覧を消去(&C)");
inline constexpr std::string_view kSaveCaption = QT_TRANSLATE_NOOP("TForm1", "上書き保存(&S)");
inline constexpr std::string_view kSaveAsCaption = QT_TRANSLATE_NOOP("TForm1", "名前を付けて保存(&A)...");
inline constexpr std::string_view kExitCaption = QT_TRANSLATE_NOOP("TForm1", "終了(&X)");
inline constexpr std::string_view kToolsMenuCaption = QT_TRANSLATE_NOOP("TForm1", "ツール(&T)");
inline constexpr std::string_view kBestAngleCaption = QT_TRANSLATE_NOOP("TForm1", "最適プリズム角度(&B)");
inline constexpr std::string_view kBestPositionCaption = QT_TRANSLATE_NOOP("TForm1", "最適プリズム位置(&L)");
inline constexpr std::string_view kPlannerCaption = QT_TRANSLATE_NOOP("TForm1", "プランナー(&P)...");
inline constexpr std::string_view kCheckCaptureCaption = QT_TRANSLATE_NOOP("TForm1", "キャプチャの確認(&C)...");
inline constexpr std::string_view kAtTelescopeCaption = QT_TRANSLATE_NOOP("TForm1", "望遠鏡パネル(&A)...");
inline constexpr std::string_view kNightVisionCaption = QT_TRANSLATE_NOOP("TForm1", "ナイトビジョン(&R)");
inline constexpr std::string_view kNightBrightnessCaption =
    QT_TRANSLATE_NOOP("TForm1", "ナイトビジョンの明るさ(&G)");
inline constexpr std::string_view kVersionMenuCaption = QT_TRANSLATE_NOOP("TForm1", "バージョン(&V)");
inline constexpr std::string_view kAboutCaption = QT_TRANSLATE_NOOP("TForm1", "情報(&I)");
// The language menu and its two items read the same in both languages, so that a reader of
// either finds them.
inline constexpr std::string_view kLanguageMenuCaption = "Language / 言語";
inline constexpr std::string_view kJapaneseCaption = "日本語";
inline constexpr std::string_view kEnglishCaption = "English";

// What choosing a recent setup that is gone says (%1: its path, quoted).
inline constexpr std::string_view kRecentSetupGoneText =
    QT_TRANSLATE_NOOP("TForm1", "設定ファイル「%1」が見つかりません。最近使った設定の一覧から外しました。");

// What the best position says of a wedge of 0°.
inline constexpr std::string_view kNoBestPositionText =
    QT_TRANSLATE_NOOP("TForm1", "プリズム角度が 0 のときは、位置を変えても色ずれは変わりません。");

// The About text: four lines joined by single line feeds, no line feed after the last.
QString AboutText();

// The About box: the plain message dialog (no icon, one OK button, centred on the screen,
// captioned with the application's title), modal; returns when the user closes it.
void ShowAboutBox();

}  // namespace orvelan
