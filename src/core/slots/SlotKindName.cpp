/*
 * Maps each SlotKind to its name; any value the switch does not list also gives "Empty".
 */
#include "slots/SlotKindName.h"

const char* SlotKindName(SlotKind kind) {
    switch (kind) {
    case SlotKind::Program:
        return "Program";
    case SlotKind::Gif:
        return "Gif";
    case SlotKind::Data:
        return "Data";
    case SlotKind::Empty:
        break;
    }
    return "Empty";
}
