#pragma once
// The mind-map page's preview mode: the tree as an outline of nested rows, each level indented
// (30, or 15 in the side panel). A node with children is a group headed by an arrow and its text
// in weight 600, opened and closed by a click (its expanded flag lives in the loaded node only); a
// node without children is a grey dot and its text. Deeper levels are smaller (the base size less
// the level, 12 … 18) and fade from the form text colour towards the hint colour. A thin grey line
// runs down beside each open group's children. A right click on a row offers "编辑" and "删除".
//
// The rows are an item model over the visible nodes (a closed group hides its subtree), painted by
// one delegate, so a map of thousands of nodes makes no widget per node.
#include "app/database/tables/mind_map_node_box.h"

#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <memory>

class MindMapOutlineModel : public QAbstractListModel {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<MindMapNodeBox>;

    explicit MindMapOutlineModel(QObject* parent = nullptr);

    // The tree shown from now on (its expanded flags decide what is visible).
    void setRoot(const NodePtr& root);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    NodePtr nodeAt(const QModelIndex& index) const;
    // Opens or closes a group: its expanded flag flips and its subtree's rows come or go.
    void toggle(const QModelIndex& index);
    // The visible rows' texts, each indented by two spaces per level (for checks).
    QStringList shownLines() const;

private:
    // The visible nodes under `node` in order, as they would follow its row.
    static void appendVisible(const NodePtr& node, QList<NodePtr>& out);

    NodePtr _root;
    QList<NodePtr> _rows;
};

class MindMapOutlineView : public QListView {
    Q_OBJECT
public:
    // `embedded`: the side panel's narrower indent and smaller text.
    explicit MindMapOutlineView(bool embedded, QWidget* parent = nullptr);

    MindMapOutlineModel* outline() const { return _model; }
    void setRoot(const std::shared_ptr<MindMapNodeBox>& root) { _model->setRoot(root); }
    // A right click on a row, at a point of the viewport.
    std::function<void(const std::shared_ptr<MindMapNodeBox>&, QPoint)> onContextMenu;

    // Indent per level, text size and colour of a level (the delegate's measures).
    int indent() const { return _embedded ? 15 : 30; }
    int fontSize(qint64 level) const;
    static QColor textColor(qint64 level);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool _embedded;
    MindMapOutlineModel* _model;
};
