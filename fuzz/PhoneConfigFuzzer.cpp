// The virtual phone's phone.ini parser on arbitrary texts: a text is either
// settings or one error, every message names its line, and each fault it
// reads is the one the phone then applies to that call.
#include "FuzzCheck.h"
#include "gbp/PhoneConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gbp::ConfigParse parse = gbp::ParsePhoneConfig(text);
    FUZZ_CHECK(parse.config.has_value() == parse.error.empty());
    FUZZ_CHECK(parse.error.empty() || parse.error.starts_with("line "));
    for (const std::string& warning : parse.warnings) {
        FUZZ_CHECK(warning.starts_with("line "));
    }
    if (!parse.config) {
        return 0;
    }
    for (const auto& [key, action] : parse.config->faults) {
        if (key.occurrence != 0) {
            // A fault for the very call wins over one for every call.
            FUZZ_CHECK(parse.config->faultFor(key.call, key.section, key.file, key.occurrence) ==
                       action);
        } else {
            FUZZ_CHECK(parse.config->faultFor(key.call, key.section, key.file, 1).has_value());
        }
    }
    return 0;
}
