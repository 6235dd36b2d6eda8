/*
 * Lays out a fixed-size card whose proportions follow from its width, then fills the grid lazily.
 * The constructor sets only geometry and the title; a resize or show of the scroll viewport, or a
 * move of the scroll bar, leads to buildVisibleCells, which creates the cells that intersect the
 * visible strip. Built cells are kept, so the set only grows while the dialog lives and each label
 * is asked for at most once.
 */
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace rv_reason_dialog {
constexpr double kRowGap = 8;
constexpr double kColumnGap = 7;
constexpr double kSideInset = 15;
} // namespace rv_reason_dialog

// At width 320 the scale is 1, so 7 choices make 3 rows and a height of 48 * 3 + 74 = 218. With no
// choices the card keeps the height for one row, 122.
double RvReasonDialog::cardHeight(double width, int count)
{
    const double s = width / 320;
    if (count <= 0)
        return 48 * s + 74;
    const int rows = (count + 2) / 3;
    return 48 * s * std::min(rows, 6) + 74;
}

RvReasonDialog::RvReasonDialog(const QString& title, std::function<QString(int)> label, int count,
                               std::function<void(int)> onSelect, double width)
    : RvDialogCard(int(std::lround(width)),
                   RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white), 8),
      _label(std::move(label)), _onSelect(std::move(onSelect)), _count(std::max(count, 0))
{
    using namespace rv_reason_dialog;
    setFixedHeight(int(std::lround(cardHeight(width, count))));
    const double cellWidth = (width - 2 * kSideInset - 2 * kColumnGap) / 3;
    // At width 320 this gives (320 - 30 - 14) / 3 = 92 by 33; other widths keep that ratio.
    _cell = QSizeF(cellWidth, cellWidth * 33 / 92);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto theme = RvThemeManager::getDialogConfig();
    auto* titleLabel = RvDialogParts::label(title, 16, RvDialogParts::colorOr(theme.titleColor, QColor(0xFF595959)),
                                            QFont::DemiBold);
    // The grid shows at most six rows; the title takes the rest of the card's height.
    const int shownRows = std::min((_count + 2) / 3, 6);
    const double gridHeight = shownRows * (_cell.height() + kRowGap);
    // For 7 choices at width 320 the grid takes 3 * 41 = 123 of the 218, leaving 95 for the title.
    titleLabel->setFixedHeight(int(std::lround(cardHeight(width, count) - gridHeight)));
    titleLabel->setContentsMargins(int(kSideInset), 0, int(kSideInset), 0);
    titleLabel->setText(titleLabel->fontMetrics().elidedText(title, Qt::ElideRight, int(width - 2 * kSideInset)));
    column->addWidget(titleLabel);

    _grid = new QWidget;
    const int rows = (_count + 2) / 3;
    // The extra gap after the last row makes every row count 41 at width 320, the same per-row
    // height as reserved above.
    _grid->setFixedHeight(int(std::ceil(rows * _cell.height() + std::max(0, rows - 1) * kRowGap + kRowGap)));
    _scroll = RvDialogParts::scrollArea(_grid);
    column->addWidget(_scroll, 1);
    // The viewport has no final size yet, so the first cells wait for its resize or show event.
    // _scroll must be set before this, because the filter reads it.
    _scroll->viewport()->installEventFilter(this);
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleCells(); });
}

QRect RvReasonDialog::cellRect(int index) const
{
    using namespace rv_reason_dialog;
    const int row = index / 3;
    const int col = index % 3;
    return QRectF(kSideInset + col * (_cell.width() + kColumnGap), row * (_cell.height() + kRowGap), _cell.width(),
                  _cell.height())
        .toRect();
}

void RvReasonDialog::buildVisibleCells()
{
    // The strip now on view, in the grid's own coordinates, so it can be compared with cellRect
    // directly.
    const QRect visible(QPoint(0, _scroll->verticalScrollBar()->value()), _scroll->viewport()->size());
    const QColor fill = RvDialogParts::colorOr(RvThemeManager::getCommonConfig().cardBgColor, QColor(0xFFF4F4F4));
    const QColor text = RvDialogParts::colorOr(RvThemeManager::getDialogConfig().titleColor, QColor(0xFF595959));
    for (int i = 0; i < _count; ++i) {
        const QRect area = cellRect(i);
        if (_cells.contains(i) || !area.intersects(visible))
            continue;
        auto* label = RvDialogParts::label(QString(), 14, text);
        const QString full = _label(i);
        label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight, area.width() - 8));
        auto* cell = new RvInkWell(label, _grid);
        cell->setBgColor(fill);
        cell->setRadius(2);
        cell->setGeometry(area);
        cell->setOnTap([this, i] { _onSelect(i); });
        // A child added to a parent already on screen stays hidden until shown.
        cell->show();
        _cells.insert(i, cell);
    }
}

QList<RvInkWell*> RvReasonDialog::builtCells() const
{
    return _cells.values();
}

bool RvReasonDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _scroll->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        buildVisibleCells();
    return RvDialogCard::eventFilter(watched, event);
}
