/*
 * Exercises the dialog that names a new chapter and picks its volume: what it opens with, what it
 * hands over, and how it proposes a name. open() shows it on the overlay host with both callbacks
 * writing to one log, so a test can compare the order of confirmation and dismissal as well as
 * their content. Volumes and chapters are listed last first, and the proposals depend on that
 * order.
 */
#include "app/pages/my_book/add_chapter_dialog.h"

#include "app/pages/my_book/juan_drop_menu.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Titles are kept in the order given, so the first one is the volume's last chapter. The list is
// assigned before the loop, which leaves a volume without titles with an empty list rather than
// none.
WriteJuanBox volume(qint64 id, const QString& name, const QStringList& chaptersLastFirst)
{
    WriteJuanBox juan;
    juan.id = id;
    juan.name = name;
    juan.chapters = QList<WriteChapterBox>{};
    for (const QString& title : chaptersLastFirst) {
        WriteChapterBox chapter;
        chapter.name = title;
        juan.chapters->append(chapter);
    }
    return juan;
}

class AddChapterDialogTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        // The global settings live in a temporary folder and are reset in TearDown(), so no test
        // sees the settings of another.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        RvGlobal::reset();
        OverlayFixture::TearDown();
    }

    // Returns null if no dialog card is on top or its content is of another type; callers assert
    // on that before using it.
    AddChapterDialog* open(const std::optional<WriteJuanBox>& preselected, bool hideJuan)
    {
        AddChapterDialog::Options options;
        options.hideJuan = hideJuan;
        options.onDismiss = [this] { log << u"dismiss"_s; };
        AddChapterDialog::show(u"第6章"_s, juans, [this](const std::optional<WriteJuanBox>& juan, const QString& name) {
            // An entry reads "confirm 2 楔子": volume id, then the name as received. Id 0 stands for
            // a confirmation without a volume.
            log << u"confirm %1 %2"_s.arg(juan ? juan->id : 0).arg(name);
        }, preselected, options);
        auto* card = top<RvCustomDialog>();
        return card ? qobject_cast<AddChapterDialog*>(card->content()) : nullptr;
    }
    bool closed() const { return overlay->topRoute() == nullptr; }

    QTemporaryDir prefs;
    // Index 0 is volume 3 without chapters, index 1 volume 2 ending in 第5章, index 2 volume 1
    // ending in 第三十章. Rows of the drop-down match these indexes, not the ids.
    const QList<WriteJuanBox> juans{volume(3, u"第三卷"_s, {}), volume(2, u"第二卷"_s, {u"第5章"_s, u"第4章"_s}),
                                    volume(1, u"第一卷"_s, {u"第三十章"_s})};
    QStringList log;
};

TEST_F(AddChapterDialogTest, OpensOnThePreselectedVolumeWithTheProposedNameAndTheFocusInTheField)
{
    struct Case {
        const char* what;
        std::optional<WriteJuanBox> preselected;
        bool hideJuan;
        qint64 selected;
    };
    // With nothing passed in, the head of the list wins, which is the latest volume, id 3. Hiding
    // the volumes removes the drop-down but keeps the selection.
    const Case cases[] = {
        {"nominal: the volume passed in", juans.at(1), false, 2},
        {"edge: none passed takes the first of the list", std::nullopt, false, 3},
        {"edge: hidden volumes show no drop-down", juans.at(2), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddChapterDialog* dialog = open(c.preselected, c.hideJuan);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->selectedJuan()->id, c.selected);
        EXPECT_EQ(dialog->juanMenu() == nullptr, c.hideJuan);
        if (dialog->juanMenu())
            EXPECT_EQ(dialog->juanMenu()->currentData().toLongLong(), c.selected);
        EXPECT_EQ(dialog->name(), u"第6章"_s);
        // 第6章 is three characters long, so position 3 lies behind the last one.
        EXPECT_EQ(dialog->nameField()->lineEdit()->cursorPosition(), 3) << "the caret at the end";
        // Focus may arrive only after the event loop has run, so it is waited for rather than read
        // at once.
        ASSERT_TRUE(waitUntil([&] { return dialog->nameField()->lineEdit()->hasFocus(); }));
        // The fields once stood at their natural ~205 px in the middle of the 450 px card.
        const int card = top<RvCustomDialog>()->width();
        EXPECT_EQ(card, 450);
        // 450 less 20 on both sides and 2 of tolerance: at least 408 pixels. The drop-down below
        // is allowed 12 for its frame, so at least 398.
        EXPECT_GE(dialog->nameField()->width(), card - 2 * 20 - 2) << "the name field fills the dialog";
        if (dialog->juanMenu())
            EXPECT_GE(dialog->juanMenu()->width(), card - 2 * 20 - 12) << "so does the drop-down in its frame";
        if (!c.hideJuan)
            saveScreenshot(host.get(), u"add_chapter_dialog"_s);
        RvModalRoute::closeRouteOf(dialog);
        ASSERT_TRUE(waitUntil([&] { return log.endsWith(u"dismiss"_s); }));
    }
}

// Button and Enter key lead to the same two log entries. The name is not corrected or refused: an
// empty one is handed over empty, as "confirm 2 " with nothing behind the space.
TEST_F(AddChapterDialogTest, ConfirmHandsOverTheVolumeAndTheTextAsTypedThenDismisses)
{
    struct Case {
        const char* what;
        bool hideJuan;
        QString typed;
        std::function<void(AddChapterDialog*)> confirm;
        QString expected;
    };
    const Case cases[] = {
        {"nominal: 确认 with the typed name", false, u"第6章 夜"_s,
         [this](AddChapterDialog*) { tap(top<RvCustomDialog>()->rightWell()); },
         u"confirm 2 第6章 夜"_s},
        {"nominal: Enter in the field", false, u"楔子"_s,
         [](AddChapterDialog* d) { QTest::keyClick(d->nameField()->lineEdit(), Qt::Key_Return); },
         u"confirm 2 楔子"_s},
        {"edge: an empty name is handed over empty", false, QString(),
         [this](AddChapterDialog*) { tap(top<RvCustomDialog>()->rightWell()); },
         u"confirm 2 "_s},
        {"edge: hidden volumes confirm the preselected one", true, u"第6章"_s,
         [this](AddChapterDialog*) { tap(top<RvCustomDialog>()->rightWell()); },
         u"confirm 2 第6章"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        AddChapterDialog* dialog = open(juans.at(1), c.hideJuan);
        ASSERT_NE(dialog, nullptr);
        // Typing starts only after the field has the focus, so the Enter case acts on a dialog
        // that has finished opening.
        ASSERT_TRUE(waitUntil([&] { return dialog->nameField()->lineEdit()->hasFocus(); }));
        dialog->nameField()->controller()->setText(c.typed);
        c.confirm(dialog);
        ASSERT_TRUE(waitUntil([&] { return log.size() == 2; }));
        EXPECT_EQ(log, (QStringList{c.expected, u"dismiss"_s})) << "once, then the dismissal";
        EXPECT_TRUE(closed());
    }
}

// Three ways out that must not confirm: exactly one log entry, the dismissal.
TEST_F(AddChapterDialogTest, CancelEscapeAndAClickOutsideOnlyDismiss)
{
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"取消", [this] { tap(top<RvCustomDialog>()->leftWell()); }},
        {"Esc", [this] { QTest::keyClick(overlay->topRoute(), Qt::Key_Escape); }},
        {"outside", [this] { clickAt(QPoint(2, host->height() - 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ASSERT_NE(open(std::nullopt, false), nullptr);
        c.close();
        ASSERT_TRUE(waitUntil([&] { return !log.isEmpty(); }));
        EXPECT_EQ(log, QStringList{u"dismiss"_s});
    }
}

// Choosing a volume replaces the name, even a half-typed one, by the number after that volume's
// last chapter, and keeps its way of writing numbers.
TEST_F(AddChapterDialogTest, PickingAVolumeProposesAfterItsLastChapter)
{
    AddChapterDialog* dialog = open(juans.at(1), false);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* what;
        int row;
        QString proposed;
    };
    // 第三十章 leads to 第三十一章. Volume 2 lists 第5章 before 第4章, so the first entry counts and gives 第6章.
    // Without chapters, the count starts at 第1章.
    const Case cases[] = {
        {"nominal: Chinese numerals continue", 2, u"第三十一章"_s},
        {"nominal: after the last chapter, the first of the list", 1, u"第6章"_s},
        {"edge: an empty volume starts at 1", 0, u"第1章"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->nameField()->controller()->setText(u"打了一半"_s);
        dialog->juanMenu()->setCurrentIndex(c.row);
        // Emitted by hand after the index is set, because in Qt activated is the signal for a
        // user's choice and a change made by code does not send it.
        Q_EMIT dialog->juanMenu()->activated(c.row);
        EXPECT_EQ(dialog->name(), c.proposed);
        EXPECT_EQ(dialog->selectedJuan()->id, juans.at(c.row).id);
        EXPECT_TRUE(dialog->nameField()->lineEdit()->hasFocus());
    }
}

} // namespace
