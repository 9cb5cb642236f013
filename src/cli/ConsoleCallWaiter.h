#pragma once

#include "phonelink/WaitedPhoneLink.h"

class Ui;

// Waits for a phone call running on a worker thread, telling the Ui each
// whole second how long the call has taken so far.
class ConsoleCallWaiter : public PhoneCallWaiter {
  public:
    explicit ConsoleCallWaiter(Ui& ui) : ui_(ui) {}
    int32_t await(const std::function<int32_t()>& call) override;

  private:
    Ui& ui_;
};
