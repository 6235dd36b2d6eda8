// The toolbar's table and the list rules over a stored choice: defaults, no chapter, unknown and
// repeated ids, and the dialog's remove and move by shown position.
#include "app/pages/my_book/edit_chapter/entity/edit_action_menu_data.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace edit_action_menus;

// Actions are reduced to their ids in order, so a comparison checks both which actions are listed
// and where they stand.
QStringList ids(const QList<EditActionMenuData>& actions)
{
    QStringList result;
    for (const EditActionMenuData& data : actions)
        result.append(data.id);
    return result;
}

// Empty parts are skipped, so an empty text gives an empty list and not a list holding one empty
// id.
QStringList split(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts); }

TEST(EditActionMenuDataTest, TheTableHoldsSeventeenActionsWithPackagedIcons)
{
    ASSERT_EQ(allMenuMap().size(), 17);
    EXPECT_EQ(find(QStringLiteral("reformat"))->icon, QStringLiteral("is_svg_reformat.svg"));
    EXPECT_EQ(find(QStringLiteral("delete"))->longLabel, QStringLiteral("移动到废纸篓"));
    EXPECT_EQ(find(QStringLiteral("nope")), nullptr);
    QStringList secondary;
    // The fixed entries of the more menu are checked along with the table, since their icons too
    // must exist in the compiled resources. The secondary list is gathered in the same order, so
    // the last check fixes that order as well.
    for (const EditActionMenuData& data : allMenuMap() + fixedMoreEntries()) {
        SCOPED_TRACE(data.id.toStdString());
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + data.iconPath())) << data.icon.toStdString();
        if (data.hasSecondaryTap)
            secondary.append(data.id);
    }
    EXPECT_EQ(secondary, split("findAndReplace,delete"));
}

TEST(EditActionMenuDataTest, TheDefaultChoiceLeavesSixActionsAndTheFixedEntriesToTheMoreMenu)
{
    EXPECT_EQ(defaultValue(), split("undo,redo,toggleWord,reformat,findAndReplace,fullScreen,blackHouse,copy,export,"
                                    "delete,history"));
    // Every default id is known to the table, so the shown actions match the stored choice one for
    // one. Of the 17 actions 11 are chosen, which leaves 6, and the 3 fixed entries bring the more
    // menu to 9.
    EXPECT_EQ(ids(inUseActions(defaultValue(), true, false)), defaultValue());
    EXPECT_EQ(ids(unUseActions(defaultValue())),
              split("minGanWord,relations,nameHelper,webHelper,readChapter,attention,shortcut,customSideTab,"
                    "customMenu"));
    // An empty choice offers the whole table and the fixed entries.
    EXPECT_EQ(unUseActions({}).size(), 20);
    // An empty choice stays empty and does not fall back to the defaults, while the more menu then
    // holds 17 + 3 = 20 entries.
    EXPECT_TRUE(inUseActions({}, true, false).isEmpty());
}

// The chapter and dark-room flags filter only the toolbar. unUseActions takes the stored choice
// alone, so its 9 entries stay the same in every row.
TEST(EditActionMenuDataTest, WithoutAChapterOnlyFullScreenStaysAndNotInTheDarkRoom)
{
    struct Row {
        const char* what;
        bool hasChapter;
        bool blackHouse;
        QStringList shown;
    };
    const std::vector<Row> rows = {
        {"chapter open", true, false, defaultValue()},
        {"no chapter", false, false, split("fullScreen")},
        {"no chapter in the dark room", false, true, {}},
        {"chapter open in the dark room", true, true, defaultValue()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ids(inUseActions(defaultValue(), row.hasChapter, row.blackHouse)), row.shown);
        EXPECT_EQ(unUseActions(defaultValue()).size(), 9) << "the more menu does not change";
    }
}

// An id the table does not know is hidden but kept in the stored list, so editing the toolbar does
// not lose it. Remove and move take shown positions, which have to be translated to stored ones:
// shown 0, 1 and 2 are stored 0, 2 and 3 here.
TEST(EditActionMenuDataTest, UnknownIdsAreNotShownAndDoNotShiftShownPositions)
{
    const QStringList stored = split("undo,fromNewerVersion,redo,copy");
    EXPECT_EQ(ids(inUseActions(stored, true, false)), split("undo,redo,copy"));
    EXPECT_FALSE(unUseActions(stored).isEmpty());
    // Shown position 1 is redo, whatever stands between.
    EXPECT_EQ(removeShown(stored, 1), split("undo,fromNewerVersion,copy"));
    struct Row {
        const char* what;
        int from, to;
        QStringList expected;
    };
    // Moving right puts the action just after the one shown at the target, and moving left puts it
    // just before. Three actions are shown, so target 3 is out of range and the stored list comes
    // back unchanged, as it does for a move onto itself.
    const std::vector<Row> rows = {
        {"first to last", 0, 2, split("redo,fromNewerVersion,copy,undo")},
        {"last to first", 2, 0, split("copy,fromNewerVersion,undo,redo")},
        {"one step right", 1, 2, split("undo,fromNewerVersion,copy,redo")},
        {"out of range", 0, 3, stored},
        {"onto itself", 1, 1, stored},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(moveShown(stored, row.from, row.to), row.expected);
    }
}

TEST(EditActionMenuDataTest, ARepeatedIdShowsTwiceAndIsStoredOnce)
{
    const QStringList stored = split("copy,undo,copy,nope,undo");
    EXPECT_EQ(ids(inUseActions(stored, true, false)), split("copy,undo,copy,undo"));
    // Only the first occurrence of each id is written, in its original place, and the unknown id
    // is written too.
    EXPECT_EQ(toStoredText(stored), QStringLiteral("copy,undo,nope"));
    EXPECT_EQ(toStoredText({}), QString());
    // Removing one of the two copies keeps the action chosen.
    EXPECT_EQ(ids(inUseActions(removeShown(stored, 2), true, false)), split("copy,undo,undo"));
}

TEST(EditActionMenuDataTest, TheDarkRoomTooltipNamesModeTargetAndProgressOnlyWhileOn)
{
    // While the mode is off, the other arguments are ignored and only the title is returned.
    EXPECT_EQ(blackHouseTooltip(false, 1, 30, QStringLiteral("分钟"), QStringLiteral("10%")), QStringLiteral("小黑屋"));
    // Mode 0 is worded as a word count and mode 2 as active time. The unit is joined straight to
    // the target number, and the progress text is taken as given.
    EXPECT_EQ(blackHouseTooltip(true, 0, 3000, QStringLiteral("字"), QStringLiteral("50%")),
              QStringLiteral("小黑屋\n锁定方式：码字字数\n设定目标：3000字\n完成进度：50%"));
    EXPECT_EQ(blackHouseTooltip(true, 2, 30, QStringLiteral("分钟"), QStringLiteral("0%")),
              QStringLiteral("小黑屋\n锁定方式：活跃时长\n设定目标：30分钟\n完成进度：0%"));
}

} // namespace
