#include "forms/FormFont.h"
#include "appstate/AppState.h"
#include "grid/IconForm.h"
#include "grid/SlotGridView.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <utility>

namespace {

std::pair<QString, QString> Face(const QFont& font) {
    const QFontInfo info(font);
    return {info.family(), info.styleName()};
}

// The fonts name only the installed face they get, and it is the face their
// designed families give: "MS Sans Serif" 8 pt, else its metric-compatible
// stand-ins, for the forms; bold 12-pixel "Arial" for the grid.
TEST(FormFontTest, TheFontsGetTheFaceOfTheirDesignedFamilies) {
    QFont forms("MS Sans Serif", 8);
    forms.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
    EXPECT_EQ(Face(FormFont()), Face(forms));
    EXPECT_EQ(FormFont().pointSize(), 8);
    EXPECT_EQ(FormFont().families().size(), 1);

    AppState state;
    TIconForm icons;
    SlotGridView grid(state, icons);
    QFont gridFont("Arial");
    gridFont.setPixelSize(12);
    gridFont.setBold(true);
    EXPECT_EQ(Face(grid.font()), Face(gridFont));
    EXPECT_EQ(grid.font().pixelSize(), 12);
    EXPECT_TRUE(grid.font().bold());
}

} // namespace
