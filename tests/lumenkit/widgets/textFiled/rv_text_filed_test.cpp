/*
 * Types into a text field and checks what reaches its callbacks, its controller and the inner
 * editor. The fixture's make puts a field into a fresh active window, and the tests then send keys
 * or set text from the controller's side. Text has to travel both ways, with formatters and the
 * length limit applied to typing. Delayed callbacks, focus changes and growth in height are
 * awaited, since they arrive through the event loop.
 */
#include "lumenkit/utils/text_input_format_utils.h"
#include "support/wait_until.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TextFiledTest : public ::testing::Test {
protected:
    // Each call replaces the window and so deletes the field from the call before. Pointers from
    // an earlier make must not be used afterwards.
    RvTextFiled* make(RvTextFiledOptions options)
    {
        window = std::make_unique<QWidget>();
        // The window is the parent and owns the field, so tests do not delete it unless its
        // removal is what they check.
        auto* field = new RvTextFiled(options, window.get());
        field->setGeometry(0, 0, 300, 60);
        window->resize(320, 120);
        window->show();
        window->activateWindow();
        // Focus only moves within an active window, so the tests on focus depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return field;
    }

    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(TextFiledTest, DelayedCallbackFiresOnceAfterTheLastChange)
{
    QStringList changes;
    QStringList delayed;
    RvTextFiledOptions options;
    options.onChanged = [&](const QString& t) { changes << t; };
    options.onDelayChanged = [&](const QString& t) { delayed << t; };
    options.delayMilliseconds = 50;
    auto* field = make(options);
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abcde"));
    // One change per key and still no delayed call, because each key starts the 50 ms again. Only
    // the final text is delivered.
    EXPECT_EQ(changes.size(), 5);
    EXPECT_TRUE(delayed.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return delayed == QStringList{QStringLiteral("abcde")}; })) << "delayed == QStringList{QStringLiteral(\"abcde\")}";
    EXPECT_FALSE(field->isDelayPending()); // nothing more is due
    // Starts the delay without any edit, and the callback must then come a second time.
    field->startTimer();
    EXPECT_TRUE(field->isDelayPending());
    ASSERT_TRUE(waitUntil([&] { return delayed.size() == 2; })) << "delayed.size() == 2";
}

TEST_F(TextFiledTest, RemovedFieldNeverCallsItsDelayedCallback)
{
    bool fired = false;
    RvTextFiledOptions options;
    options.onDelayChanged = [&](const QString&) { fired = true; };
    options.delayMilliseconds = 30;
    auto* field = make(options);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    // Makes sure a call really is due, or deleting the field would prove nothing.
    ASSERT_TRUE(field->isDelayPending());
    // The pending timer belongs to the field and goes with it.
    QPointer<QTimer> pending = field->findChild<QTimer*>();
    ASSERT_TRUE(pending);
    // Deleted within the 30 ms. The QPointer turns null with the timer, which shows that no later
    // call can come, without waiting for one.
    delete field;
    EXPECT_FALSE(pending);
    EXPECT_FALSE(fired);
}

TEST_F(TextFiledTest, FormattersApplyToEveryEditAndReachTheController)
{
    RvTextEditingController controller;
    RvTextFiledOptions options;
    options.controller = &controller;
    options.inputFormatters = TextInputFormatUtils::integer();
    auto* field = make(options);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("0a5"));
    // The letter is refused and the leading zero does not stay, so 0a5 ends as 5 in both the
    // editor and the controller.
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("5"));
    EXPECT_EQ(controller.text(), QStringLiteral("5"));
    // Now the other direction: text set on the controller appears in the editor with the caret
    // behind it, at 2.
    controller.setText(QStringLiteral("42"));
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("42"));
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 2);
}

TEST_F(TextFiledTest, MaxLengthLimitsTypingWithoutACounter)
{
    RvTextFiledOptions options;
    options.maxLength = 6;
    auto* field = make(options);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("12345678"));
    // Eight keys are sent and the last two are dropped. No controller was given, so this reads the
    // one the field provides.
    EXPECT_EQ(field->controller()->text(), QStringLiteral("123456"));
}

TEST_F(TextFiledTest, HintDefaultsAndDisabledHintIsHidden)
{
    auto* field = make({});
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("请输入"));
    EXPECT_EQ(field->hintColor(), QColor(0xFFBFBFBF));

    RvTextFiledOptions disabled;
    disabled.enabled = false;
    // A hidden hint is one with a fully transparent colour, so the alpha value is what tells the
    // cases apart.
    EXPECT_EQ(make(disabled)->hintColor().alpha(), 0);
    disabled.showHintWhenDisabled = true;
    EXPECT_NE(make(disabled)->hintColor().alpha(), 0);
}

TEST_F(TextFiledTest, BorderFollowsTheFocus)
{
    std::vector<bool> focus;
    RvTextFiledOptions options;
    options.showBorder = true;
    options.onFocusChange = [&](bool f) { focus.push_back(f); };
    auto* field = make(options);
    auto* other = new QLineEdit(window.get());
    other->setGeometry(0, 70, 100, 30);
    other->show();
    other->setFocus();
    // The focus must have left the field before the records are cleared, or a late loss would end
    // up among the changes counted below.
    ASSERT_TRUE(waitUntil([&] { return !field->hasFocus(); })) << "!field->hasFocus()";
    focus.clear();
    EXPECT_EQ(field->borderColor(), QColor(0xFFEBEBEB));
    field->lineEdit()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); })) << "field->hasFocus()";
    EXPECT_EQ(field->borderColor(), QColor(0xFF3A559B));
    other->setFocus();
    ASSERT_TRUE(waitUntil([&] { return !field->hasFocus(); })) << "!field->hasFocus()";
    EXPECT_EQ(field->borderColor(), QColor(0xFFEBEBEB));
    // One gain and one loss, in that order and without repeats.
    EXPECT_EQ(focus, (std::vector<bool>{true, false}));
}

TEST_F(TextFiledTest, SingleLineSubmitsOnEnterAndHoldsNoLineFeed)
{
    QString submitted;
    RvTextFiledOptions options;
    options.onSubmitted = [&](const QString& t) { submitted = t; };
    auto* field = make(options);
    field->lineEdit()->setFocus();
    // Sent as a single key event that carries the text, since these characters have no key of
    // their own for keyClicks to press.
    QTest::sendKeyEvent(QTest::Click, field->lineEdit(), Qt::Key_unknown, QStringLiteral("第1卷"), Qt::NoModifier);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringLiteral("第1卷"));
    // insert does not pass through the keyboard, so this covers line feeds that arrive in a block
    // of text, as with pasting.
    field->lineEdit()->insert(QStringLiteral("a\nb"));
    EXPECT_FALSE(field->controller()->text().contains(QLatin1Char('\n')));
}

TEST_F(TextFiledTest, ObscuredFieldShowsBullets)
{
    RvTextFiledOptions options;
    options.obscureText = true;
    auto* field = make(options);
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    // 8226 is the decimal code of the bullet character, which the style sheet sets as the password
    // sign.
    EXPECT_TRUE(field->lineEdit()->styleSheet().contains(QStringLiteral("8226")));
}

TEST_F(TextFiledTest, ControlledTextAndInitialText)
{
    RvTextEditingController controller(QStringLiteral("old"));
    // Placed before the field exists, so the check below can tell whether taking over the initial
    // text moves it.
    controller.setSelection(RvTextSelection::collapsed(1));
    RvTextFiledOptions options;
    options.controller = &controller;
    options.initialText = QStringLiteral("新文本");
    auto* field = make(options);
    // The initial text wins over what the controller already held.
    EXPECT_EQ(controller.text(), QStringLiteral("新文本"));
    EXPECT_EQ(controller.selection(), RvTextSelection::collapsed(1)); // the caret did not move

    field->setText(QStringLiteral("受控"));
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("受控"));
    // Unlike the initial text, setText puts the caret at the end, which is 2 for two characters.
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 2);
}

TEST_F(TextFiledTest, MultiLineGrowsWithItsTextUnlessLinesAreGiven)
{
    RvTextFiledOptions options;
    options.multiline = true;
    auto* field = make(options);
    const int oneLine = field->plainTextEdit()->height();
    field->controller()->setText(QStringLiteral("1\n2\n3\n4"));
    // Four lines must be taller than three single ones; the height includes a fixed margin, so an
    // exact factor of four is not asked for.
    ASSERT_TRUE(waitUntil([&] { return field->plainTextEdit()->height() > oneLine * 3; })) << "field->plainTextEdit()->height() > oneLine * 3";

    options.maxLines = 2;
    // Reuses the options with a line limit. This make deletes the growing field above, so only
    // fixed may be used from here on.
    auto* fixed = make(options);
    const int twoLines = fixed->plainTextEdit()->height();
    fixed->controller()->setText(QStringLiteral("1\n2\n3\n4\n5"));
    // Growth may come through the event loop, so pending events run first; otherwise the height
    // could look unchanged merely because nothing had happened yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(fixed->plainTextEdit()->height(), twoLines);
}
