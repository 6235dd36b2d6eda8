#pragma once
// The relation-graph editor's logic: loads the graph's persons and links, answers the canvas's
// pointer events (the link-drawing states, taps, drags and pans), stores moves 300 ms after the
// last change, centres and exports the graph, restores it from or deletes it in the recycle bin,
// and runs the person and link dialogs.
//
// Link drawing is a small state machine: idle, or drawing from `state.connectingNode`. A
// right-press on a person starts it; a right-press on another person, or a left click on a person
// while the last hover position lies on another one, ends it with the link dialog; a right-press
// on empty canvas, or deleting the start person, ends it without a link.
//
// Delayed saves keep the pending records of each kind by id behind one 300 ms timer per kind,
// restarted by each request; firing stores every pending record as it stands then, in one write,
// so two persons moved within 300 ms are both stored. A record deleted meanwhile is not written
// back. Pending saves are stored when the page closes instead of by timers outliving it.
#include "app/pages/com_service/person_graph/person_graph_state.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/core/result.h"

#include <QImage>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class RvToastView;

class PersonGraphController : public RvPageController {
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 300;
    static inline const QString kSnapKey = QStringLiteral("node_xi_fu_enable");
    static inline const QString kFirstKey = QStringLiteral("is_first_relation");
    static inline const QString kFollowKey = QStringLiteral("line_color_follow");
    static inline const QString kDoubleArrowKey = QStringLiteral("doubleArrow");
    static inline const QString kNoGraph = QStringLiteral("角色关系图不存在或已被删除");
    static inline const QString kEmptyPersonName = QStringLiteral("请输入角色名称");
    static inline const QString kSameDirection = QStringLiteral("这两个角色之间已经有当前方向的连线了");
    static const QStringList colors;

    PersonGraphController(std::optional<RelationBox> relation, bool fromTrash, QObject* parent = nullptr);

    PersonGraphState state;
    // The dialogs' colour choices, kept for the page's life.
    std::optional<QString> nodeColor;
    std::optional<QString> linkColor;
    std::optional<QString> customColor;

    // Closes the page with a result (the page installs it).
    std::function<void(bool)> closePage;
    // The page's width and height for centring (the page installs it).
    std::function<QSizeF()> pageSize;

    void refreshData();
    void showOptDesc();
    void toggleSnap();
    // Centres the persons' bounding box in an area of width × height whose top left is `origin`
    // (canvas coordinates).
    void locationCenter(double width, double height, QPointF origin = {});
    void exportImg();
    void restore();
    void deleteForever();
    void delaySaveMap();
    void delaySaveNode(qint64 personId);
    void delaySaveLink(qint64 linkId);
    // Stores every pending delayed save now.
    void flushPendingSaves();
    void handleNodeRightClick(qint64 personId);
    bool finishLinkIfNeeded();
    void showHint(const QString& text);

    // ---- The canvas's events (canvas coordinates) ----------------------------------------------
    void onSecondaryPress(QPointF point);
    // A left press away from every person: the link under it opens its dialog.
    void onPrimaryPress(QPointF point);
    void onHover(QPointF point);
    // The left button released on a person without dragging it.
    void onPersonTap(qint64 personId);
    // A person's position changed (a drag step or its end).
    void onPersonMoved(qint64 personId);
    void panBy(QPointF delta);

    // ---- Dialogs ---------------------------------------------------------------------------------
    void addNewNode(QPointF point);
    void editNode(qint64 personId);
    void createLink(qint64 fromId, qint64 toId);
    void editLinkText(const RelationLinkBox* link);

    // The dialogs' answers.
    platform::Status storeNewNode(const QString& name, QPointF position);
    platform::Status saveNode(qint64 personId, const QString& name, bool follow);
    platform::Status removeNode(qint64 personId);
    platform::Status storeNewLink(qint64 fromId, qint64 toId, const QString& label, bool doubleArrow);
    platform::Status saveLink(qint64 linkId, const QString& label);
    platform::Status removeLink(qint64 linkId);
    void setLinkDoubleArrow(qint64 linkId, bool on);

    // The proposed file name of the exported picture.
    static QString exportFileName(const QString& name, const QDateTime& localNow);
    // The picture's view: the graph on its background at the offset, inert, snapping off.
    QWidget* buildNodes(QPointF offset) const;

protected:
    void onReady() override;
    void onClose() override;

private:
    // Encodes the exported picture, asks where to save it and writes it; a null image failed.
    void saveRendered(const QImage& image, const QString& name);
    void stopDrawing();
    bool failed(const platform::Status& status);
    void storePendingMap();
    void storePendingNodes();
    void storePendingLinks();
    QWidget* paletteBlock(std::optional<QString>* choice, bool linkDialog);

    QTimer _mapSaveTimer;
    QTimer _nodeSaveTimer;
    QTimer _linkSaveTimer;
    bool _mapPending = false;
    QSet<qint64> _pendingNodes;
    QSet<qint64> _pendingLinks;
    std::shared_ptr<RvToastView> _hint;
};
