#pragma once

#include "slots/SlotTable.h"

#include <cstddef>
#include <string>

// The texts the whole-phone commands build from counts and slots.

// "1 slot", "12 slots".
std::string SlotCount(size_t count);

// "Backing up section 18-9...": the status of one step.
std::string ProgressText(const std::string& verb, SlotAddress slot);
