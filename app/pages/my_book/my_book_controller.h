#pragma once
// The shelf's logic: loading one level of books and categories with their counts, walking the
// category path, and the actions of the add button and of a card's menu (edit, move, top, sort,
// information, delete), continuing to write, and the server's banner notice.
//
// Actions on one record re-read it by id and change only their own fields, so a row changed or
// deleted meanwhile (a sync merge, another page) is neither overwritten nor re-created.
#include "app/network/entity/banner_notice_entity.h"
#include "app/pages/my_book/my_book_state.h"
#include "lumenkit/network/response.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/page/rv_page_controller.h"

#include <functional>

class MyBookController : public RvPageController {
    Q_OBJECT
public:
    // Asks the server for the banner notice; the answer comes through the callback, bound to the
    // context.
    using NoticeFetcher = std::function<void(QObject* context, std::function<void(const ApiResponse<BannerNoticeEntity>&)>)>;

    static inline const QString kCannotDeleteType = QStringLiteral("该分类下有子分类或作品，无法删除");
    static inline const QString kEmptyTypeName = QStringLiteral("请输入分类名称");
    static constexpr int kAddMenuDelayMs = 200;

    // A null fetcher asks the program's server.
    explicit MyBookController(NoticeFetcher noticeFetcher = {}, QObject* parent = nullptr);

    MyBookState state;
    // Turns the head bar's sync icon; the home controller starts and stops it around each sync.
    VnRotateLogoController rotateController;

    void startRotate() { rotateController.start(); }
    void stopRotate() { rotateController.stop(); }

    void searchBook();
    void onRefresh() { searchBook(); }
    void updateNotice();
    void closeNotice();

    // Levels.
    void addType(const QString& name, qint64 id);
    void goType(int crumbIndex);

    // Adding.
    void onAddTap();
    void addBook();
    void addBookType();
    // The category-name dialog's confirmed text; empty texts are refused with a toast.
    void createBookType(const QString& name);

    // A card's menu.
    void editBook(const WriteBookBox& book);
    void editBookType(const WriteBookBox& category);
    void renameBookType(qint64 id, const QString& name);
    void topBook(qint64 id);
    void moveTo(const WriteBookBox& record);
    void bookSort();
    void showBookDetailInfo(const WriteBookBox& record);
    void deleteBook(const WriteBookBox& book);
    void deleteBookType(const WriteBookBox& category);

    // A card's click and its "继续码字".
    void openBook(const WriteBookBox& book);
    void onContinue(const WriteBookBox& book);
    void importBook();

    // The lines of the information dialog of a book or a category.
    static QString detailInfo(const WriteBookBox& record);
    static QString detailTitle(const WriteBookBox& record);
    // The chapter "继续码字" opens for the book, or 0 for the book's detail page.
    static platform::Result<qint64> continueChapterId(const WriteBookBox& book);

Q_SIGNALS:
    // A sync was asked for after an add or an edit (the home controller runs it when registered).
    void syncRequested();

protected:
    void onInit() override;

private:
    // Reloads and, after the next turn, asks the registered home controller for a sync.
    void reloadAndSync();
    // A store error is told where the user acted; true when the status was fine.
    static bool reportFailure(const platform::Status& status);
    // Deletes the category only while nothing lies directly under it, counted now.
    void deleteTypeIfEmpty(qint64 id);
    // Whether nothing lies directly under the category in the store now; otherwise a toast says
    // why.
    static bool isEmptyTypeNow(qint64 id);
    // Re-reads the record by id and stores it with the change and a new update time; a record
    // deleted meanwhile stays deleted. False when the store failed (its message was shown).
    static bool changeStored(qint64 id, const std::function<void(WriteBookBox&)>& change);

    NoticeFetcher _noticeFetcher;
};
