#pragma once

#include "phonelink/PhoneLink.h"
#include "phonelink/PhoneTrace.h"

// A link that passes every call on to `inner` unchanged and writes it to
// `trace`: its arguments when it begins, its answer (and the head of the bytes
// it read or wrote) when it ends. An entry point that `inner` lacks stays
// empty. Both must outlive the returned link.
PhoneLink TracedPhoneLink(const PhoneLink& inner, PhoneTrace& trace);
