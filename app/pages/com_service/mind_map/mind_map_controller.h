#pragma once
// The logic of the page of one mind map: loads its tree (with the trashed nodes when it was opened
// from the recycle bin), saves each node change 100 ms after it, moves deleted subtrees into the
// recycle bin, copies the tree as indented text, exports it as a picture, switches between the
// canvas and the outline, and restores or deletes for good a map opened from the recycle bin.
//
// A deferred save holds its node (the loaded tree may be replaced meanwhile) and belongs to this
// controller: the saves still waiting are made at once before the tree is loaded again and when
// the page closes, so no change is lost and no timer outlives the controller.
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/tables/mind_map_box.h"
#include "app/pages/com_service/mind_map/mind_map_export.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <QColor>
#include <functional>
#include <list>
#include <optional>

class QTimer;

struct MindMapState {
    using NodePtr = MindMapNodeDao::NodePtr;

    std::optional<MindMapBox> map;
    NodePtr root;
    // Handed to the canvas as its version: each change lays the map out again and centres it.
    qint64 version = 1;
    bool fromTrash = false;
    // 0: the canvas ("思维导图"), 1: the outline ("预览模式").
    int mode = 0;

    // The mode toggle's colours: the accent and the card colour, swapped in a dark theme.
    QColor bgColor() const;
    QColor borderTextColor() const;
};

class MindMapController : public RvPageController {
    Q_OBJECT
public:
    using NodePtr = MindMapState::NodePtr;

    static inline const QString kFirstKey = QStringLiteral("is_first_mindmap");
    static constexpr int kSaveDelayMs = 100;
    // The confirmation of deleting a trashed map for good, here and in the recycle bin's list.
    static inline const QString kDeleteForeverTitle = QStringLiteral("永久删除思维导图");
    static inline const QString kDeleteForeverMessage = QStringLiteral("确定永久删除该思维导图么？(不可撤回)");

    explicit MindMapController(std::optional<MindMapBox> map = std::nullopt, bool fromTrash = false,
                               QObject* parent = nullptr);

    MindMapState state;

    // Set by the page: closes it with a result (the route's pop; the side panel's back action).
    std::function<void(bool)> closePage;
    // Set by the page: lays the canvas out again without centring (nothing while none is shown).
    std::function<void()> relayout;
    // Set by the page: opens the style drawer.
    std::function<void()> openSettings;
    // How the picture export lays out and draws the map; the page gives the canvas's.
    MindMapExport::Drawing drawing;

    // Loads the tree of the map (nothing without a map) after making the waiting saves.
    void refreshData(bool needUpdate = true);
    // Saves the node (with its direct children) kSaveDelayMs from now, in the state it has then.
    // Each call schedules its own save.
    void delaySaveNode(const NodePtr& node, bool withChildren);
    // Makes every waiting save now, in the order they were asked for.
    void flushPendingSaves();
    int pendingSaveCount() const { return int(_pending.size()); }
    // The node and its whole subtree into the recycle bin (stored at once); the caller takes the
    // node out of its parent's children. A null node is ignored.
    void delNode(const NodePtr& node);

    // Restoring a map opened from the recycle bin: asks for the book and category, then
    // restoreToType. Nothing without a map.
    void restoreTo();
    // The map into the category of the book, live again, with its loaded tree; then the page
    // closes with true and "恢复成功". Without a root only the map is restored (no close, no toast).
    platform::Status restoreToType(qint64 typeId, qint64 bookId);
    void deleteForever();

    void copyToTxt();
    void exportImg();
    void showWhy();
    void showSetting();
    void locationCenter();
    void updateDateMode(int mode);

    QString title() const;

    // The restore target flow shared with the recycle bin's list: "不关联作品" (a category of
    // book 0) or "关联作品" (a book from the book picker, then one of its categories); a single
    // category is taken without asking. `chosen` gets the category and the book.
    static void chooseRestoreTarget(QObject* context, std::function<void(qint64 typeId, qint64 bookId)> chosen);
    // The map and the loaded tree under `root` (may be null: the map alone) into the category of
    // the book, live again, in one transaction.
    static platform::Status restoreMapToType(const MindMapBox& map, const NodePtr& root, qint64 typeId,
                                             qint64 bookId);

protected:
    void onReady() override;
    void onClose() override;

private:
    struct PendingSave {
        NodePtr node;
        bool withChildren = false;
        QTimer* timer = nullptr;
    };
    platform::Status save(const PendingSave& pending);
    void runPending(QTimer* timer);
    bool failed(const platform::Status& status);

    std::list<PendingSave> _pending;
};
