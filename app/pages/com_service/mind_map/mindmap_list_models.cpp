/*
 * Feeds the mind-map list's two views from the controller and draws the map cards. Both models
 * read the lists in the controller's state in place, so a change there shows after the models are
 * reset. sizeHint() and paint() share the fonts, the inner width and layOut(); a change to spacing
 * or line limits in one has to be made in the other, or text and card no longer fit.
 */
#include "app/pages/com_service/mind_map/mindmap_list_models.h"

#include "app/my_app.h"
#include "app/pages/com_service/mind_map/mindmap_list_controller.h"
#include "app/utils/theme_utils.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace mindmap_list_models_detail {

// The vertical margin lies above a card and has no counterpart below it, so the next card's margin
// makes the gap.
constexpr int kMarginX = 16;
constexpr int kMarginTop = 12;
constexpr int kPadX = 12;
constexpr int kPadY = 10;
constexpr int kGap = 8;

QFont titleFont()
{
    QFont font;
    const QString family = MyApp::customFontFamily();
    font.setFamilies({family.isEmpty() ? MyApp::kDefaultFontFamily : family});
    font.setPointSizeF(14.5);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont remarkFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(13.5);
    return font;
}

// A text laid out at `width` in at most `maxLines` lines, the last one cut with "…" when more
// would follow; `marks` are drawn red.
struct Block {
    QList<QPair<QString, int>> lines; // text and its start in the source
    int lineSpacing = 0;
    int height() const { return int(lines.size()) * lineSpacing; }
};

Block layOut(const QString& text, const QFont& font, int width, int maxLines)
{
    Block block;
    const QFontMetrics metrics(font);
    block.lineSpacing = metrics.lineSpacing();
    QString flat = text;
    // QTextLayout breaks lines at the separator, not at a newline. Both are one character long, so
    // the stored starts hold for `text` too.
    flat.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Reached when one line more exists than may be shown: with `maxLines` 3, the fourth line
        // cuts the third. The "…" is added before eliding, so a short third line gets it too.
        if (block.lines.size() == maxLines) {
            auto& last = block.lines.last();
            last.first = metrics.elidedText(last.first + u"…", Qt::ElideRight, width);
            break;
        }
        block.lines.append({flat.mid(line.textStart(), line.textLength()), line.textStart()});
    }
    layout.endLayout();
    return block;
}

// A row 400 wide leaves 400 − 32 − 24 = 344 for text; one of 80 would leave 24 and gets the floor
// of 40.
int innerWidth(const QStyleOptionViewItem& option)
{
    return std::max(40, option.rect.width() - 2 * kMarginX - 2 * kPadX);
}

} // namespace mindmap_list_models_detail

using namespace mindmap_list_models_detail;

// The guarded pointer turns the source into null once the controller is gone.
MindMapTypeModel::MindMapTypeModel(MindmapListController* controller, QObject* parent)
    : MindMapTypeModelBase(
          [c = QPointer<MindmapListController>(controller)] { return c ? &c->state.types : nullptr; }, parent)
{
}

MindMapListModel::MindMapListModel(MindmapListController* controller, QObject* parent)
    : MindMapListModelBase(
          [c = QPointer<MindmapListController>(controller)] { return c ? &c->state.maps : nullptr; }, parent)
{
}

QVariant MindMapListModel::data(const QModelIndex& index, int role) const
{
    const MindMapBox* map = mapAt(index);
    if (!map)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return map->title;
    if (role == RemarkRole)
        return map->remark.value_or(QString());
    return {};
}

// A two-line title with a line spacing of 24 and no remark gives 12 + 20 + 48 = 80. The height
// holds for the width in `option.rect` alone.
QSize MindMapCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = innerWidth(option);
    int height = kMarginTop + 2 * kPadY + layOut(index.data().toString(), titleFont(), width, kTitleLines).height();
    const QString remark = index.data(MindMapListModel::RemarkRole).toString();
    if (!remark.isEmpty())
        height += kGap + layOut(remark, remarkFont(option.font), width, kRemarkLines).height();
    return QSize(option.rect.width(), height);
}

void MindMapCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(kMarginX, kMarginTop, -kMarginX, 0);
    painter->setPen(QPen(borderColor, 1));
    painter->setBrush(cardColor);
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const int width = innerWidth(option);
    double y = card.top() + kPadY;
    const double x = card.left() + kPadX;

    const QFont title = titleFont();
    const QFontMetricsF metrics(title);
    const Block titleBlock = layOut(index.data().toString(), title, width, kTitleLines);
    painter->setFont(title);
    for (const auto& [line, start] : titleBlock.lines) {
        // Set anew for each line, since a mark on the previous one leaves the pen red.
        painter->setPen(textColor);
        const double baseline = y + metrics.ascent();
        painter->drawText(QPointF(x, baseline), line);
        // Each occurrence of the search text on the line, over the plain text in red.
        if (!searchText.isEmpty()) {
            painter->setPen(QColor(Qt::red));
            // The search goes on behind each match: "ab" in "xabAB" is found at 1, then from 3 on
            // at 3. An empty search text has to stay excluded, as it would match at the same place
            // for ever.
            for (qsizetype at = line.indexOf(searchText, 0, Qt::CaseInsensitive); at >= 0;
                 at = line.indexOf(searchText, at + searchText.size(), Qt::CaseInsensitive)) {
                const double left = x + metrics.horizontalAdvance(line.left(at));
                painter->drawText(QPointF(left, baseline), line.mid(at, searchText.size()));
            }
        }
        y += titleBlock.lineSpacing;
    }
    const QString remark = index.data(MindMapListModel::RemarkRole).toString();
    if (!remark.isEmpty()) {
        y += kGap;
        const QFont font = remarkFont(option.font);
        const Block block = layOut(remark, font, width, kRemarkLines);
        painter->setFont(font);
        painter->setPen(ThemeUtils::withOpacity(textColor, 0.8));
        for (const auto& line : block.lines) {
            painter->drawText(QPointF(x, y + QFontMetricsF(font).ascent()), line.first);
            y += block.lineSpacing;
        }
    }
    painter->restore();
}
