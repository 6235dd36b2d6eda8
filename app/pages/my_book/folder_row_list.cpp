/*
 * Keeps rows in a flat model, paints them with a delegate and reports the row the user picks.
 * Setting rows resets the model; the view then asks it for text and for the two extra roles while
 * painting. Mouse clicks and the confirming keys end in the same rowClicked signal, which carries
 * a row number into the current rows, so a listener should use it before the rows are replaced.
 */
#include "app/pages/my_book/folder_row_list.h"

#include "app/pages/my_book/book_card_grid.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QKeyEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace folder_row_list_detail {

QColor configColor(std::optional<QRgb> value, QRgb fallback)
{
    return QColor::fromRgba(value.value_or(fallback));
}

} // namespace folder_row_list_detail

using namespace folder_row_list_detail;

void FolderRowModel::setRows(const QList<FolderRow>& rows)
{
    beginResetModel();
    _rows = rows;
    endResetModel();
}

int FolderRowModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children in this flat list.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant FolderRowModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before a shorter setRows may point past the end; it gets an empty value.
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const FolderRow& row = _rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return row.name;
    if (role == TrailingRole)
        return row.trailing;
    if (role == LeafRole)
        return row.leaf;
    return {};
}

QSize FolderRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), kRowHeight);
}

void FolderRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& config = RvThemeManager::getCommonConfig();
    const QRect row = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        p->fillRect(row, QColor(0, 0, 0, 15));
    const int left = row.left() + 16;
    // Centred in the row's height: (52 - 22) / 2 leaves 15 pixels above and below the icon.
    const QRectF icon(left, row.top() + (row.height() - kIconSize) / 2.0, kIconSize, kIconSize);
    if (index.data(FolderRowModel::LeafRole).toBool()) {
        const double ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        // The picture is rendered for one pixel ratio and reused for the rows; moving to a screen
        // with another ratio renders it again so that it stays sharp.
        if (_leafIcon.isNull() || _leafIcon.devicePixelRatio() != ratio)
            _leafIcon = VnSvgImage::render(u"assets/images/svg/ic_svg_book.svg"_s,
                                           QColor::fromRgba(ThemeUtils::getLightColor()), kIconSize, ratio);
        p->drawImage(icon, _leafIcon);
    } else {
        paintFolderIcon(p, icon, 1.0);
    }

    QFont font = option.font;
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    const QString trailing = index.data(FolderRowModel::TrailingRole).toString();
    // The 12 pixels are the gap to the name: the trailing text is right-aligned in this width, so
    // the spare part stays at its left.
    const int trailingWidth = trailing.isEmpty() ? 0 : metrics.horizontalAdvance(trailing) + 12;
    const int right = row.right() - 16;
    const int nameLeft = left + kIconSize + 12;
    p->setFont(font);
    p->setPen(configColor(config.mainTextColor, 0xFF262626));
    // For a row 300 wide starting at 0 with a trailing width of 52, the name gets 283 - 52 - 50 =
    // 181 pixels. A very narrow row would give a negative width, hence the floor of 0.
    const QRect name(nameLeft, row.top(), std::max(0, right - trailingWidth - nameLeft), row.height());
    p->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, name.width()));
    if (!trailing.isEmpty()) {
        p->setPen(configColor(config.secondaryTextColor, 0xFF8C8C8C));
        p->drawText(QRect(right - trailingWidth, row.top(), trailingWidth, row.height()),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, trailing);
    }
    // bottom() is the last pixel line inside the row, so the divider is not painted over by the
    // next row.
    p->fillRect(QRect(left, row.bottom(), row.right() - left, 1), configColor(config.dividerColor, 0xFFEEEEEE));
    p->restore();
}

FolderRowList::FolderRowList(QWidget* parent) : QListView(parent), _model(new FolderRowModel(this))
{
    setFrameShape(QFrame::NoFrame);
    // Holds because sizeHint gives the same height for each row; a delegate with varying heights
    // would need this off.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setItemDelegate(new FolderRowDelegate(this));
    setModel(_model);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { Q_EMIT rowClicked(index.row()); });
}

QRect FolderRowList::rowRect(int row) const
{
    // A row outside the model gives an invalid index and so an empty rectangle.
    return visualRect(_model->index(row));
}

void FolderRowList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    const int key = event->key();
    if (index.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // Handled here and not passed on, so one key press reports the row once.
        Q_EMIT rowClicked(index.row());
        return;
    }
    QListView::keyPressEvent(event);
}
