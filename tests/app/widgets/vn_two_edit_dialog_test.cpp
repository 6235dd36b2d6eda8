/*
 * Drives a dialog with two text fields: opening it, typing, confirming with button or Enter, and
 * closing it in several ways. The fixture's open() shows the dialog on the overlay, stores what
 * the confirm callback delivers and counts dismissals, and the tests compare those records.
 * Confirming hands over the texts and carets but leaves the dialog open, so closing is a separate
 * step for the caller. The dismiss callback may follow the close a little later, so the tests wait
 * for it.
 */
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "tests/support/overlay_fixture.h"
#include "tests/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// One call of the confirm callback. The defaulted == compares texts and carets together, so a
// whole list of calls can be checked at once. A caret of -1 stands for a field that has not held
// one yet.
struct Confirmed {
    QString first, second;
    int caret1, caret2;
    bool operator==(const Confirmed&) const = default;
};

class VnTwoEditDialogTest : public OverlayFixture {
protected:
    // Takes the options by value because it puts its own counter into onDismiss, replacing one a
    // test may have set. The wait uses EXPECT_TRUE since ASSERT_TRUE cannot stand in a function
    // that returns a value.
    VnTwoEditDialog* open(bool multiline1, VnTwoEditOptions options = {})
    {
        options.onDismiss = [this] { ++dismissed; };
        VnTwoEditDialog* dialog = VnTwoEditDialog::show(
            QStringLiteral("名称（必填）"), QStringLiteral("自动替换成的文字（注意光标停留位置）"), multiline1,
            [this](const QString& a, const QString& b, int c1, int c2) { confirmed.push_back({a, b, c1, c2}); },
            QStringLiteral("新建自动替换"), options);
        // The first field takes the keyboard once the dialog is on screen.
        EXPECT_TRUE(waitUntil([&] { return dialog->firstField()->hasFocus(); }));
        return dialog;
    }

    std::vector<Confirmed> confirmed;
    int dismissed = 0;
};

TEST_F(VnTwoEditDialogTest, AnOutsideTapKeepsItOpenAndEmptyFieldsConfirmAsEmpty)
{
    VnTwoEditDialog* dialog = open(false);
    saveScreenshot(host.get(), QStringLiteral("two_edit_dialog"));
    clickAt(QPoint(5, 5));
    EXPECT_EQ(top<VnTwoEditDialog>(), dialog);
    tap(dialog->confirmButton());
    EXPECT_EQ(confirmed, (std::vector<Confirmed>{{"", "", 0, -1}})) << "the second field never held a caret";
    EXPECT_EQ(top<VnTwoEditDialog>(), dialog) << "the caller closes it";
}

TEST_F(VnTwoEditDialogTest, StartTextsPutTheCaretAtTheirEnd)
{
    VnTwoEditOptions options;
    options.def1 = QStringLiteral("abc");
    options.def2 = QStringLiteral("替换后");
    VnTwoEditDialog* dialog = open(false, options);
    EXPECT_EQ(dialog->firstField()->lineEdit()->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialog->firstField()->lineEdit()->cursorPosition(), 3);
    tap(dialog->confirmButton());
    // Both texts are three characters long, hence 3 and 3. The second field was never focused, yet
    // its start text has given it a caret, unlike the empty field that reports -1.
    EXPECT_EQ(confirmed, (std::vector<Confirmed>{{"abc", "替换后", 3, 3}}));

    // The caret the writer leaves in the second field is what the caller gets.
    QLineEdit* second = dialog->secondField()->lineEdit();
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Home);
    // Home puts the caret at 0 and Right moves it to 1. The first confirm left the dialog open, so
    // this tap adds a second record and the check reads the last one.
    QTest::keyClick(second, Qt::Key_Right);
    tap(dialog->confirmButton());
    EXPECT_EQ(confirmed.back().caret2, 1);
}

TEST_F(VnTwoEditDialogTest, EnterConfirmsOnlyFromSingleLineFields)
{
    struct Row {
        const char* name;
        bool multiline1;
        bool multiline2;
        bool inSecond;
        bool confirms;
    };
    const Row rows[] = {
        {"single-line first field", false, false, false, true},
        {"multi-line first field adds a line", true, false, false, false},
        {"single-line second field", false, false, true, true},
        {"multi-line second field adds a line", false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        confirmed.clear();
        VnTwoEditOptions options;
        options.multiline2 = row.multiline2;
        VnTwoEditDialog* dialog = open(row.multiline1, options);
        RvTextFiled* field = row.inSecond ? dialog->secondField() : dialog->firstField();
        RvTextEditingController* controller = row.inSecond ? dialog->secondController() : dialog->firstController();
        // The rows mix single-line and multi-line fields, so the test goes through editor() and
        // not lineEdit().
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("x"));
        QTest::keyClick(field->editor(), Qt::Key_Return);
        EXPECT_EQ(confirmed.size(), row.confirms ? 1u : 0u);
        // Return in a single-line field confirms and leaves the text as x; in a multi-line field
        // it becomes part of the text, and no record is made.
        EXPECT_EQ(controller->text(), row.confirms ? QStringLiteral("x") : QStringLiteral("x\n"));
        dialog->close();
        // The closed dialog must be off the overlay before the next row opens its own.
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }
}

TEST_F(VnTwoEditDialogTest, DismissRunsAfterCancelEscAndTheCallersClose)
{
    VnTwoEditDialog* dialog = open(false);
    tap(dialog->cancelButton());
    EXPECT_EQ(overlay->topRoute(), nullptr);
    // The route is gone as soon as the tap returns, but the callback may run later, so the count
    // is waited for. It also goes up by exactly one per dialog.
    ASSERT_TRUE(waitUntil([&] { return dismissed == 1; }));

    dialog = open(false);
    QTest::keyClick(dialog->firstField()->editor(), Qt::Key_Escape);
    EXPECT_EQ(overlay->topRoute(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return dismissed == 2; }));

    dialog = open(false);
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return dismissed == 3; }));
    // None of the three ways out counts as a confirmation.
    EXPECT_TRUE(confirmed.empty());
}

TEST_F(VnTwoEditDialogTest, EveryShowStartsEmptyAndTheBottomViewFollowsTheSecondField)
{
    auto* extra = new QLabel(QStringLiteral("标记颜色"));
    VnTwoEditOptions options;
    options.customBottomView = extra;
    options.customWidth = 500;
    VnTwoEditDialog* dialog = open(true, options);
    EXPECT_EQ(dialog->width(), 500);
    // The two widgets may have different parents, so their own y() values could not be compared;
    // mapTo brings both into the dialog's coordinates.
    EXPECT_GT(extra->mapTo(dialog, QPoint(0, 0)).y(), dialog->secondField()->mapTo(dialog, QPoint(0, 0)).y());
    QTest::keyClicks(dialog->firstField()->editor(), QStringLiteral("old"));
    dialog->close();
    dialog = open(true);
    // The text typed into the closed dialog must not come back: the fields start from the options
    // of this show, which has no start text.
    EXPECT_EQ(dialog->firstController()->text(), QString());
}

} // namespace
