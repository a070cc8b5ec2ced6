/*
 * Runs handlers so that no exception leaves them. The message goes to the presenter set through
 * SetPresenter or, when none is set, to a modal critical message box.
 */
#include "framework/HandlerGuard.h"

#include <QApplication>
#include <QMessageBox>

#include "framework/MessageText.h"

#include <exception>

namespace orvelan {

namespace {
// A function-local static, created on first use.
THandlerGuard::TPresenter& CurrentPresenter() {
  static THandlerGuard::TPresenter presenter;
  return presenter;
}

// Being noexcept, it swallows an exception thrown by the presenter or the box.
void Present(const QString& message) noexcept {
  try {
    if (const auto& presenter = CurrentPresenter())
      presenter(message);
    else
      THandlerGuard::ShowErrorBox(message);
  } catch (...) {
    // Nothing sensible is left to show a failure of the error box itself with.
  }
}
}  // namespace

void THandlerGuard::Run(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    Present(QString::fromUtf8(e.what()));
  } catch (...) {
    Present(QStringLiteral("Unknown exception"));
  }
}

void THandlerGuard::ShowErrorBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                  QMessageBox::Ok, QApplication::activeWindow());
  FitMessageText(box);
  box.exec();
}

// Returns the previous presenter so a caller can restore it; an empty presenter brings the box
// back.
THandlerGuard::TPresenter THandlerGuard::SetPresenter(TPresenter presenter) {
  return std::exchange(CurrentPresenter(), std::move(presenter));
}

}  // namespace orvelan
