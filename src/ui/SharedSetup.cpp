#include "ui/SharedSetup.h"

#include <utility>

namespace orvelan {

void TSharedSetup::Listen(QObject* window, TListener listener) {
  std::erase_if(FListening, [](const TListening& l) { return l.Window.isNull(); });
  FListening.push_back({window, std::move(listener)});
}

void TSharedSetup::Changed(const QObject* window, TSetupPart part) const {
  // A copy: a listener may open a window that begins to listen.
  const std::vector<TListening> listening = FListening;
  for (const TListening& l : listening)
    if (!l.Window.isNull() && l.Window.data() != window) l.Listener(part);
}

}  // namespace orvelan
