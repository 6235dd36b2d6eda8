// The library fields' right-click menu: which items it offers, what they do, where it opens.
#include "lumenkit/widgets/textFiled/vn_selection_toolbar.h"

#include "lumenkit/utils/rv_translucency.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/see_through_pixels.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Separators are actions too and have an empty text, so one would show up here as an empty string.
// The exact comparisons below therefore check the order and that nothing else is in the menu.
QStringList labelsOf(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

// Returns the first match, or null when the menu lacks the label. The tests use the result at
// once, so a missing item ends the run with a crash instead of a failed expectation.
QAction* actionNamed(QMenu* menu, const QString& label)
{
    for (QAction* a : menu->actions())
        if (a->text() == label)
            return a;
    return nullptr;
}

struct MenuCase {
    const char* name;
    const char* text;
    bool selectAll;     // the whole text selected
    bool readOnly;
    bool password;
    const char* clipboard;
    QStringList expected;
};

class VnSelectionToolbarTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(VnSelectionToolbarTest, OffersTheItemsThatApply)
{
    const MenuCase& c = GetParam();
    // The clipboard belongs to the whole application. It is set in each case, even to nothing,
    // because text left by the case before would bring in the paste item.
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QLineEdit field(QString::fromUtf8(c.text));
    field.setReadOnly(c.readOnly);
    if (c.password)
        field.setEchoMode(QLineEdit::Password);
    if (c.selectAll)
        field.selectAll();
    // The caller owns the menu. It is declared after the field, so it is destroyed first and never
    // outlives the widget its items act on.
    std::unique_ptr<VnDesktopTextSelectionToolbar> menu(VnDesktopTextSelectionToolbar::editableText(&field));
    EXPECT_EQ(labelsOf(menu.get()), c.expected);
    // The width holds before the menu is ever shown and does not depend on the items, so the case
    // that expects no items checks it as well.
    EXPECT_EQ(menu->width(), 120);
}

// These are compared with the action texts character by character, so a change of wording in the
// menu has to be made here too.
const QString kCut = QStringLiteral("剪切"), kCopy = QStringLiteral("复制"), kPaste = QStringLiteral("粘贴"),
              kAll = QStringLiteral("全选");

INSTANTIATE_TEST_SUITE_P(
    Fields, VnSelectionToolbarTest,
    ::testing::Values(MenuCase{"empty_field_empty_clipboard", "", false, false, false, "", {}},
                      MenuCase{"empty_field_paste_only", "", false, false, false, "x", {kPaste}},
                      MenuCase{"text_without_selection", "abc", false, false, false, "", {kAll}},
                      MenuCase{"whole_text_selected_still_ends_with_select_all", "abc", true, false, false, "x",
                               {kCut, kCopy, kPaste, kAll}},
                      MenuCase{"read_only_never_cuts_or_pastes", "abc", true, true, false, "x", {kCopy, kAll}},
                      MenuCase{"password_never_copies", "abc", true, false, true, "x", {kPaste, kAll}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VnSelectionToolbar, ItemsRunTheFieldsActions)
{
    // Cleared first, so that the text found after the cut can only come from the cut.
    QApplication::clipboard()->clear();
    QPlainTextEdit field;
    field.setPlainText(QStringLiteral("甲乙"));
    std::unique_ptr<VnDesktopTextSelectionToolbar> menu(VnDesktopTextSelectionToolbar::editableText(&field));
    actionNamed(menu.get(), kAll)->trigger();
    EXPECT_EQ(field.textCursor().selectedText(), QStringLiteral("甲乙"));

    // The first menu was built while nothing was selected, when no cut is offered. A new one is
    // built after each action so that it reflects the field's present state.
    menu.reset(VnDesktopTextSelectionToolbar::editableText(&field));
    actionNamed(menu.get(), kCut)->trigger();
    EXPECT_EQ(field.toPlainText(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("甲乙"));

    menu.reset(VnDesktopTextSelectionToolbar::editableText(&field));
    // The cut emptied the field and filled the clipboard, which leaves paste as the one item that
    // applies.
    EXPECT_EQ(labelsOf(menu.get()), QStringList{kPaste});
    actionNamed(menu.get(), kPaste)->trigger();
    EXPECT_EQ(field.toPlainText(), QStringLiteral("甲乙"));
}

TEST(VnSelectionToolbar, ButtonWithoutActionIsDisabled)
{
    VnDesktopTextSelectionToolbar menu(VnEditableTextState{});
    // The empty second argument is the callback. The item is still added to the menu, but with
    // nothing to run it comes out disabled.
    QAction* custom = menu.iconText(VnTextSelectionToolbarButton::getButtonIcon(VnContextMenuButtonType::custom), {},
                                    QStringLiteral("编辑卡片"));
    EXPECT_FALSE(custom->isEnabled());
    QAction* live = menu.iconText({}, [] {}, QStringLiteral("新建标记"));
    EXPECT_TRUE(live->isEnabled());
}

TEST(VnSelectionToolbar, PlacementKeepsTheMenuInsideTheWindow)
{
    // QRect counts its right edge as x + width - 1, hence the + 1 in the rows. In the second row x
    // is 899 - 8 - 120 + 1 = 772, so the menu covers 772 to 891 and leaves 8 pixels free. In the
    // third y is 442, covering 442 to 641.
    const QRect window(100, 50, 800, 600);  // right edge x=899, bottom y=649
    const QSize size(120, 200);
    struct {
        QPoint anchor;
        QPoint expected;
    } rows[] = {
        {{300, 200}, {300, 200}},  // room enough: at the anchor
        {{880, 200}, {899 - 8 - 120 + 1, 200}},  // near the right edge: shifted left just enough
        {{300, 640}, {300, 649 - 8 - 200 + 1}},  // near the bottom: shifted up
        {{90, 40}, {108, 58}},  // above and left of the window: held 8 inside
    };
    for (const auto& row : rows)
        EXPECT_EQ(VnDesktopTextSelectionToolbar::placement(row.anchor, size, window), row.expected)
            << row.anchor.x() << "," << row.anchor.y();
}

TEST(VnSelectionToolbar, LibraryFieldUsesIt)
{
    RvTextFiledOptions options;
    options.initialText = QStringLiteral("正文");
    RvTextFiled field(options);
    // With this policy Qt emits a signal on a right click instead of opening the editor's built-in
    // menu.
    EXPECT_EQ(field.editor()->contextMenuPolicy(), Qt::CustomContextMenu);
    std::unique_ptr<VnDesktopTextSelectionToolbar> menu(field.createContextMenu());
    EXPECT_EQ(labelsOf(menu.get()).last(), kAll);
}

// An uncomposed window shows black wherever it paints nothing or paints with alpha: there the menu
// is square and every pixel of it opaque; where windows are composed it keeps its rounded,
// see-through panel.
TEST(VnSelectionToolbar, TheMenuIsSquareAndOpaqueWhereWindowsCannotBeTranslucent)
{
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent windows" : "no translucent windows");
        // Declared ahead of the menu, so the answer is already in force when the menu is built.
        RvTranslucency::Override platform(translucent);
        QLineEdit field(QStringLiteral("正文"));
        std::unique_ptr<VnDesktopTextSelectionToolbar> menu(VnDesktopTextSelectionToolbar::editableText(&field));
        menu->popup(QPoint(100, 100));
        // The window must be on screen before it is grabbed, or its size and painting may not be
        // final.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        EXPECT_EQ(menu->testAttribute(Qt::WA_TranslucentBackground), translucent);
        const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (translucent) {
            EXPECT_LT(qAlpha(picture.pixel(0, 0)), 255) << "a rounded corner";
            EXPECT_LT(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255) << "a see-through panel";
        } else {
            EXPECT_EQ(seeThroughPixels(picture), 0);
        }
        menu->hide();
    }
}

TEST(RvTranslucency, OnlyPlatformsThatComposeEveryWindowOfferIt)
{
    for (const char* name : {"windows", "cocoa", "wayland", "wayland-egl"})
        EXPECT_TRUE(RvTranslucency::availableOn(QString::fromLatin1(name))) << name;
    // On xcb a compositing manager may or may not be running, so the platform name alone promises
    // nothing.
    for (const char* name : {"xcb", "offscreen", "minimal", "linuxfb", "eglfs", "vnc", ""})
        EXPECT_FALSE(RvTranslucency::availableOn(QString::fromLatin1(name))) << name;
}

} // namespace
