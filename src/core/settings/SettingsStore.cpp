/*
 * Keeps the settings file and the shared AppState in step. SettingsStore holds the path, any
 * values a save could not write, and whether the file was found unreadable; load and save consult
 * these flags before touching the file. ApplySettings moves loaded values into the state,
 * validating indexes, and CaptureSettings gathers them back for the next save.
 */
#include "settings/SettingsStore.h"

#include "appstate/AppState.h"
#include "common/Ui.h"

namespace {
constexpr int32_t kPortCount = 4;
}

StoredSettings SettingsStore::load(Ui& ui) {
    // Values from a failed save take precedence over the file, which no longer matches them.
    if (unsaved_)
        return *unsaved_;
    // The file is checked only until a problem is found; after that, neither a second read nor a
    // second message happens.
    if (!unreadable_) {
        const std::string problem = SettingsFileProblem(path_);
        if (!problem.empty()) {
            unreadable_ = true;
            ui.showMessage(SettingsReadFailureText(path_, problem), MessageKind::Error);
        }
    }
    // ReadSettingsFile still gives defaults if a problem arises between the check and this read.
    return unreadable_ ? StoredSettings{} : ReadSettingsFile(path_);
}

bool SettingsStore::save(const StoredSettings& settings, Ui& ui) {
    // What the person wrote there by hand is not replaced by the defaults.
    if (unreadable_) {
        unsaved_ = settings;
        return false;
    }
    if (WriteSettingsFile(path_, settings)) {
        // After a successful write, load goes back to reading the file.
        unsaved_.reset();
        return true;
    }
    unsaved_ = settings;
    // Limits the message to the first failure in the store's lifetime.
    if (!failureReported_) {
        failureReported_ = true;
        ui.showMessage(SettingsWriteFailureText(path_), MessageKind::Error);
    }
    return false;
}

std::string SettingsWriteFailureText(const std::string& path) {
    return "Cannot save the settings to " + path;
}

std::string SettingsReadFailureText(const std::string& path, const std::string& reason) {
    return "Cannot read the settings file " + path + ": " + reason;
}

void ApplySettings(AppState& state, const StoredSettings& settings) {
    state.ranges = FitRangesToTable(settings.ranges);
    state.portIndex =
        settings.comPort >= 0 && settings.comPort < kPortCount ? settings.comPort : -1;
    const auto entries = static_cast<int32_t>(state.firmware.entries.size());
    // The index is checked against the list's actual size, and the text is copied from that list
    // entry.
    if (settings.ufifFw >= 0 && settings.ufifFw < entries) {
        state.firmware.index = settings.ufifFw;
        state.firmware.text = state.firmware.entries[static_cast<size_t>(settings.ufifFw)];
    } else {
        state.firmware.index = -1;
        state.firmware.text.clear();
    }
    state.verifyWrites = settings.verify != 0;
    state.gbpDll = settings.gbpDll;
    // The table is reset on every apply, so rows laid out for earlier ranges are dropped.
    ResetSlotTable(state.table);
}

StoredSettings CaptureSettings(const AppState& state, const WindowBounds& bounds) {
    StoredSettings s;
    s.form = bounds;
    s.comPort = state.portIndex;
    s.ranges = state.ranges;
    s.ufifFw = state.firmware.index;
    // Any nonzero verify value read from the file comes back as 1 here.
    s.verify = state.verifyWrites ? 1 : 0;
    s.gbpDll = state.gbpDll;
    return s;
}
