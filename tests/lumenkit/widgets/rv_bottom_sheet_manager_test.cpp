/*
 * Opens bottom sheets through RvBottomSheetManager over the host window of the shared overlay
 * fixture and checks their geometry, closing and callbacks. A sheet becomes the top route of the
 * overlay; the tests fetch it from there by type, tap its parts and read topRoute() again, where
 * null means that it has closed. Expected heights are sums of fixed parts, so a changed row, gap
 * or title height shows up in several cases at once.
 */
#include "support/overlay_fixture.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_bottom_sheet_view.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QLabel>
#include <QScrollArea>

namespace {

class BottomSheetTest : public OverlayFixture {
protected:
    // The base set-up comes first; then the multi-click guard is cleared, so a tap accepted in an
    // earlier test cannot swallow the first tap of this one.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        RvMultiClickUtil::reset();
    }

    // Each row carries its index as its value, which lets a callback show that the index and the
    // data it received belong together.
    static QList<RvActionListData> rows(int count)
    {
        QList<RvActionListData> list;
        for (int i = 0; i < count; ++i)
            list.append({QStringLiteral("选项%1").arg(i), QString::number(i), std::nullopt, QString()});
        return list;
    }

    QStringList events;
};

} // namespace

TEST_F(BottomSheetTest, ActionListHeightsByRowCount)
{
    // Three rows take 3 * 48 plus two 1 px dividers, 146 in all; the third divider comes with the
    // title and lies outside the row area. Ten rows would need 10 * 48 + 9 = 489, so the area
    // stops at 312 and scrolls.
    struct {
        const char* name;
        int count;
        bool title;
        int rowsHeight;
        int dividers;
    } cases[] = {
        {"one row, no title", 1, false, 48, 0},
        {"three rows, titled", 3, true, 3 * 48 + 2, 3},
        {"ten rows scroll within 312", 10, false, 312, 9},
        {"no rows: gap and cancel only", 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        RvBottomSheetManager::showActionList(rows(c.count), {}, c.title ? QStringLiteral("标题") : QString());
        auto* sheet = top<RvActionListBottomSheet>();
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_EQ(sheet->titleLabel() != nullptr, c.title) << c.name;
        const int dividerCount = sheet->findChildren<RvDivider*>().size();
        EXPECT_EQ(dividerCount, c.dividers) << c.name;
        // Divider height is the default 0.8 rounded up to a whole pixel.
        EXPECT_EQ(sheet->rowArea()->height(), c.rowsHeight) << c.name;
        EXPECT_EQ(sheet->cancelRow()->height(), 48) << c.name;
        EXPECT_TRUE(sheet->cancelRow()->isVisible()) << c.name;
        // For the titled case this is 41 + 146 + 8 + 48 = 243; with no rows only the gap and the
        // cancel row remain, 56.
        EXPECT_EQ(sheet->height(), (c.title ? 41 : 0) + c.rowsHeight + 8 + 48) << c.name;
        EXPECT_EQ(sheet->width(), 450) << c.name;
        // QRect::bottom() is one less than top plus height, so a sheet that touches the lower edge
        // gives the host height minus 1.
        EXPECT_EQ(sheet->geometry().bottom(), host->height() - 1) << c.name;
        if (c.count == 3)
            saveScreenshot(host.get(), QStringLiteral("sheet-action-list"));
        // Removes the sheet so that top() finds the one of the next case and not this one.
        overlay->popTop();
    }
}

TEST_F(BottomSheetTest, ChoosingARowClosesThenCallsBack)
{
    auto list = rows(5);
    // Only this row gets a colour of its own; the check on row 0 shows that the others keep the
    // default.
    list[2].textColor = QColor(Qt::red);
    // The callback notes whether a route is still open at the moment it runs. This fixes the
    // order, close first and then call back, so a handler can open another sheet without having it
    // closed again.
    RvBottomSheetManager::showActionList(list, [this](int i, const RvActionListData& data) {
        events << QStringLiteral("%1:%2:%3").arg(i).arg(data.value).arg(overlay->topRoute() ? "open" : "closed");
    });
    auto* sheet = top<RvActionListBottomSheet>();
    auto* third = sheet->rows()[2]->findChild<QLabel*>();
    EXPECT_EQ(third->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(sheet->rows()[0]->findChild<QLabel*>()->palette().color(QPalette::WindowText), QColor(0xFF262626));
    tap(sheet->rows()[2]);
    EXPECT_EQ(events, QStringList{"2:2:closed"});
}

TEST_F(BottomSheetTest, CancelAndBarrierCloseWithoutCallingBack)
{
    RvBottomSheetManager::showActionList(rows(2), [this](int, const RvActionListData&) { events << "called"; });
    EXPECT_EQ(top<RvActionListBottomSheet>()->cancelRow()->findChild<QLabel*>()->text(), QStringLiteral("取消"));
    tap(top<RvActionListBottomSheet>()->cancelRow());
    EXPECT_EQ(overlay->topRoute(), nullptr);
    RvBottomSheetManager::showActionList(rows(2), [this](int, const RvActionListData&) { events << "called"; });
    // This point lies near the top of the host, well above the sheet, which is 2 * 48 + 1 + 8 + 48
    // = 153 high at the lower edge.
    clickAt(QPoint(640, 100));
    EXPECT_EQ(overlay->topRoute(), nullptr);
    // Both sheets write to the same list, so one check covers the cancel row and the barrier.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(BottomSheetTest, TitledSheetSpansTheWindowAndClosesByItsButton)
{
    auto* content = new QLabel(QStringLiteral("内容"));
    // A fixed content height makes the sum below exact: 48 + 1 + 200 = 249.
    content->setFixedHeight(200);
    RvBottomSheetManager::showBottomSheet(QStringLiteral("设置"), content);
    auto* sheet = top<RvBottomSheetView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), 1280);
    EXPECT_EQ(sheet->height(), 48 + 1 + 200);
    EXPECT_EQ(sheet->closeButton()->size(), QSize(48, 48));
    // Maps the right edge of the 48 px button into the sheet, which has to end 8 px before the
    // sheet's own edge, at 1272.
    EXPECT_EQ(sheet->closeButton()->mapTo(sheet, QPoint(48, 0)).x(), 1280 - 8);
    saveScreenshot(host.get(), QStringLiteral("sheet-titled"));
    tap(sheet->closeButton()->inkWell());
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(BottomSheetTest, TitledSheetContentIsCappedAt500)
{
    auto* content = new QWidget;
    content->setMinimumHeight(700);
    // The host is made 1400 high before the sheet opens, so that the cap of 500 limits the content
    // of 700 and not the window. The sheet then measures 549.
    makeHost(1280, 1400);
    RvBottomSheetManager::showBottomSheet(QStringLiteral("长"), content);
    // What does not fit is cut at 500.
    EXPECT_EQ(top<RvBottomSheetView>()->height(), 48 + 1 + 500);
}
