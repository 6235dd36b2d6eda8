/*
 * Holds the rows of a search result and draws each as a card. The model takes a whole run through
 * reset() and later slices through append(); the delegate reads rows and keyword straight from it.
 * sizeHint() and paint() go through title, body and foot in the same order, with the same fonts,
 * gaps and conditions, so a change to one must be made in the other or the text no longer fits its
 * card.
 */
#include "app/pages/my_book/global_search/search_hit_list.h"

#include "app/my_app.h"
#include "app/widgets/highlight_text_painter.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QPainter>

namespace search_hit_list {

constexpr int kHitTitleSize = 15;
constexpr int kHitBodySize = 14;
constexpr int kHitFootSize = 12;
constexpr int kHitLineGap = 6;

QString hitCardFamily()
{
    const QString custom = MyApp::customFontFamily();
    return custom.isEmpty() ? MyApp::kDefaultFontFamily : custom;
}

// With family false the font keeps the family of the view, as the foot line does; sizes are in
// pixels, not points.
QFont hitFont(QFont font, int pixels, bool family = true)
{
    font.setPixelSize(pixels);
    if (family)
        font.setFamilies({hitCardFamily()});
    return font;
}

QColor hitThemeColor(const std::optional<QRgb>& colour, QRgb fallback)
{
    // The alpha byte counts, so a fallback needs 0xFF at the front to be opaque.
    return QColor::fromRgba(colour.value_or(fallback));
}

} // namespace search_hit_list

using namespace search_hit_list;

void SearchHitModel::reset(const QList<SearchHitRow>& rows, const QString& keyword, quint64 run)
{
    // Rows and keyword change inside one model reset, so a view never draws new rows with the old
    // word marked.
    beginResetModel();
    _rows = rows;
    _keyword = keyword;
    _run = run;
    endResetModel();
}

void SearchHitModel::append(const QList<SearchHitRow>& rows)
{
    // An empty slice would announce a range that ends before it starts, such as 5 to 4, which Qt
    // does not allow.
    if (rows.isEmpty())
        return;
    // Both ends are inclusive and must be worked out before the rows are added: 3 rows behind 5
    // shown ones are announced as 5 to 7.
    beginInsertRows({}, int(_rows.size()), int(_rows.size() + rows.size()) - 1);
    _rows.append(rows);
    endInsertRows();
}

int SearchHitModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows only under the invalid root index; a row itself has no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SearchHitModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows[index.row()].title;
    return {};
}

QSize SearchHitDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so the delegate works only on a view whose model is the
    // SearchHitModel itself, not a proxy around it.
    const auto* model = static_cast<const SearchHitModel*>(index.model());
    const SearchHitRow& row = model->rowAt(index.row());
    int height = kPadding * 2 + QFontMetrics(hitFont(option.font, kHitTitleSize)).lineSpacing();
    // All of bodyLines is reserved even if the text is shorter, so the height does not depend on
    // the width of the view.
    if (row.bodyLines > 0 && !row.body.isEmpty())
        height += kHitLineGap + QFontMetrics(hitFont(option.font, kHitBodySize)).lineSpacing() * row.bodyLines;
    if (!row.footLeft.isEmpty() || !row.footRight.isEmpty())
        height += kHitLineGap + QFontMetrics(hitFont(option.font, kHitFootSize, false)).lineSpacing();
    // The gap is part of the row height and paint() takes it off again at the bottom. A title line
    // of 20 pixels alone gives 28 + 20 + 12 = 60, of which the card covers 48.
    return {0, height + kGap};
}

void SearchHitDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const SearchHitModel*>(index.model());
    const SearchHitRow& row = model->rowAt(index.row());
    const auto& theme = RvThemeManager::getCommonConfig();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    const bool hovered = option.state & QStyle::State_MouseOver;
    QColor surface = hitThemeColor(theme.cardBgColor, 0xFFFFFFFF);
    if (hovered)
        surface = surface.darker(104);
    p->setPen(option.state & QStyle::State_HasFocus ? QPen(option.palette.highlight().color(), 1.5) : Qt::NoPen);
    p->setBrush(surface);
    // The inset of 1 pixel leaves room for the outer half of the 1.5 pixel focus outline.
    p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 8, 8);

    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QColor mainText = hitThemeColor(theme.mainTextColor, 0xFF262626);
    int y = inner.top();

    HighlightTextPainter title;
    title.font = hitFont(option.font, kHitTitleSize);
    title.color = mainText;
    title.highlight = kHighlight;
    int titleWidth = inner.width();
    if (!row.side.isEmpty()) {
        const QFont sideFont = hitFont(option.font, kHitFootSize + 1);
        const QFontMetrics metrics(sideFont);
        // The side text gets at most a third of the line and is elided beyond that. With 300
        // pixels inside, a long one takes 100 and leaves the title 300 - 100 - 12 = 188.
        const int sideWidth = std::min(metrics.horizontalAdvance(row.side), inner.width() / 3);
        p->setFont(sideFont);
        p->setPen(QColor(0x99, 0x99, 0x99));
        p->drawText(QRect(inner.right() - sideWidth, y, sideWidth, title.height()), Qt::AlignRight | Qt::AlignVCenter,
                    metrics.elidedText(row.side, Qt::ElideRight, sideWidth));
        titleWidth -= sideWidth + 12;
    }
    y += title.paint(*p, QRect(inner.left(), y, titleWidth, title.height()), row.title, model->keyword());

    if (row.bodyLines > 0 && !row.body.isEmpty()) {
        HighlightTextPainter body;
        body.font = hitFont(option.font, kHitBodySize);
        body.color = hitThemeColor(theme.contentTextColor, 0xFF595959);
        body.highlight = kHighlight;
        body.maxLines = row.bodyLines;
        y += kHitLineGap;
        body.paint(*p, QRect(inner.left(), y, inner.width(), body.height()), row.body, model->keyword());
        // Moves on by the height that was set aside for the body, not by the result of its
        // paint(), which is ignored here.
        y += body.height();
    }
    if (!row.footLeft.isEmpty() || !row.footRight.isEmpty()) {
        const QFont foot = hitFont(option.font, kHitFootSize, false);
        p->setFont(foot);
        p->setPen(QColor(0x99, 0x99, 0x99));
        const QRect line(inner.left(), y + kHitLineGap, inner.width(), QFontMetrics(foot).lineSpacing());
        p->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, row.footLeft);
        p->drawText(line, Qt::AlignRight | Qt::AlignVCenter, row.footRight);
    }
    p->restore();
}

SearchHitList::SearchHitList(QWidget* parent) : QListView(parent), _model(new SearchHitModel(this))
{
    setModel(_model);
    setItemDelegate(new SearchHitDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setSpacing(0);
    setContentsMargins(0, 0, 0, 0);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView{background:transparent}"));
    // Only the row number is passed on, so it has to be looked up before the next reset() replaces
    // the rows.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { Q_EMIT rowClicked(index.row()); });
}
