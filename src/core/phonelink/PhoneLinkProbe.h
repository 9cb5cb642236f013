#pragma once

#include "phonelink/PhoneLinkChoice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What `probe` tells about the phone link library in use: nothing it does
// writes to a phone.
struct PhoneLinkProbe {
    std::string library; // the path of a chosen Windows library, or the built-in name
    bool throughWine = false;
    std::array<std::string, 6> exportNames; // as found; empty when missing
    std::string convention;

    struct PortAnswer {
        int32_t port = 0;
        int32_t answer = 0;
        std::string meaning;
    };
    std::vector<PortAnswer> ports; // COM1..COM4

    struct ComLink {
        std::string name;   // "com1"
        std::string target; // the device it is linked to; empty when it is not
    };
    std::vector<ComLink> comLinks; // through Wine only: the prefix's dosdevices
    std::string prefix;
};

// Asks InitGBPMode on ports 1 to 4, ending each session that opened.
// `prefix` is the Wine prefix in use (through Wine only).
PhoneLinkProbe ProbePhoneLink(const LoadedPhoneLink& loaded, const PhoneLinkChoice& choice,
                              const std::string& prefix);

// The report as lines of text, for the terminal and the window's dialog.
std::string ProbeReportText(const PhoneLinkProbe& probe);

// The Wine prefix the host runs in: $WINEPREFIX, else ~/.wine.
std::string WinePrefixInUse();
