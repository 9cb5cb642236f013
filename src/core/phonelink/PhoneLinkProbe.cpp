/*
 * Gathers and formats a report on the phone link library in use, without writing to a phone.
 * ProbePhoneLink takes the found export names from the bridge's greeting or from the native
 * library, infers the calling convention from them, and asks InitGBPMode on COM1 to COM4, ending
 * each session that opened. Through Wine it also reads where the prefix's dosdevices com links
 * point. ProbeReportText turns the result into lines, and WinePrefixInUse picks the prefix from
 * the environment.
 */
#include "phonelink/PhoneLinkProbe.h"

#include "phonelink/BridgeClient.h"
#include "phonelink/PhoneLinkLoader.h"
#include "platform/UserFolders.h"
#include "platform/Utf8Path.h"
#ifndef _WIN32
#include "phonelink/BridgedLibrary.h"
#endif

#include <filesystem>
#include <system_error>

namespace {

// Used both for the InitGBPMode ports and for the dosdevices links, so the two lists line up.
constexpr int32_t kPortCount = 4;
// The virtual phone's answer while another session holds the phone.
constexpr int32_t kBusyAnswer = -3;

// Any answer other than 0, kBusyAnswer and kBridgeLost is reported as no phone.
std::string MeaningOf(int32_t answer) {
    if (answer == 0)
        return "a phone answered (the session was ended again)";
    if (answer == kBusyAnswer)
        return "busy: another session holds the phone";
    if (answer == kBridgeLost)
        return "the Windows library host ended";
    return "no phone answered";
}

// Decorated names are stdcall's own; plain names of a Windows library tell
// nothing, and either convention is called correctly.
std::string ConventionOf(const std::array<std::string, 6>& names, bool windowsLibrary) {
    // One '@' in any found name decides. A missing function's name is empty and never matches.
    bool decorated = false;
    for (const std::string& name : names)
        decorated = decorated || name.find('@') != std::string::npos;
    if (decorated)
        return "stdcall (decorated names)";
    if (!windowsLibrary)
        return "the system's C convention";
    return "cdecl or stdcall (plain names; either is called correctly)";
}

// All four names are listed. A dosdevices entry that is missing or is not a symlink sets `error`
// and leaves `target` empty.
std::vector<PhoneLinkProbe::ComLink> ComLinksOf(const std::string& prefix) {
    std::vector<PhoneLinkProbe::ComLink> links;
    for (int32_t port = 1; port <= kPortCount; ++port) {
        PhoneLinkProbe::ComLink link{"com" + std::to_string(port), {}};
        std::error_code error;
        const auto target =
            std::filesystem::read_symlink(PathFromUtf8(prefix) / "dosdevices" / link.name, error);
        if (!error)
            link.target = Utf8FromPath(target);
        links.push_back(link);
    }
    return links;
}

} // namespace

// A WINEPREFIX that is set but empty falls through to $HOME/.wine.
std::string WinePrefixInUse() {
    if (std::string prefix = EnvironmentText("WINEPREFIX"); !prefix.empty())
        return prefix;
    return EnvironmentText("HOME") + "/.wine";
}

PhoneLinkProbe ProbePhoneLink(const LoadedPhoneLink& loaded, const PhoneLink& calls,
                              const PhoneLinkChoice& choice, const std::string& prefix) {
    PhoneLinkProbe probe;
    probe.throughWine = loaded.bridged();
    probe.library = choice.windowsDll.empty() ? choice.builtInName : choice.windowsDll;
#ifndef _WIN32
    if (const BridgedLibrary* bridge = loaded.bridge())
        probe.exportNames = bridge->greeting().exportNames;
#endif
    // A loaded link holds either the bridge or the native library, so at most one of these fills
    // exportNames.
    if (const PhoneLinkLibrary* library = loaded.library())
        probe.exportNames = library->exportNames();
#ifdef _WIN32
    // On Windows every library is a Windows library, so plain names there give the undecided
    // answer.
    probe.convention = ConventionOf(probe.exportNames, true);
#else
    probe.convention = ConventionOf(probe.exportNames, probe.throughWine);
#endif
    for (int32_t port = 1; port <= kPortCount; ++port) {
        // `calls` must have InitGBPMode and EndGBPMode. Only answer 0 opens a session, so only
        // then is it ended; a busy port is left to its holder.
        const int32_t answer = calls.InitGBPMode(port);
        if (answer == 0)
            calls.EndGBPMode();
        probe.ports.push_back({port, answer, MeaningOf(answer)});
    }
    if (probe.throughWine) {
        probe.prefix = prefix;
        probe.comLinks = ComLinksOf(prefix);
    }
    return probe;
}

std::string ProbeReportText(const PhoneLinkProbe& probe) {
    std::string text =
        "Library: " + probe.library + (probe.throughWine ? " (through Wine)" : " (native)") + "\n";
    text += "Functions:\n";
    // Each found name is paired with kBridgeFunctionNames at the same index. A decorated hit such
    // as "_ReadNVMFile@16" prints "found as _ReadNVMFile@16".
    for (size_t i = 0; i < probe.exportNames.size(); ++i) {
        const std::string& found = probe.exportNames[i];
        text += "  " + std::string(kBridgeFunctionNames[i]) + ": " +
                (found.empty()                      ? "missing"
                 : found == kBridgeFunctionNames[i] ? "found"
                                                    : "found as " + found) +
                "\n";
    }
    text += "Calling convention: " + probe.convention + "\n";
    for (const auto& port : probe.ports)
        text += "COM" + std::to_string(port.port) + ": InitGBPMode answered " +
                std::to_string(port.answer) + ": " + port.meaning + "\n";
    // The prefix and com links are reported only for a bridged library, since only then were they
    // gathered.
    if (probe.throughWine) {
        text += "Wine prefix: " + probe.prefix + "\n";
        for (const auto& link : probe.comLinks)
            text += "  dosdevices/" + link.name + " -> " +
                    (link.target.empty() ? "(not linked)" : link.target) + "\n";
    }
    return text;
}
