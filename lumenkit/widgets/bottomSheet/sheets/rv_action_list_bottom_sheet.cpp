/*
 * Builds the whole sheet once in the constructor, from the dialog theme and the given list, and
 * passes taps on to two callbacks. The rows stand in a scroll area, while the title and the cancel
 * row stay outside it and so remain in view. One path describes the surface: painting fills it and
 * resizing turns it into the widget's mask, so both must use the same radius.
 */
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rv_action_list_bottom_sheet {

// Joins a fully rounded rectangle with a plain one that starts one radius lower and so fills the
// bottom corners. With a height of 300 and a radius of 8 the plain one covers 8 to 300, and only
// the top 8 keep their curves.
QPainterPath surfacePath(const QRectF& area, double radius)
{
    // Rounded top corners, square bottom ones.
    QPainterPath path;
    // The two shapes overlap; under the default odd-even rule the overlap would be a hole.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, radius, radius);
    path.addRect(area.adjusted(0, radius, 0, 0));
    return path.simplified();
}

// A one-line label cut with an ellipsis to the width it is given.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, int pixelSize, const QColor& color) : _full(text)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        QFont f = font();
        f.setPixelSize(pixelSize);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
        setContentsMargins(20, 0, 20, 0);
        // Overrides the label's own minimum, the width of its text, so that a layout can make it
        // narrower than a long text.
        setMinimumWidth(1);
        QLabel::setText(text);
    }
    QString fullText() const { return _full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Cuts from the full text each time, so a label that grows wider gets its words back. The
        // 40 is the two side margins: a width of 240 leaves 200 for the text.
        QLabel::setText(fontMetrics().elidedText(_full, Qt::ElideRight, std::max(1, width() - 40)));
    }

private:
    QString _full;
};

RvInkWell* sheetRow(const QString& text, const QColor& color, std::function<void()> onTap)
{
    auto* row = new RvInkWell(new ElidedLabel(text, 16, color));
    row->setFixedHeight(48);
    row->setOnTap(std::move(onTap));
    return row;
}

} // namespace rv_action_list_bottom_sheet

RvActionListBottomSheet::RvActionListBottomSheet(const QList<RvActionListData>& list, const QString& title,
                                                 std::function<void(int)> onRow, std::function<void()> onCancel,
                                                 QWidget* parent)
    : QWidget(parent)
{
    using namespace rv_action_list_bottom_sheet;
    const auto theme = RvThemeManager::getDialogConfig();
    _surface = RvDialogParts::colorOr(theme.backgroundColor, Qt::white);
    _radius = theme.radius.value_or(8);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only a null title drops the band; an empty but non-null one still gives a blank band and its
    // divider.
    if (!title.isNull()) {
        _title = new ElidedLabel(title, 12, RvDialogParts::colorOr(theme.titleColor, QColor(0xFF8C8C8C)));
        _title->setFixedHeight(40);
        column->addWidget(_title);
        column->addWidget(new RvDivider);
    }
    auto* rows = new QWidget;
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(0);
    const QColor itemColor = RvDialogParts::colorOr(theme.itemColor, QColor(0xFF262626));
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            rowColumn->addWidget(new RvDivider);
        // An entry's own colour wins over the theme's. The closure keeps the index by value, since
        // the loop variable is gone when the tap comes.
        auto* row = sheetRow(list[i].text, list[i].textColor.value_or(itemColor), [onRow, i] { onRow(i); });
        rowColumn->addWidget(row);
        _rows.append(row);
    }
    _area = RvDialogParts::scrollArea(rows);
    // Six rows take 288 plus their five dividers; seven already take 336, so the area stops at 312
    // and scrolls.
    _area->setFixedHeight(std::min(rows->sizeHint().height(), 312));
    if (list.isEmpty())
        _area->setFixedHeight(0);
    column->addWidget(_area);
    column->addWidget(new RvEmptyItemView(8));
    _cancel = sheetRow(RvIntl::currentResource().cancel(), RvDialogParts::colorOr(theme.leftBtnTextColor, QColor(0xFF999999)),
                       std::move(onCancel));
    column->addWidget(_cancel);
}

void RvActionListBottomSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rv_action_list_bottom_sheet::surfacePath(QRectF(rect()), _radius), _surface);
}

void RvActionListBottomSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows are clipped to the top corner radius.
    setMask(QRegion(rv_action_list_bottom_sheet::surfacePath(QRectF(rect()), _radius).toFillPolygon().toPolygon()));
}
