#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

// The first of `families` that is installed, or the first of them when none
// is. A font should name only the face it will get: a family that is not
// installed makes the font system rank every installed face when the font is
// first used, which costs the start-up more than anything else in the font.
inline QString FirstInstalledFamily(std::initializer_list<const char*> families) {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : families)
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
            return QLatin1String(family);
    return QLatin1String(*families.begin());
}

// The font of every form, "MS Sans Serif" 8 pt (for the forms only: it
// needs Qt Gui). Where that face is not installed, "Liberation Sans" or
// "Arial" (metric-compatible with each other) come closest to its widths; the
// default fallback is wide enough to cut off captions the layout sized for it.
inline QFont FormFont() {
    static const QString family =
        FirstInstalledFamily({"MS Sans Serif", "Liberation Sans", "Arial"});
    return QFont(family, 8);
}

// Some forms were designed with their outer size: a dialog frame of 3 pixels
// on each side and a 19-pixel caption around the client area. The client
// area is what is left, so their margins match the forms given by client size.
inline QSize ClientSizeForOuter(int width, int height) {
    return {width - 6, height - 27};
}

// The forms are laid out in pixels of a 96 dpi screen. At a higher logical
// dpi that the toolkit leaves to the program (a larger system font), every
// position, size and pixel-sized font is scaled by the dpi ratio, as the
// forms' design tool did; fonts given in points grow by themselves. At
// 96 dpi the ratio is 1 and every pixel stays where the layout puts it.
class FormScale {
  public:
    explicit FormScale(const QWidget* form) : ratio_(form->logicalDpiY() / 96.0) {}

    qreal ratio() const { return ratio_; }
    int operator()(int pixels) const { return qRound(pixels * ratio_); }
    QPoint operator()(QPoint at) const { return {(*this)(at.x()), (*this)(at.y())}; }
    QSize operator()(QSize size) const { return {(*this)(size.width()), (*this)(size.height())}; }
    QRect operator()(const QRect& r) const {
        return {(*this)(r.x()), (*this)(r.y()), (*this)(r.width()), (*this)(r.height())};
    }

  private:
    qreal ratio_;
};
