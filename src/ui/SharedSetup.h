// The one setup the windows share. Each of its parts has one home: the main window's twelve
// settings are its controls (TForm1::ReadSettings, which the planner follows after every pass);
// the planner's inputs, the planet, the kept sites and the site in use, the mount and the
// tolerance, the night's start and its plan are the preferences (Preferences.h). A window that
// changes a part writes it to its home and then says so here; every other window that listens
// shows that part again from its home, at once.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace orvelan {

enum class TSetupPart {
  PlannerInputs,  // the pixel size, the two-prism corrector and the planner's mode
  Sky,  // the planet, the kept sites and the site in use, the mount, the tolerance, the night's
        // start and its plan
};

class TSharedSetup : public QObject {
 public:
  using QObject::QObject;
  using TListener = std::function<void(TSetupPart)>;

  // `window` hears of the changes the other windows make, for as long as it exists.
  void Listen(QObject* window, TListener listener);
  // `window` has changed `part` in its home: every other window listening hears of it, in the
  // order they began to listen.
  void Changed(const QObject* window, TSetupPart part) const;

 private:
  struct TListening {
    QPointer<QObject> Window;
    TListener Listener;
  };
  std::vector<TListening> FListening;
};

}  // namespace orvelan
