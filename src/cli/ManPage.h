#pragma once

#include "cli/ManualDocument.h"

#include <string>

// The manual as a man page (roff with the man macros): section 1, titled
// after `program`, with `version` in its footer.
std::string ManPageText(const std::vector<ManualSection>& manual, const std::string& program,
                        const std::string& version);
