#pragma once

#include "slots/SlotTable.h"

// "Empty", "Program", "Gif", "Data": a kind as the command line and backups name it.
const char* SlotKindName(SlotKind kind);
