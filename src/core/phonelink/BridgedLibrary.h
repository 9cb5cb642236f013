#pragma once

#include "phonelink/BridgeClient.h"
#include "phonelink/PhoneLink.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class HostProcess;

inline constexpr const char* kWineMissingText =
    "Wine is not installed: install the packages wine and wine32 to use a Windows gbp.dll";
inline constexpr const char* kStartingWineText = "Starting Wine...";
// How long the host may take to load the library and greet: the first start
// of a new Wine prefix sets the prefix up first.
inline constexpr auto kBridgeFirstAnswerBound = std::chrono::seconds(60);

// A Windows gbp.dll served by adeduze-gbp-host.exe under Wine (Linux only).
// The host runs for as long as this lives; `link()` forwards the six calls.
class BridgedLibrary {
  public:
    // Starts `wine HOST DLL` (WINEPREFIX as set, WINEDEBUG=-all) and waits
    // for the host's greeting. `starting` is called before the wait, for the
    // status. nullptr with the message for the person in `failure`.
    static std::unique_ptr<BridgedLibrary> start(const std::string& hostPath,
                                                 const std::string& dllPath,
                                                 const std::function<void()>& starting,
                                                 std::string& failure);
    ~BridgedLibrary();
    BridgedLibrary(const BridgedLibrary&) = delete;
    BridgedLibrary& operator=(const BridgedLibrary&) = delete;

    const PhoneLink& link() const { return link_; }
    const BridgeGreeting& greeting() const { return greeting_; }

  private:
    explicit BridgedLibrary(std::unique_ptr<HostProcess> process);
    std::unique_ptr<HostProcess> process_;
    BridgeClient client_;
    BridgeGreeting greeting_;
    PhoneLink link_;
};

// The path Wine's programs know a Linux file by: its absolute path on drive Z:.
std::string WinePathOf(const std::string& linuxPath);
