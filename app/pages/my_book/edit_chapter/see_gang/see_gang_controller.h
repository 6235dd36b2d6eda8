#pragma once
// The outline viewer's logic, read-only: the list walks a book's outline folders level by level
// (or lists the items whose name or text holds a search word, letter case matching) and opens an
// item in the item page; the item page loads one item and the editor's look once.
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_state.h"
#include "lumenkit/page/rv_page_controller.h"

class SeeGangController : public RvPageController {
    Q_OBJECT
public:
    explicit SeeGangController(qint64 bookId, QObject* parent = nullptr);

    SeeGangState state;

    void onRefresh();
    // A folder is entered; an item opens in the item page and the list is read again on return.
    void onChapterTap(const WriteChapterBox& entry);
    void addType(const QString& name, qint64 id);
    // A crumb: the path is cut after it and its folder shown.
    void onChangeType(int crumbIndex);
    void startSearch();
    void search(const QString& text);
    void cancelSearch();

protected:
    void onInit() override;
};

class SeeGangDetailController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kMissing = QStringLiteral("章节不存在或已被删除");

    explicit SeeGangDetailController(qint64 chapterId, QObject* parent = nullptr);

    SeeGangDetailState state;

protected:
    void onInit() override;

private:
    void initData();

    qint64 _chapterId;
};
