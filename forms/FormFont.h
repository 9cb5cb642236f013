#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

// The font of every form, "MS Sans Serif" 8 pt (for the forms only: it
// needs Qt Gui). Where that face is not installed, the metric-compatible
// Arial face comes closest to its widths; the default fallback is wide
// enough to cut off captions the layout sized for it.
inline QFont FormFont() {
    QFont font("MS Sans Serif", 8);
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
    return font;
}

// Some forms were designed with their outer size: a dialog frame of 3 pixels
// on each side and a 19-pixel caption around the client area. The client
// area is what is left, so their margins match the forms given by client size.
inline QSize ClientSizeForOuter(int width, int height) {
    return {width - 6, height - 27};
}
