#pragma once

#include "phonelink/PhoneLink.h"

#include <cstdint>
#include <functional>

// Waits for one phone call, which it runs on another thread, so that the
// waiting thread can keep a window painted or a progress line ticking. It
// returns the call's answer once the call has ended; an exception the call
// throws is thrown again on the waiting thread.
class PhoneCallWaiter {
  public:
    virtual ~PhoneCallWaiter() = default;
    virtual int32_t await(const std::function<int32_t()>& call) = 0;
};

// A link whose every entry point hands its call to `waiter`. An entry point
// that `inner` lacks stays empty, so it is still never called. Both must
// outlive the returned link.
PhoneLink WaitedPhoneLink(const PhoneLink& inner, PhoneCallWaiter& waiter);
