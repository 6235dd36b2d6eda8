/*
 * Builds the shared pieces from which the dialogs put their cards together. RvDialogCard paints a
 * rounded background and masks itself to the same shape. Labels, buttons, rows and scroll areas
 * are created without a parent and get one when a layout or container takes them.
 * addTitleAndMessage chains label, messageArea and scrollArea; since messageArea measures the
 * label, its font and margins must be set before.
 */
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace rv_dialog_parts {

// A frame 1 wide in the common divider colour around the field.
class InputFrame : public QWidget {
public:
    explicit InputFrame(QWidget* field)
    {
        auto* layout = new QVBoxLayout(this);
        // Leaves a pixel free on each side, so that the field does not cover the frame line.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(field);
        // Read once here: a frame that already exists does not follow a later theme change.
        _color = QColor::fromRgba(RvThemeManager::getCommonConfig().dividerColor.value_or(0xFFEDEDED));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(_color, 1));
        // The half-pixel inset centres the 1-wide pen on the outermost pixels: at a width of 100
        // the line runs from 0.5 to 99.5 and fills columns 0 and 99.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor _color;
};

} // namespace rv_dialog_parts

QWidget* RvDialogParts::inputFrame(QWidget* field)
{
    return new rv_dialog_parts::InputFrame(field);
}

RvDialogCard::RvDialogCard(int width, const QColor& background, double radius, QWidget* parent)
    : QWidget(parent), _background(background), _radius(radius)
{
    setFixedWidth(width);
    // A click on a free part of the card takes the focus, and so takes it away from a text field.
    setFocusPolicy(Qt::ClickFocus);
}

void RvDialogCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_background);
    painter.drawRoundedRect(QRectF(rect()), _radius, _radius);
}

void RvDialogCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The content is clipped to the rounded corners.
    QPainterPath path;
    // Must use the same rectangle and radius as paintEvent, and is rebuilt on each resize because
    // the mask has a fixed size.
    path.addRoundedRect(QRectF(rect()), _radius, _radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QLabel* RvDialogParts::label(const QString& text, int pixelSize, const QColor& color, QFont::Weight weight,
                             Qt::Alignment alignment)
{
    auto* label = new QLabel(text);
    // By default QLabel detects rich text by itself; with this, a text such as <b>a</b> shows its
    // tags.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

RvInkWell* RvDialogParts::button(const QString& text, const QColor& color, int height, std::function<void()> onTap)
{
    auto* well = new RvInkWell(label(text, 16, color));
    well->setFixedHeight(height);
    well->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    well->setOnTap(std::move(onTap));
    return well;
}

QWidget* RvDialogParts::buttonRow(const QList<RvInkWell*>& buttons, int height, std::optional<double> dividerThickness)
{
    auto* box = new QWidget;
    // As tall as the cells, whatever room the dialog has.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new RvDivider(dividerThickness));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (int i = 0; i < buttons.size(); ++i) {
        // Dividers go between cells, so three buttons get two and a single button gets none.
        if (i > 0)
            row->addWidget(new RvVerticalDivider(height));
        row->addWidget(buttons.at(i), 1);
    }
    column->addLayout(row);
    return box;
}

QScrollArea* RvDialogParts::scrollArea(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so a wrapped text breaks there instead of running
    // out sideways.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    // The scroll area owns the content from here on.
    area->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    return area;
}

QScrollArea* RvDialogParts::messageArea(QLabel* message, int width, int maxHeight, bool dragScroll)
{
    // Set before measuring, because heightForWidth below depends on wrapping.
    message->setWordWrap(true);
    auto* area = scrollArea(message);
    if (dragScroll)
        PcScrollConfig::configure(area);
    const int needed = message->heightForWidth(width); // margins included
    // With a cap of 450, a message needing 120 gets an area 120 high, and one needing 600 gets 450
    // and scrolls.
    area->setFixedHeight(std::min(needed, maxHeight));
    return area;
}

QColor RvDialogParts::colorOr(const std::optional<QRgb>& value, const QColor& fallback)
{
    // A stored value of 0 counts as set and gives a fully transparent colour, not the fallback.
    return value ? QColor::fromRgba(*value) : fallback;
}

bool RvDialogParts::isLandscape()
{
    const RvOverlayHost* overlay = RvOverlayHost::global();
    // Without a global overlay there is no window to measure, and landscape is assumed.
    if (!overlay)
        return true;
    const QSize size = overlay->host()->size();
    // A square window does not count as landscape.
    return size.width() > size.height();
}

QScrollArea* RvDialogParts::addTitleAndMessage(QVBoxLayout* column, const QString& title, const QString& message,
                                               Qt::Alignment msgTextAlign, int width, int maxHeight, bool dragScroll)
{
    const auto theme = RvThemeManager::getDialogConfig();
    if (!title.isNull()) {
        auto* titleLabel = label(title, 16, colorOr(theme.titleColor, QColor(0xFF262626)), QFont::DemiBold);
        titleLabel->setWordWrap(true);
        titleLabel->setContentsMargins(24, 24, 24, 0);
        column->addWidget(titleLabel);
    }
    auto* messageLabel = label(message, 16, colorOr(theme.contentColor, QColor(0xFF595959)), QFont::Normal,
                               msgTextAlign | Qt::AlignVCenter);
    // The title label has no bottom margin, so the gap below it is this 12; without a title the
    // message keeps the full 24 from the card's top.
    messageLabel->setContentsMargins(24, title.isNull() ? 24 : 12, 24, 24);
    auto* area = messageArea(messageLabel, width, maxHeight, dragScroll);
    column->addWidget(area);
    return area;
}
