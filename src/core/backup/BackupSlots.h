#pragma once

#include "slots/SlotTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The slots a backup holds, in the order they are read: files 0 to 31 of
// section 18, files 0 to 31 of section 2, then 17-19.
const std::vector<SlotAddress>& BackupSlotOrder();

// A --slots LIST: comma-separated S-F, each one of BackupSlotOrder(); a slot
// named twice counts once. On a fault returns nullopt and sets `error` to
// what is wrong with the list.
std::optional<std::vector<SlotAddress>> ParseBackupSlotList(std::string_view text,
                                                            std::string& error);

// `order` kept in its order, reduced to the slots of `only` when given.
std::vector<SlotAddress> LimitSlots(const std::vector<SlotAddress>& order,
                                    const std::optional<std::vector<SlotAddress>>& only);
