#pragma once

#include "phonelink/BridgeStream.h"
#include "phonelink/PhoneLink.h"

#include <cstdint>
#include <string_view>

// The host's side of the bridge: the greeting, then one request at a time.

// The greeting: result 0 and the names the functions were found under, or a
// negative result and the reason the library could not be loaded.
bool SendGreeting(const BridgeStream& stream, int32_t result, std::string_view text);

// The answer to a request for a function the library does not export.
inline constexpr int32_t kBridgeNoSuchFunction = -1;

// Answers requests with the link's calls until the input ends (true) or a
// request is refused or an answer cannot be written (false).
bool ServeBridge(const PhoneLink& link, const BridgeStream& stream);
