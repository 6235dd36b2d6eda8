#pragma once
// The mind maps of one book (or of none, book id 0 "未关联作品"), grouped in categories: loads the
// books of the drop-down, the book's categories with the selected one (a preference per book) and
// the selected category's maps, or with a search text the matching maps of every book; adds,
// renames, reorders and deletes categories; adds, renames, reorders, moves (to a category or a
// book), copies and trashes maps, and opens them.
//
// One controller per list widget. A new category takes in the maps of its own book that have no
// category, never another book's. A copy takes its node ids from one block (the root's id R, then
// R + 1, … in depth-first order) and is stored in one transaction, so a failed copy leaves nothing.
#include "app/pages/com_service/mind_map/mindmap_list_state.h"
#include "app/pages/my_book/book_detail/category_list_parts.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <functional>

class MindmapListController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kEmptyName = QStringLiteral("名称不能为空");
    static inline const QString kEmptyTypeName = category_list::kEmptyTypeName;
    static inline const QString kNoBook = QStringLiteral("未关联作品");
    static inline const QString kLastBookKey = QStringLiteral("last_select_book_of_mindmap");

    // `bookId`: the host's or the route's book; none: the book last picked in the full page.
    explicit MindmapListController(std::optional<qint64> bookId, QObject* parent = nullptr);

    MindmapListState state;

    // The preference key of a book's selected category.
    static QString typeKey(qint64 bookId);

    // The host shows another book: it is shown from the next load on.
    void setBookId(qint64 bookId);
    // Books and selection, then the book's categories and maps.
    void refreshData();
    void refreshOnlyMap(bool needUpdate = true);
    // The drop-down's choice, remembered for the full page.
    void selectBook(const std::optional<WriteBookBox>& book);
    void setSearchText(const QString& text);
    void startSearch();
    void cancelSearch();

    // ---- Categories ----------------------------------------------------------------------------
    // Selects the category; the selected one opens its rename dialog instead.
    void selectType(const MindMapTypeBox& type);
    void swapType(int from, int to);
    void addMindMapType();
    void editMindMapType(const MindMapTypeBox& type);
    void deleteMindMapType(const MindMapTypeBox& type);
    // The dialogs' answers.
    platform::Status createType(const QString& name);
    platform::Status renameType(MindMapTypeBox type, const QString& name);
    platform::Status removeType(qint64 typeId);

    // ---- Maps ----------------------------------------------------------------------------------
    void addMindMap();
    void editMindMap(const MindMapBox& map);
    void swapMindMap(int from, int to);
    void moveTo(const MindMapBox& map);
    void moveToBook(const MindMapBox& map);
    void chooseBookToMoveBook(const MindMapBox& map);
    void copyToNew(const MindMapBox& map);
    void deleteMindMap(const MindMapBox& map);
    void goMindMapDetails(const MindMapBox& map);
    // The dialogs' answers.
    platform::Status createMap(const QString& name, const QString& remark);
    platform::Status renameMap(MindMapBox map, const QString& name, const QString& remark);
    platform::Status setType(MindMapBox map, qint64 typeId);
    // The map and all its nodes (trashed ones too) to the book and category.
    platform::Status restoreToType(MindMapBox map, qint64 typeId, const QString& typeName, qint64 toBookId,
                                   const QString& bookName);
    // A copy with the source's live nodes; returns the copy.
    platform::Result<MindMapBox> copyMap(const MindMapBox& source, const QString& name, const QString& remark);
    platform::Status trashMap(const MindMapBox& map);

private:
    // A store error is shown and the list reloads; true when it failed.
    bool failed(const platform::Status& status);
    // Moves the map into one of the book's categories: none → `noneText`, one → at once, several → a choice.
    void moveIntoCategoryOf(const MindMapBox& map, qint64 bookId, const QString& bookName, const QString& noneText);
};
