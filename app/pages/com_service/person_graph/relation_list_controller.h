#pragma once
// The relation-graph list: every live graph of all books and of none, filtered by the search
// text, in hand order. Adds, renames (with the associated book), copies (persons and links under
// new ids, the links joined to the copies), reorders and trashes graphs, and opens one in the
// editor (on the route, or inside the editor's side panel on the list's nested navigator).
//
// The dialogs' answers are the store-side methods (createRelation, renameRelation, copyRelation,
// trashRelation), which tests drive without a dialog. A copy takes its persons' and links' ids
// from one block of consecutive ids and is stored in one transaction, so a failure leaves nothing
// of it behind.
#include "app/pages/com_service/person_graph/relation_list_state.h"
#include "app/router/inner_navigator.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <QWidget>
#include <functional>

class RelationListController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kEmptyName = QStringLiteral("名称不能为空");

    explicit RelationListController(QObject* parent = nullptr);

    RelationListState state;
    InnerNavigatorController innerNavigator;

    // A new host book: the last choice is forgotten; true when it changed.
    bool setBookId(std::optional<qint64> bookId);
    void refreshData();
    void startSearch();
    void cancelSearch();
    void setSearchText(const QString& text);
    // Whether the add button shows: nothing is open on the nested navigator.
    bool showAddBtn() const { return !innerNavigator.canPop(); }

    // The dialogs.
    void addRelation();
    void editRelation(const RelationBox& graph);
    void copyToNew(const RelationBox& graph);
    void deleteRelation(const RelationBox& graph);
    void swap(int from, int to);
    void goDetails(const RelationBox& graph);

    // The dialogs' answers.
    platform::Status createRelation(const QString& name, qint64 bookId);
    platform::Status renameRelation(RelationBox graph, const QString& name, qint64 bookId);
    platform::Status copyRelation(const RelationBox& source, const QString& name, qint64 bookId);
    platform::Status trashRelation(const RelationBox& graph);

    // The books of the dialogs' drop-down: "未关联作品" (id 0), then every book, newest first.
    static QList<WriteBookBox> bookChoice();
    // The entry of `choice` with the id, else the placeholder.
    static WriteBookBox preselect(const QList<WriteBookBox>& choice, qint64 bookId);
    // The book part of the dialogs: the "关联作品" row with its help, and the drop-down, which
    // stores each choice in selectedBook.
    QWidget* bookPart(const QList<WriteBookBox>& choice);

private:
    // A store error is shown and the list reloads; true when it failed.
    bool failed(const platform::Status& status);
    qint64 chosenBookId() const { return state.selectedBook ? state.selectedBook->id : 0; }
    // The rename and copy dialog: the name with the book part; `store` gets a non-empty name.
    void showNameDialog(const QString& title, const QString& name, qint64 bookId,
                        std::function<platform::Status(const QString&, qint64)> store);
};
