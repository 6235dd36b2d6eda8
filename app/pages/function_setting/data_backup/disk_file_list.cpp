/*
 * Paints the remote archives as cards and tells where each card lies. The model answers a row's
 * name and detail line through its roles, the delegate asks for them while painting, and the list
 * joins the two. The card's geometry is worked out both in paint and in cardRect, and its height
 * and gap also count in sizeHint, so a change to the margins has to be made in each place that
 * uses them.
 */
#include "app/pages/function_setting/data_backup/disk_file_list.h"

#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/str_util.h"

#include <QPainter>

namespace disk_file_list_detail {

const QString kZipIcon = QStringLiteral("assets/images/svg/ic_svg_zip_folder.svg");
constexpr int kIconSide = 36;

} // namespace disk_file_list_detail

namespace dfl = disk_file_list_detail;

QVariant DiskFileListModel::data(const QModelIndex& index, int role) const
{
    const DiskFile* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case NameRole:
        return row->name.value_or(QString());
    case DetailRole:
        return StrUtil::concatString(row->sizeText, row->timeText, QStringLiteral(", "));
    default:
        return {};
    }
}

// A row is the gap plus the card, 12 + 68 = 80 high; the last one adds 100 of free space and is
// 180 high.
QSize DiskFileRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool last = index.row() == index.model()->rowCount() - 1;
    return QSize(option.rect.width(), kGap + kCardHeight + (last ? kBottomSpace : 0));
}

void DiskFileRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& common = RvThemeManager::getCommonConfig();
    const auto form = RvThemeManager::getFormConfig();
    const QColor card = QColor::fromRgba(common.cardBgColor.value_or(0xFFFFFFFF));
    const QColor title = QColor::fromRgba(form && form->titleColor ? *form->titleColor : common.mainTextColor.value_or(0xFF262626));
    const QColor secondary = QColor::fromRgba(common.secondaryTextColor.value_or(0xFF595959));

    // Uses the fixed card height and not the row's, so the extra space of the last row stays
    // blank. A row 400 wide gives a card 376 wide.
    const QRectF box(option.rect.left() + 12, option.rect.top() + kGap, option.rect.width() - 24, kCardHeight);
    CardRowList::paintCard(p, box, card, CardRowList::isHot(option));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    const double ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const QImage icon = VnSvgImage::render(dfl::kZipIcon, std::nullopt, dfl::kIconSide, ratio);
    const QRectF iconBox(box.left() + 14, box.center().y() - dfl::kIconSide / 2.0, dfl::kIconSide, dfl::kIconSide);
    p->drawImage(iconBox, icon);

    const QRectF texts(iconBox.right() + 12, box.top() + 10, box.right() - iconBox.right() - 26, box.height() - 20);
    QFont big = option.font;
    big.setPixelSize(16);
    QFont small = option.font;
    small.setPixelSize(14);
    const double half = texts.height() / 2;
    p->setFont(big);
    p->setPen(title);
    p->drawText(QRectF(texts.left(), texts.top(), texts.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(big).elidedText(index.data(DiskFileListModel::NameRole).toString(), Qt::ElideRight,
                                              texts.width()));
    p->setFont(small);
    p->setPen(secondary);
    p->drawText(QRectF(texts.left(), texts.top() + half, texts.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(small).elidedText(index.data(DiskFileListModel::DetailRole).toString(), Qt::ElideRight,
                                                texts.width()));
    p->restore();
}

DiskFileList::DiskFileList(QWidget* parent) : CardRowList(parent), _model(new DiskFileListModel(this))
{
    setItemDelegate(new DiskFileRowDelegate(this));
    setModel(_model);
}

QRect DiskFileList::cardRect(int row) const
{
    const QRect rect = visualRect(_model->index(row));
    return QRect(rect.left() + 12, rect.top() + DiskFileRowDelegate::kGap, rect.width() - 24,
                 DiskFileRowDelegate::kCardHeight);
}
