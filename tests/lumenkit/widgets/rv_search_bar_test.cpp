/*
 * Checks box shadows pixel by pixel and drives the search bar, alone and inside a head bar, with
 * simulated keys and taps. The decoration tests paint into an image and compare how dark chosen
 * points are. The widget tests put their widgets on the page of an overlay fixture, send input and
 * compare what the callbacks recorded. Typed text is reported after a pause, so these tests wait
 * for the report instead of expecting it at once.
 */
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"
#include "lumenkit/widgets/searchBar/rv_box_decoration.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Paints a decoration on white and returns the picture.
QImage painted(const RvBoxDecoration& decoration, QSize size = QSize(100, 60), int margin = 20)
{
    // The margin leaves room for what is painted outside the box. With the defaults the picture is
    // 140 x 100, so row 15 is outside the box and row 21 just inside.
    QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    decoration.paint(p, QRectF(margin, margin, size.width(), size.height()));
    return image;
}

// Gives 0 for white and 255 for black, so an untouched spot of the background reads exactly 0.
int darkness(const QImage& image, int x, int y)
{
    return 255 - qGray(image.pixel(x, y));
}

TEST(RvBoxDecorationTest, InsetAndOuterShadowsFallOnTheirSides)
{
    RvBoxDecoration insetOnly;
    insetOnly.color = Qt::white;
    // Rows 21 and 78 lie equally deep inside the top and bottom edges, so any difference between
    // them comes from the offset alone.
    insetOnly.shadows = {RvBoxShadow{Qt::black, QPointF(0, 2), 4, 0, true}};
    const QImage inset = painted(insetOnly);
    // The box spans x 20…120, y 20…80.
    EXPECT_GT(darkness(inset, 70, 21), darkness(inset, 70, 78)) << "offset (0, 2) darkens the top inner edge more";
    EXPECT_GT(darkness(inset, 70, 21), 30);
    EXPECT_EQ(darkness(inset, 70, 50), 0) << "the middle stays clear";
    EXPECT_EQ(darkness(inset, 70, 15), 0) << "nothing falls outside the box";

    RvBoxDecoration full;
    full.color = Qt::white;
    // The box is 60 high, so a spread of 30 from both edges leaves no clear middle, and the exact
    // colour can be expected there in spite of the blur.
    full.shadows = {RvBoxShadow{QColor(0xFF336699), QPointF(0, 0), 4, 30, true}};
    EXPECT_EQ(QColor(painted(full).pixel(70, 50)), QColor(0xFF336699))
        << "a spread of half the shorter side fills the whole box in the shadow colour";

    RvBoxDecoration both;
    both.color = Qt::white;
    both.shadows = {RvBoxShadow{Qt::black, QPointF(0, 4), 6, 0, false}, RvBoxShadow{Qt::black, QPointF(0, 2), 4, 0, true}};
    const QImage mixed = painted(both);
    EXPECT_GT(darkness(mixed, 70, 84), 0) << "the plain shadow lies outside, below the box";
    EXPECT_GT(darkness(mixed, 70, 21), 0) << "the inset one inside";

    RvBoxDecoration plain;
    plain.color = QColor(0xFFF4F4F4);
    plain.borderRadius = 4;
    const QImage flat = painted(plain);
    EXPECT_EQ(QColor(flat.pixel(70, 50)), QColor(0xFFF4F4F4));
    EXPECT_EQ(QColor(flat.pixel(70, 15)), QColor(Qt::white)) << "no shadows: only the fill";
}

TEST(RvBoxDecorationTest, ShadowsInterpolateAndCompare)
{
    const RvBoxShadow a{QColor(0, 0, 0, 100), QPointF(0, 2), 4, 0, true};
    const RvBoxShadow b{QColor(0, 0, 0, 200), QPointF(0, 6), 8, 2, true};
    // Halfway, each number is the mean of its two ends: blur (4 + 8) / 2 = 6, alpha (100 + 200) /
    // 2 = 150.
    const auto mid = *RvBoxShadow::lerp(a, b, 0.5);
    EXPECT_EQ(mid.offset, QPointF(0, 4));
    EXPECT_EQ(mid.blurRadius, 6);
    EXPECT_EQ(mid.spreadRadius, 1);
    EXPECT_EQ(mid.color.alpha(), 150);

    // The second shadow has no partner in the shorter list, so it fades by itself: its blur
    // becomes 4 * (1 - 0.5) = 2.
    const auto list = RvBoxShadow::lerpList({a, a}, {b}, 0.5);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).blurRadius, 2) << "the rest of the first list shrinks by 1 - t";
    EXPECT_EQ(a.scale(2).offset, QPointF(0, 4));
    EXPECT_EQ(a, (RvBoxShadow{QColor(0, 0, 0, 100), QPointF(0, 2), 4, 0, false})) << "inset is not compared";
    // A blur radius of 4 gives a sigma of about 2.81. Zero is a case of its own: the added 0.5 is
    // dropped there.
    EXPECT_NEAR(a.blurSigma(), 4 * 0.57735 + 0.5, 1e-9);
    EXPECT_EQ(RvBoxShadow{}.blurSigma(), 0);

    RvBoxDecoration from;
    from.borderRadius = 0;
    from.shape = RvBoxShape::rectangle;
    RvBoxDecoration to;
    to.borderRadius = 8;
    to.shape = RvBoxShape::circle;
    // The radius moves evenly, 8 * 0.25 = 2. A shape has no state in between: the first one still
    // holds at 0.25, and at 0.5 the second has taken over.
    EXPECT_EQ(RvBoxDecoration::lerp(from, to, 0.25).borderRadius, 2);
    EXPECT_EQ(RvBoxDecoration::lerp(from, to, 0.25).shape, RvBoxShape::rectangle);
    EXPECT_EQ(RvBoxDecoration::lerp(from, to, 0.5).shape, RvBoxShape::circle);
    // With nothing to go to, the decoration fades towards zero, so its radius of 8 halves to 4.
    EXPECT_EQ(to.lerpTo(std::nullopt, 0.5).borderRadius, 4);
}

class SearchBarTest : public OverlayFixture {
protected:
    // Replaces both callbacks of the given options with ones that write to the log, then shows the
    // bar in an active window, which the focus checks need. The callbacks read the bar member when
    // they run, so they can be set before the bar exists. The wait uses EXPECT because ASSERT
    // cannot leave a function that returns a value.
    RvSearchBar* make(RvSearchBarOptions options)
    {
        options.onChanged = [this](const QString& t) {
            log.push_back("changed:" + t);
        };
        // Text and focus are read at the moment of the call, so the entry shows whether both were
        // already cleared when the cancel was reported.
        options.onCancel = [this] {
            log.push_back(QStringLiteral("cancel:text=%1,focus=%2")
                              .arg(bar->controller()->text())
                              .arg(bar->field()->lineEdit()->hasFocus() ? 1 : 0));
        };
        bar = new RvSearchBar(options, page);
        bar->setGeometry(0, 0, 400, int(options.height));
        bar->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        return bar;
    }
    RvSearchBar* bar = nullptr;
    std::vector<QString> log;
};

TEST_F(SearchBarTest, ReportsThePausedTextOnceAndNothingOnEnter)
{
    make({});
    QLineEdit* edit = bar->field()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(log.empty()) << "nothing before the pause, nothing for Enter";
    ASSERT_TRUE(waitUntil([&] { return !log.empty(); }, 3000));
    // One report is in the log by now; waiting on gives a second one time to show up before the
    // comparison.
    QTest::qWait(600);
    EXPECT_EQ(log, std::vector<QString>{"changed:abc"});
}

TEST_F(SearchBarTest, CancelEmptiesDropsTheFocusThenReportsWithoutAChange)
{
    RvSearchBarOptions options;
    options.alwaysShowCancel = true;
    make(options);
    QLineEdit* edit = bar->field()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, "ab");
    // Tapped while the report for the typed letters is still pending, so cancelling has to drop
    // that report as well as clear the text.
    tap(bar->cancelButton());
    EXPECT_EQ(log, std::vector<QString>{"cancel:text=,focus=0"});
    QTest::qWait(700);
    EXPECT_EQ(log, std::vector<QString>{"cancel:text=,focus=0"}) << "the typing cut short reports nothing";
}

TEST_F(SearchBarTest, TheCancelLabelFollowsItsFlags)
{
    // Each row pairs the two flags with the visibility they should lead to. The unfocused state is
    // checked twice, before the focus comes and after it has gone, so a label that stays behind is
    // noticed.
    struct Row {
        const char* name;
        bool showOnFocus;
        bool always;
        bool shownUnfocused;
        bool shownFocused;
    };
    const Row rows[] = {
        {"neither flag", false, false, false, false},
        {"while focused", true, false, false, true},
        {"always", false, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RvSearchBarOptions options;
        options.showCancelOnFocus = row.showOnFocus;
        options.alwaysShowCancel = row.always;
        make(options);
        EXPECT_EQ(bar->isCancelShown(), row.shownUnfocused);
        bar->field()->lineEdit()->setFocus();
        ASSERT_TRUE(waitUntil([&] { return bar->hasFieldFocus(); }, 2000));
        EXPECT_EQ(bar->isCancelShown(), row.shownFocused);
        EXPECT_EQ(bar->cancelButton()->isVisibleTo(bar), row.shownFocused);
        page->setFocus();
        ASSERT_TRUE(waitUntil([&] { return !bar->hasFieldFocus(); }, 2000));
        EXPECT_EQ(bar->isCancelShown(), row.shownUnfocused);
        delete bar;
    }
}

TEST_F(SearchBarTest, ATransparentFieldHasNoGapBeforeTheIcon)
{
    RvSearchBarOptions clear;
    clear.fieldColor = Qt::transparent;
    // Each call of make replaces the bar member, so the hint and the screenshot below belong to
    // the second bar, the one with default options.
    EXPECT_EQ(make(clear)->iconGap(), 0);
    EXPECT_EQ(make({})->iconGap(), 12);
    EXPECT_EQ(bar->field()->hintText(), "搜索");
    saveScreenshot(bar, QStringLiteral("search_bar"));
}

TEST_F(SearchBarTest, HeadBarSearchModeHasNoBackNorActions)
{
    std::vector<QString> changed;
    int cancels = 0;
    RvHeadBarOptions options;
    options.mode = TitleBarShowMode::search;
    options.showBack = true;
    // The guarded pointer covers both outcomes: whether the head bar deletes the unused action or
    // leaves it alone, the check below passes as long as the action is not inside the bar.
    QPointer<QLabel> action = new QLabel(QStringLiteral("动作"));
    options.actions = QList<QWidget*>{action.data()};
    options.searchHint = QStringLiteral("搜索章节");
    options.onSearchChanged = [&](const QString& t) { changed.push_back(t); };
    options.onSearchCancel = [&] { ++cancels; };
    options.hideCaption = true;
    auto* head = new RvHeadBar(options, page);
    head->setGeometry(0, 0, 800, 40);
    head->show();
    EXPECT_EQ(head->backButton(), nullptr);
    ASSERT_NE(head->searchBar(), nullptr);
    EXPECT_TRUE(!action || !head->isAncestorOf(action)) << "no actions in search mode";
    EXPECT_TRUE(head->searchBar()->isCancelShown());
    QLabel* cancelLabel = head->searchBar()->cancelButton()->findChild<QLabel*>();
    ASSERT_NE(cancelLabel, nullptr);
    EXPECT_EQ(cancelLabel->palette().color(QPalette::WindowText), QColor(Qt::white)) << "the cancel label takes the text colour";
    EXPECT_EQ(head->searchBar()->field()->hintText(), "搜索章节");
    saveScreenshot(head, QStringLiteral("head_bar_search"));
    // A typed Chinese character: a key event that carries the text.
    QTest::sendKeyEvent(QTest::Click, head->searchBar()->field()->lineEdit(), Qt::Key_unknown, QStringLiteral("章"),
                        Qt::NoModifier);
    // The report has to arrive before cancel is tapped, since cancelling during the typing pause
    // would drop it.
    ASSERT_TRUE(waitUntil([&] { return !changed.empty(); }, 3000));
    EXPECT_EQ(changed, std::vector<QString>{"章"});
    tap(head->searchBar()->cancelButton());
    EXPECT_EQ(cancels, 1);
}

TEST_F(SearchBarTest, HeadButtonMenuNumbersEntriesAndGreysSome)
{
    QList<RvPopMenuItemData> data;
    // The index of -1 is a starting value; buildItems overwrites it in this very list with the
    // entry's position.
    data.append(RvPopMenuItemData{-1, QStringLiteral("导出"), QStringLiteral("assets/images/common/ic_search_16.png")});
    RvPopMenuItemData greyed;
    greyed.text = QStringLiteral("<i>删除</i>");
    greyed.normal = false;
    greyed.value = QStringLiteral("1");
    data.append(greyed);

    auto items = RvHeadButton::buildItems(data);
    EXPECT_EQ(data.at(0).index, 0);
    EXPECT_EQ(data.at(1).index, 1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->sizeHint().height(), 46);
    const auto labelsOf = [](RvPopupMenuItem* item) { return item->findChildren<QLabel*>(); };
    ASSERT_EQ(labelsOf(items.at(1)).size(), 1) << "an entry without a picture shows the text alone";
    QLabel* text = labelsOf(items.at(1)).at(0);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0xFFBFBFBF)) << "greyed look";
    EXPECT_EQ(labelsOf(items.at(0)).at(0)->palette().color(QPalette::WindowText), QColor(0xFF262626));
    // The test owns the items it built and deletes them before the button below gets the same
    // data.
    qDeleteAll(items);

    std::vector<std::pair<int, QString>> chosen;
    auto* button = new RvHeadButton(new QLabel(QStringLiteral("+")), data,
                                    [&](int i, const RvPopMenuItemData& d) { chosen.emplace_back(i, d.value.value_or("")); },
                                    QStringLiteral("更多"), page);
    button->move(700, 10);
    button->show();
    ASSERT_NE(button->popupButton(), nullptr);
    EXPECT_EQ(button->size(), QSize(32, 32));
    RvPopupMenuCard* card = button->popupButton()->showButtonMenu();
    ASSERT_NE(card, nullptr);
    card->setProgress(1);
    saveScreenshot(host.get(), QStringLiteral("head_button_menu"));
    // Entry 1 is the greyed one. Its grey look does not block the choice: the callback still gets
    // index 1 and the value "1".
    tap(card->entries().at(1));
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, QString>>{{1, "1"}}));
}

} // namespace
