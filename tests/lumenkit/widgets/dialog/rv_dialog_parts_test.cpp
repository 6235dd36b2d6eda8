// The bottom row every dialog builds: divider across, equal cells, a vertical divider between two.
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Builds a row for one, two and three buttons, then measures the laid out widgets instead of
// asking how they were made. A row of n buttons must hold n - 1 vertical dividers, so a single
// button has none.
TEST(RvDialogPartsTest, ButtonRowSetsEqualCellsApartWithOneDividerBetweenEachTwo)
{
    struct Row {
        const char* name;
        int buttons;
        int height;
        // Without a value the divider is expected at RvDivider::themeThickness(); the last row
        // passes 1.0 and must get exactly that.
        std::optional<double> thickness;
    };
    const Row rows[] = {
        {"one button (message dialog)", 1, 48, std::nullopt},
        {"cancel and confirm", 2, 48, std::nullopt},
        {"cancel, middle and confirm (input dialog)", 3, 48, std::nullopt},
        {"custom dialog: 44 high under a 1-thick line", 2, 44, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<RvInkWell*> cells;
        int taps = 0;
        for (int i = 0; i < row.buttons; ++i)
            cells.append(RvDialogParts::button(QStringLiteral("确定"), Qt::black, row.height, [&taps] { ++taps; }));
        std::unique_ptr<QWidget> box(RvDialogParts::buttonRow(cells, row.height, row.thickness));
        // The height is the row's own size hint, so the divider and the cells get the room they
        // ask for, and the cell heights below can be compared exactly.
        box->resize(301, box->sizeHint().height());
        box->show();

        const auto across = box->findChildren<RvDivider*>();
        ASSERT_EQ(across.size(), 1);
        EXPECT_DOUBLE_EQ(across.first()->thickness(), row.thickness.value_or(RvDivider::themeThickness()));
        EXPECT_EQ(across.first()->geometry().top(), 0) << "the divider runs over the cells";
        const auto between = box->findChildren<RvVerticalDivider*>();
        EXPECT_EQ(between.size(), row.buttons - 1);
        for (int i = 0; i < row.buttons; ++i) {
            EXPECT_EQ(cells.at(i)->height(), row.height);
            // Widths are whole pixels, so a remainder may make one cell a pixel wider than
            // another.
            EXPECT_LE(std::abs(cells.at(i)->width() - cells.first()->width()), 1) << "cells share the width";
            if (i > 0)
                EXPECT_GT(cells.at(i)->x(), cells.at(i - 1)->x());
        }
        QTest::mouseClick(cells.last(), Qt::LeftButton);
        EXPECT_EQ(taps, 1);
    }
}

} // namespace
