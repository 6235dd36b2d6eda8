/*
 * Flattens the mind-map tree into a list of visible rows and draws them as an indented outline.
 * The model keeps the rows in depth-first order, and opening or closing a group inserts or removes
 * the run of rows directly after it. The view turns clicks and right clicks into rows and supplies
 * indent, font size and colour by level; the delegate measures and paints from these and from the
 * nodes themselves. Nodes are shared with the rest of the page, so a toggle changes the tree's own
 * isExpand flag.
 */
#include "app/pages/com_service/mind_map/mind_map_outline.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <algorithm>

namespace mind_map_outline_cpp {

constexpr int kPadding = 20;   // around the outline
constexpr int kRowPadding = 6; // above and below a row's text
constexpr int kArrow = 18;
constexpr int kDot = 6;

// Mixes each channel linearly, with 0.5 added so that the cut to int rounds to the nearest value.
// At t = 0.24 a channel going from 38 to 158 gives 38 + 28.8 + 0.5, cut to 67.
QRgb blend(QRgb from, QRgb to, double t)
{
    auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return qRgba(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)),
                 mix(qAlpha(from), qAlpha(to)));
}

class OutlineDelegate : public QStyledItemDelegate {
public:
    explicit OutlineDelegate(MindMapOutlineView* view) : QStyledItemDelegate(view), _view(view) {}

    // The text's left edge and its font for a row.
    int textLeft(const MindMapNodeBox& node) const
    {
        // Level 1 starts at the padding itself. With an indent of 30, level 2 starts at 20 + 30 =
        // 50, so a leaf's text begins at 70 and a group's at 74.
        const int base = kPadding + _view->indent() * int(node.level - 1);
        return base + (node.children.isEmpty() ? kDot + 8 + 6 : kArrow + 6);
    }
    QFont font(const MindMapNodeBox& node) const
    {
        QFont f = _view->font();
        f.setPixelSize(_view->fontSize(node.level));
        f.setWeight(node.children.isEmpty() ? QFont::Normal : QFont::DemiBold);
        return f;
    }
    // Serves both sizeHint and paint, so the height reserved for a row and the text drawn in it
    // come from the same wrapping. Any change to font or margins belongs here or in the helpers it
    // calls, not in one of the two callers.
    QRect textRect(const MindMapNodeBox& node, int width) const
    {
        const int left = textLeft(node);
        // Deep indents in a narrow view could leave no width at all; the text then still wraps at
        // 40 pixels.
        const int available = std::max(40, width - left - kPadding);
        return QFontMetrics(font(node)).boundingRect(QRect(0, 0, available, 100000), Qt::TextWordWrap, node.content);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto node = _view->outline()->nodeAt(index);
        if (!node)
            return {};
        const int width = _view->viewport()->width();
        // The arrow's height is the minimum, so even a row with empty text is 18 + 2 × 6 = 30
        // pixels high.
        const int h = std::max(textRect(*node, width).height(), kArrow) + 2 * kRowPadding;
        return QSize(width, h);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto node = _view->outline()->nodeAt(index);
        if (!node)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        // The guide lines of the open groups this row lies in.
        QColor guide(Qt::gray);
        guide.setAlphaF(0.3);
        p->setPen(QPen(guide, 1));
        // Every ancestor of a visible row is an open group, so each gets a line, placed under the
        // centre of its arrow: 20 + 0 + 9 = 29 for level 1. QRect::bottom() is one less than top
        // plus height, hence the + 1 that joins the lines of neighbouring rows.
        for (auto up = node->parent.lock(); up; up = up->parent.lock()) {
            const double x = kPadding + _view->indent() * (up->level - 1) + kArrow / 2.0;
            p->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom() + 1));
        }
        const int base = kPadding + _view->indent() * int(node->level - 1);
        const QColor grey(node->children.isEmpty() ? 0xFFBDBDBD : 0xFF757575);
        // The middle of the first text line, not of the row, so the dot or arrow stays beside the
        // first line when the text wraps.
        const double middle = r.top() + kRowPadding + QFontMetrics(font(*node)).height() / 2.0;
        if (node->children.isEmpty()) {
            p->setPen(Qt::NoPen);
            p->setBrush(grey);
            p->drawEllipse(QRectF(base + 6, middle - kDot / 2.0, kDot, kDot));
        } else {
            QPainterPath arrow;
            const QPointF c(base + kArrow / 2.0, middle);
            if (node->isExpand == 1) {
                arrow.moveTo(c + QPointF(-4.5, -2.5));
                arrow.lineTo(c + QPointF(0, 2));
                arrow.lineTo(c + QPointF(4.5, -2.5));
            } else {
                arrow.moveTo(c + QPointF(-2.5, -4.5));
                arrow.lineTo(c + QPointF(2, 0));
                arrow.lineTo(c + QPointF(-2.5, 4.5));
            }
            p->setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->setBrush(Qt::NoBrush);
            p->drawPath(arrow);
        }
        p->setFont(font(*node));
        p->setPen(MindMapOutlineView::textColor(node->level));
        const QRect text = textRect(*node, r.width());
        p->drawText(QRect(textLeft(*node), r.top() + kRowPadding, text.width() + 1, text.height()),
                    Qt::TextWordWrap, node->content);
        p->restore();
    }

private:
    MindMapOutlineView* _view;
};

} // namespace mind_map_outline_cpp

using namespace mind_map_outline_cpp;

MindMapOutlineModel::MindMapOutlineModel(QObject* parent) : QAbstractListModel(parent) {}

void MindMapOutlineModel::appendVisible(const NodePtr& node, QList<NodePtr>& out)
{
    // Depth first without recursion: a deep chain cannot exhaust the stack.
    QList<NodePtr> pending;
    // Children are pushed last to first because takeLast() pops from the end: for A and B the list
    // is [B, A], A comes out first, and A's own children are pushed above B and so precede it. A
    // closed node contributes nothing, and the starting node itself is not added.
    if (node->isExpand == 1)
        for (auto it = node->children.crbegin(); it != node->children.crend(); ++it)
            pending.append(*it);
    while (!pending.isEmpty()) {
        NodePtr next = pending.takeLast();
        if (!next)
            continue;
        out.append(next);
        if (next->isExpand == 1)
            for (auto it = next->children.crbegin(); it != next->children.crend(); ++it)
                pending.append(*it);
    }
}

// The rows are a snapshot of the tree at this moment. After nodes are added, removed or have their
// flags changed elsewhere, this must be called again; a null root leaves the list empty.
void MindMapOutlineModel::setRoot(const NodePtr& root)
{
    beginResetModel();
    _root = root;
    _rows.clear();
    if (_root) {
        _rows.append(_root);
        appendVisible(_root, _rows);
    }
    endResetModel();
}

int MindMapOutlineModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_rows.size()); }

QVariant MindMapOutlineModel::data(const QModelIndex& index, int role) const
{
    const NodePtr node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return node->content;
    return {};
}

MindMapOutlineModel::NodePtr MindMapOutlineModel::nodeAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _rows.size())
        return nullptr;
    return _rows[index.row()];
}

void MindMapOutlineModel::toggle(const QModelIndex& index)
{
    const NodePtr node = nodeAt(index);
    if (!node || node->children.isEmpty())
        return;
    const int row = index.row();
    if (node->isExpand == 1) {
        // The rows after the group's that lie deeper than it are its visible subtree.
        int last = row;
        // Works because the rows are depth first. With levels 1, 2, 3, 3, 2 and a toggle of row 1,
        // last stops at row 3 and rows 2 to 3 are removed. Flags of groups inside the subtree are
        // left alone, so reopening shows them as they were.
        while (last + 1 < _rows.size() && _rows[last + 1]->level > node->level)
            ++last;
        node->isExpand = 0;
        if (last > row) {
            beginRemoveRows({}, row + 1, last);
            _rows.remove(row + 1, last - row);
            endRemoveRows();
        }
    } else {
        // The flag has to be set before appendVisible, which returns no rows for a closed node.
        node->isExpand = 1;
        QList<NodePtr> shown;
        appendVisible(node, shown);
        if (!shown.isEmpty()) {
            beginInsertRows({}, row + 1, row + int(shown.size()));
            for (qsizetype i = 0; i < shown.size(); ++i)
                _rows.insert(row + 1 + i, shown[i]);
            endInsertRows();
        }
    }
    // The toggled row keeps its place, since rows only come or go below it, but its arrow must be
    // repainted in the new direction.
    Q_EMIT dataChanged(index, index);
}

QStringList MindMapOutlineModel::shownLines() const
{
    QStringList lines;
    for (const NodePtr& node : _rows)
        lines << QString(2 * int(node->level - 1), u' ') + node->content;
    return lines;
}

MindMapOutlineView::MindMapOutlineView(bool embedded, QWidget* parent)
    : QListView(parent), _embedded(embedded), _model(new MindMapOutlineModel(this))
{
    setObjectName(QStringLiteral("mindMapOutline"));
    setModel(_model);
    setItemDelegate(new OutlineDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // 80 of free room below the last row.
    setViewportMargins(0, kPadding, 0, 80);
}

int MindMapOutlineView::fontSize(qint64 level) const
{
    // Full size gives 18 for levels 1 and 2 (19 is capped), 15 for level 5 and 12 from level 8 on;
    // embedded gives 17 for level 1 and 12 from level 6 on.
    return std::clamp(int((_embedded ? 18 : 20) - level), 12, 18);
}

QColor MindMapOutlineView::textColor(qint64 level)
{
    const auto form = RvThemeManager::getFormConfig();
    const QRgb from = form && form->contentColor ? *form->contentColor : 0xFF262626;
    const QRgb to = RvThemeManager::getCommonConfig().hintTextColor.value_or(0xFF9E9E9E);
    // Each level moves 8 % further towards the hint colour; level 13 would be 1.04 and is held at
    // 1.
    return QColor::fromRgba(blend(from, to, std::clamp(0.08 * double(level), 0.0, 1.0)));
}

void MindMapOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A left release anywhere on a row toggles it, not just on the arrow; toggle() ignores rows
    // without children.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        _model->toggle(index);
}

void MindMapOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const auto node = _model->nodeAt(index);
    if (node && onContextMenu)
        onContextMenu(node, event->pos());
    // Accepted even when no row was hit, so the event does not travel on to a parent widget's own
    // context menu.
    event->accept();
}

void MindMapOutlineView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Wrapped rows change height with the width.
    scheduleDelayedItemsLayout();
}
