#pragma once
// The mind-map list "思维导图": the categories of one book as chips with "+", the button
// "新建思维导图" and the selected category's maps as cards (or "暂无思维导图"); a search shows the
// matching maps of every book instead. A chip is tapped to select it (the selected one to rename
// it) and right-clicked for its menu; a card is tapped to open the map and right-clicked for its
// menu. Chips and cards are dragged to reorder them.
//
// Three forms: the route "/MindmapListPage", a full page with a head bar (title, back, search) and
// the book drop-down; the book detail page's tab "导图" and the editor's side tab "mindmap",
// side panels of their host's book with a search field on top and no drop-down. A side panel
// given a colour draws in it on a transparent ground and offers "在边栏打开", which shows the map
// page inside the panel when the host can build one.
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_type_box.h"
#include "app/pages/com_service/mind_map/mindmap_list_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

struct RightPopMenuData;
class BookGangListView;
class ChooseBookDropView;
class InnerNavigatorController;
class MindMapCardDelegate;
class MindMapListModel;
class MindMapTypeModel;
class QStackedWidget;
class QVBoxLayout;
class TimelineChipDelegate;
class TimelineChipView;
class VnSearchBar;

class MindmapListPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("暂无思维导图");

    // The map page shown inside a side panel: the map, the callback that leaves it, the colour.
    using PanelPage = std::function<QWidget*(const MindMapBox& map, std::function<void()> back,
                                             std::optional<QColor> colour)>;

    struct Options {
        bool side = false;
        std::optional<qint64> bookId;
        std::optional<QColor> colour;
        PanelPage panelPage; // none: no "在边栏打开"
    };

    explicit MindmapListPage(Options options, QWidget* parent = nullptr);
    // The route's page: the argument "bookId" when given.
    static MindmapListPage* fromRoute();

    MindmapListController* controller() const { return _controller; }
    bool isSide() const { return _options.side; }
    // The host shows another book or colour.
    void setBook(qint64 bookId, std::optional<QColor> colour = std::nullopt);

    QList<RightPopMenuData> typeMenu(const MindMapTypeBox& type);
    QList<RightPopMenuData> mapMenu(const MindMapBox& map);
    void openInPanel(const MindMapBox& map);

    ChooseBookDropView* bookDrop() const { return _books; }
    TimelineChipView* chipView() const { return _chips; }
    BookGangListView* listView() const { return _list; }
    MindMapListModel* listModel() const { return _listModel; }
    MindMapTypeModel* typeModel() const { return _typeModel; }
    QWidget* typeRow() const { return _typeRow; }
    QWidget* addButton() const { return _add; }
    QWidget* emptyView() const { return _empty; }
    QWidget* headSlot() const { return _headSlot; }
    InnerNavigatorController* navigator() const { return _navigator; }

private:
    QWidget* buildHeadBar();
    void refresh();
    void applyColours();
    QColor textColor() const;
    void rebuildBookDrop();

    Options _options;
    QPointer<MindmapListController> _controller;
    InnerNavigatorController* _navigator = nullptr;
    QWidget* _headSlot = nullptr;
    QVBoxLayout* _headLayout = nullptr;
    bool _headSearchMode = false;
    ChooseBookDropView* _books = nullptr;
    QStringList _bookKeys; // id and name of each book the drop-down holds
    QWidget* _bookRow = nullptr;
    VnSearchBar* _search = nullptr;
    QWidget* _typeRow = nullptr;
    TimelineChipView* _chips = nullptr;
    MindMapTypeModel* _typeModel = nullptr;
    TimelineChipDelegate* _chipDelegate = nullptr;
    QWidget* _add = nullptr;
    QWidget* _addRow = nullptr;
    BookGangListView* _list = nullptr;
    MindMapListModel* _listModel = nullptr;
    MindMapCardDelegate* _cardDelegate = nullptr;
    QWidget* _empty = nullptr;
    QStackedWidget* _body = nullptr;
    bool _loaded = false;
};
