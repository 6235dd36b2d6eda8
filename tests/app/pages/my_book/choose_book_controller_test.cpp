/*
 * Walks a category tree and picks books through the controller alone, with no page on screen. The
 * fixture fills a store, start() loads the top level, and later steps such as addType and goType
 * are checked by reading the public state. A pick ends in closeRequested, whose first argument is
 * a QVariant holding the book.
 */
#include "app/pages/my_book/choose_book_controller.h"

#include "shelf_store_fixture.h"

#include <QSignalSpy>

namespace {

class ChooseBookControllerTest : public ShelfStoreTest {
protected:
    std::unique_ptr<ChooseBookController> open()
    {
        auto controller = std::make_unique<ChooseBookController>();
        controller->start();
        return controller;
    }
    static QStringList shown(const ChooseBookController& c) { return texts(c.state.rows, &WriteBookBox::name); }
};

TEST_F(ChooseBookControllerTest, WalkingIntoSubCategoriesAndBackToTheTop)
{
    const qint64 outer = category(u"外"_s);
    const qint64 inner = category(u"内"_s, outer);
    book(u"深处的书"_s, inner);
    book(u"顶层的书"_s);
    const qint64 empty = category(u"空"_s);

    auto controller = open();
    EXPECT_EQ(shown(*controller), (QStringList{u"外"_s, u"顶层的书"_s, u"空"_s}));
    // A category whose books all lie in its sub-categories still counts them.
    EXPECT_EQ(controller->state.rows.first().childBookCount, 1);
    EXPECT_TRUE(controller->state.coverPath.endsWith(u"cover/"_s));

    controller->addType(u"外"_s, outer);
    controller->addType(u"内"_s, inner);
    EXPECT_EQ(shown(*controller), QStringList{u"深处的书"_s});
    // The path starts with the root crumb 全部作品, so two steps down make three crumbs; goType(0)
    // then cuts it back to that one and returns to id 0.
    EXPECT_EQ(controller->state.path.size(), 3);
    controller->goType(0);
    EXPECT_EQ(controller->state.currentId, 0);
    ASSERT_EQ(controller->state.path.size(), 1);
    EXPECT_EQ(controller->state.path.first().name, u"全部作品"_s);
    EXPECT_EQ(shown(*controller).size(), 3);

    // An empty category shows nothing and keeps its crumbs.
    controller->addType(u"空"_s, empty);
    EXPECT_TRUE(controller->state.rows.isEmpty());
    EXPECT_EQ(controller->state.path.size(), 2);
}

TEST_F(ChooseBookControllerTest, ThePickedBookIsReturnedAsStoredAndADeletedOneIsNot)
{
    const qint64 id = book(u"书"_s);
    const qint64 gone = book(u"被删的书"_s);
    auto controller = open();
    ASSERT_EQ(controller->state.rows.size(), 2);
    // A copy taken before the rename, so it keeps the old name 书. Passing it in at the end shows
    // that the controller reads the book again by its id instead of returning what it was given.
    const WriteBookBox listed = controller->state.rows.first();
    WriteBookBox renamed = stored(id);
    renamed.name = u"改过名的书"_s;
    must(WriteBookDao::update(&renamed));
    must(WriteBookDao::deleteBook(gone));

    QSignalSpy closed(controller.get(), &ChooseBookController::closeRequested);
    // Row 1 is the book just deleted: the rows were loaded before that and still list it. The pick
    // itself brings the level up to date.
    controller->onBookChosen(controller->state.rows.at(1));
    EXPECT_EQ(closed.size(), 0) << "a deleted book is not handed to the caller";
    EXPECT_EQ(shown(*controller), QStringList{u"改过名的书"_s}) << "the level is shown again";

    controller->onBookChosen(listed);
    ASSERT_EQ(closed.size(), 1);
    const QVariant result = closed.first().first();
    ASSERT_EQ(result.metaType(), QMetaType::fromType<WriteBookBox>());
    EXPECT_EQ(result.value<WriteBookBox>().id, id);
    EXPECT_EQ(result.value<WriteBookBox>().name, u"改过名的书"_s);
}

} // namespace
