/*
 * Maps a slot record's Kind to its enabled menu entries: Refresh and both Uploads are always on,
 * and Clear and Download are on for every non-empty kind.
 */
#include "slots/SlotMenuRules.h"

#include "common/SlotConstants.h"

SlotMenuEntries SlotMenuRules(const SlotRecord& entry) {
    SlotMenuEntries menu;
    menu.refresh = menu.upload = menu.uploadLzo = true;
    switch (entry.Kind) {
    case SlotKind::Empty:
        break;
    case SlotKind::Program:
        menu.clear = menu.download = true;
        // Only an exact tag match turns Convert on; any other Program tag leaves it off.
        menu.convert = entry.FormatTag == kUfif20Tag;
        break;
    case SlotKind::Gif:
        menu.clear = menu.download = menu.playGif = true;
        break;
    case SlotKind::Data:
        menu.clear = menu.download = true;
        break;
    }
    return menu;
}
