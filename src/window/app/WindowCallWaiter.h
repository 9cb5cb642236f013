#pragma once

#include "phonelink/WaitedPhoneLink.h"

class Ui;

// Waits for a phone call in a local event loop, so the windows keep painting
// while the call runs on a worker thread; the commands and the state they
// touch stay on the window's thread. During the call the person's input to
// the windows is held back (a click or key is dropped, as no command can take
// it yet), the cursor shows busy, and after a second the status bar counts
// the call's seconds.
class WindowCallWaiter : public PhoneCallWaiter {
  public:
    explicit WindowCallWaiter(Ui& ui) : ui_(ui) {}
    int32_t await(const std::function<int32_t()>& call) override;

  private:
    Ui& ui_;
};
