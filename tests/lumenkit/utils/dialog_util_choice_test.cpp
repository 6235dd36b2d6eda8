/*
 * Drives the input, list and reason dialogs through real clicks and key presses on an overlay
 * host. Each test opens a dialog through RvDialog, fetches it from the overlay with top<>(),
 * operates its buttons, rows or cells, and compares what the callbacks received. The dialogs close
 * before they hand over a result, so several tests look at overlay->topRoute() as well as at the
 * value. Other checks cover size caps, scrolling and how Enter is split between confirming and
 * typing a line break.
 */
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class ChoiceDialogTest : public OverlayFixture {
protected:
    // The host window has to be active before a test starts, because a Qt widget reports
    // hasFocus() only inside the active window.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    // Filled by the dialog callbacks in the order they run, so a comparison checks order and count
    // together.
    QStringList events;
};

} // namespace

TEST_F(ChoiceDialogTest, InputRefusesEmptyTextWhenAskedButAcceptsBlanks)
{
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [this] { events << "empty"; };
    RvDialog::showInputDialog(QStringLiteral("新建分类"), [this](const QString& t) { events << "confirm:" + t; }, options);
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    tap(dialog->confirmWell());
    // Tapping again shows that a refusal leaves the dialog open and working: each tap reports
    // "empty" once more and none confirms.
    tap(dialog->confirmWell());
    EXPECT_EQ(events, (QStringList{"empty", "empty"}));
    ASSERT_EQ(top<RvInputDialog>(), dialog);

    // Two spaces count as text. The emptiness check does not trim, and the blanks reach the
    // callback unchanged.
    QTest::keyClicks(dialog->field()->lineEdit(), QStringLiteral("  "));
    tap(dialog->confirmWell());
    EXPECT_EQ(events.last(), QStringLiteral("confirm:  "));
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(ChoiceDialogTest, InputOpensWithDefaultValueFocusedAndConfirmsOnEnter)
{
    RvInputDialogOptions options;
    options.defValue = QStringLiteral("第1卷");
    options.maxCharCount = 6;
    RvDialog::showInputDialog(QStringLiteral("卷名"), [this](const QString& t) { events << t; }, options);
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* line = dialog->field()->lineEdit();
    EXPECT_EQ(line->text(), QStringLiteral("第1卷"));
    // The default text has three characters, so position 3 puts the cursor behind the last one and
    // typing appends.
    EXPECT_EQ(line->cursorPosition(), 3);
    ASSERT_TRUE(waitUntil([&] { return line->hasFocus(); })) << "line->hasFocus()";
    EXPECT_EQ(line->placeholderText(), QStringLiteral("请输入"));
    saveScreenshot(host.get(), QStringLiteral("dialog-input"));
    // The limit of 6 counts the default text too: 第1卷 uses 3, which leaves room for a, b and c,
    // while d, e and f are dropped.
    QTest::keyClicks(line, QStringLiteral("abcdef"));
    EXPECT_EQ(line->text().size(), 6);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(events, QStringList{QStringLiteral("第1卷abc")});
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(ChoiceDialogTest, AltEnterInsertsALineBreakAndEnterConfirms)
{
    RvInputDialogOptions options;
    options.multiline = true;
    options.altEnterNewLine = true;
    options.defValue = QStringLiteral("abc");
    RvDialog::showInputDialog(QStringLiteral("备注"), [this](const QString& t) { events << t; }, options);
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    QPlainTextEdit* edit = dialog->field()->plainTextEdit();
    ASSERT_NE(edit, nullptr);
    QTextCursor cursor = edit->textCursor();
    // Position 1 lies between a and b, so the break must split the text there instead of being
    // appended. The cursor then stands after it, at 2.
    cursor.setPosition(1);
    edit->setTextCursor(cursor);
    QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\nbc"));
    EXPECT_EQ(edit->textCursor().position(), 2);
    EXPECT_TRUE(events.isEmpty());
    // With altEnterNewLine set, plain Enter confirms even in a multi-line field, and the text
    // handed over keeps its line break.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(events, QStringList{QStringLiteral("a\nbc")});
}

TEST_F(ChoiceDialogTest, MultiLineWithoutAltEnterTypesLineBreaks)
{
    RvInputDialogOptions options;
    options.multiline = true;
    RvDialog::showInputDialog(QStringLiteral("备注"), [this](const QString& t) { events << t; }, options);
    QPlainTextEdit* edit = top<RvInputDialog>()->field()->plainTextEdit();
    QTest::keyClicks(edit, QStringLiteral("a"));
    // Without altEnterNewLine, plain Enter belongs to the editor: it adds a line and the dialog
    // does not confirm.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\n"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ChoiceDialogTest, MiddleButtonClosesThenHandsOverTheText)
{
    RvInputDialogOptions options;
    options.middleBtnText = QStringLiteral("随机");
    options.defValue = QStringLiteral("x");
    // Looks at the overlay at the moment of the call, so the prefix records whether the dialog had
    // already gone when the text arrived.
    options.onMiddleBtnClick = [this](const QString& t) { events << (overlay->topRoute() ? "open:" : "closed:") + t; };
    RvDialog::showInputDialog(QStringLiteral("名字"), [](const QString&) {}, options);
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog->middleWell(), nullptr);
    tap(dialog->middleWell());
    EXPECT_EQ(events, QStringList{QStringLiteral("closed:x")});
}

TEST_F(ChoiceDialogTest, InputHeightIsCappedButItsButtonsStayReachable)
{
    makeHost(1280, 720);
    // Twelve labels below the input ask for more height than the cap of 350 allows.
    QList<QWidget*> below;
    for (int i = 0; i < 12; ++i)
        below << new QLabel(QStringLiteral("附加说明 %1").arg(i));
    RvInputDialogOptions options;
    options.customWidgetsBelowInput = below;
    RvDialog::showInputDialog(QStringLiteral("很多内容"), [](const QString&) {}, options);
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isCapped());
    EXPECT_EQ(dialog->height(), 350);
    // The body scrolls; the button row stays inside the card.
    EXPECT_GT(dialog->scrollArea()->verticalScrollBar()->maximum(), 0);
    const QRect confirm(dialog->confirmWell()->mapTo(dialog, QPoint(0, 0)), dialog->confirmWell()->size());
    EXPECT_LE(confirm.bottom(), dialog->height());

    // The capped dialog has to go first, so that the later top<>() finds the second one.
    overlay->popTop();
    RvInputDialogOptions lines;
    lines.multiline = true;
    // Six lines plus one label still fit under the cap, so a field of this size needs no scrolling
    // body.
    lines.maxLines = 6;
    lines.customWidgetsBelowInput = {new QLabel(QStringLiteral("x"))};
    RvDialog::showInputDialog(QStringLiteral("六行"), [](const QString&) {}, lines);
    EXPECT_FALSE(top<RvInputDialog>()->isCapped());
}

TEST_F(ChoiceDialogTest, ListDialogLabelsAndSelection)
{
    // Three kinds of item are covered: a string is its own label, a map is labelled by its "title"
    // entry, and the number 42 gets an empty label but still a row.
    QVariantMap map{{QStringLiteral("title"), QStringLiteral("B")}};
    std::optional<std::pair<int, QVariant>> chosen;
    RvDialog::showListDialog({QStringLiteral("A"), map, 42}, [&](int i, const QVariant& item) {
        EXPECT_EQ(overlay->topRoute(), nullptr); // closed first
        chosen = {i, item};
    });
    auto* dialog = top<RvListDialog>();
    ASSERT_NE(dialog, nullptr);
    QStringList labels;
    for (auto* row : dialog->rows())
        labels << row->findChild<QLabel*>()->text();
    EXPECT_EQ(labels, (QStringList{"A", "B", ""}));
    EXPECT_EQ(dialog->rows().first()->height(), 50);
    EXPECT_EQ(dialog->width(), 450);
    saveScreenshot(host.get(), QStringLiteral("dialog-list"));
    tap(dialog->rows()[1]);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->first, 1);
    // The callback receives the original item, here the whole map, and not the label shown for it.
    EXPECT_EQ(chosen->second.toMap(), map);
}

TEST_F(ChoiceDialogTest, ListDialogOfNothingOpensNothingAndLongListsScroll)
{
    // An empty list opens no route, so a caller gets neither a dialog nor a selection callback.
    RvDialog::showListDialog({}, [](int, const QVariant&) {});
    EXPECT_EQ(overlay->topRoute(), nullptr);
    QVariantList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("第%1项").arg(i);
    // The label function wins over the item's own text: row 3 reads 行3 although its item is 第3项.
    // At 50 per row, twelve rows would need 600, twice the height the dialog takes.
    RvDialog::showListDialog(many, [](int, const QVariant&) {},
                             [](int i, const QVariant&) { return QStringLiteral("行%1").arg(i); });
    auto* dialog = top<RvListDialog>();
    EXPECT_EQ(dialog->height(), 300);
    EXPECT_EQ(dialog->rows()[3]->findChild<QLabel*>()->text(), QStringLiteral("行3"));
}

TEST_F(ChoiceDialogTest, ReasonDialogSizesAndScrolls)
{
    // A row is 48 * 1.40625 = 67.5 high, and 74 is added once. With three choices to a row, 7
    // choices need 3 rows, giving 276.5. 20 would need 7 rows but stop at 6, giving 479. An empty
    // list still gets one row, giving 141.5.
    EXPECT_NEAR(RvReasonDialog::cardHeight(450, 7), 48 * 1.40625 * 3 + 74, 1e-9);
    EXPECT_NEAR(RvReasonDialog::cardHeight(450, 20), 48 * 1.40625 * 6 + 74, 1e-9);
    EXPECT_NEAR(RvReasonDialog::cardHeight(450, 0), 48 * 1.40625 + 74, 1e-9);

    // Records which indices the label function is asked for, which shows how many cells were
    // really built.
    QList<int> asked;
    bool closed = false;
    RvDialog::showReasonDialog([this](int i) { events << QString::number(i); }, 450,
                               [&](int i) {
                                   asked << i;
                                   return QStringLiteral("分类%1").arg(i);
                               },
                               QStringLiteral("选择分类"), 40, [&] { closed = true; });
    auto* dialog = top<RvReasonDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(450, 479));
    EXPECT_NEAR(dialog->cellSize().width() / dialog->cellSize().height(), 92.0 / 33.0, 1e-9);
    EXPECT_GT(dialog->scrollArea()->verticalScrollBar()->maximum(), 0);
    // Only visible cells were built.
    EXPECT_LT(asked.size(), 40);
    saveScreenshot(host.get(), QStringLiteral("dialog-reason"));
    // Index 4 is within the cells already built, so it can be tapped without scrolling.
    tap(dialog->builtCells()[4]);
    EXPECT_EQ(events, QStringList{"4"});
    // The closing callback may run after the tap has returned, hence the wait rather than a direct
    // check.
    ASSERT_TRUE(waitUntil([&] { return closed; })) << "closed";
}

TEST_F(ChoiceDialogTest, SevenChoicesFitWithoutScrolling)
{
    RvDialog::showReasonDialog([](int) {}, 450, [](int i) { return QString::number(i); }, QStringLiteral("t"), 7);
    auto* dialog = top<RvReasonDialog>();
    EXPECT_EQ(dialog->height(), 277); // 276.5 rounded
    // Seven choices take three rows, below the limit of six, so the card grows to fit them and
    // every cell is built at once.
    EXPECT_EQ(dialog->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(dialog->builtCells().size(), 7);
}
