/*
 * Builds one details row: title on the left, value on the right, with optional suffix, trailing
 * widget, arrow and divider. The constructor reads the theme, measures the title, and reuses that
 * height for the hidden mark slot and the arrow. The options choose one of three value widgets,
 * and the finished row is wrapped in an ink well that supplies background and tap handling.
 * Widgets passed in the options are reparented into the row by its layout.
 */
#include "lumenkit/widgets/expand/rv_details_item_view.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/expand/rv_expandable_text.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

namespace rv_details_item_detail {

// Pixel sizes in QFont are whole numbers, so fractional theme sizes are rounded: 14.5 becomes 15.
QFont sized(QFont font, double pixels)
{
    font.setPixelSize(int(std::lround(pixels)));
    return font;
}

// Starts from the widget's own palette so that the roles other than WindowText stay as they are.
void colour(QWidget* w, const QColor& c)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, c);
    w->setPalette(palette);
}

} // namespace rv_details_item_detail

// Adds up the heights of the lines that explicit breaks produce. Nothing wraps at a realistic
// length, so a title with one newline inside counts as two lines and a long one without breaks as
// one.
int RvDetailsItemView::measureTextHeight(const QString& text, const QFont& font)
{
    QString laidText = text;
    // QTextLayout breaks at the line separator character, not at a newline.
    laidText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidText, font);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line is laid out, and so has a height, only once it is given a width (here: no limit).
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return int(std::ceil(y));
}

RvDetailsItemView::RvDetailsItemView(const QString& title, const QString& content, const RvDetailsItemOptions& options,
                                     QWidget* parent)
    : QWidget(parent)
{
    using namespace rv_details_item_detail;
    const auto common = RvThemeManager::getCommonConfig();
    const auto form = RvThemeManager::getFormConfig().value_or(RvFormThemeConfig{});
    const double formWidth = form.horizontalPadding.value_or(16);
    const double padV = form.verticalPadding;

    const QFont titleFont = sized(font(), form.titleSize);
    const int titleHeight = measureTextHeight(title, titleFont);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* rowBox = new QWidget;
    auto* row = new QHBoxLayout(rowBox);
    // The horizontal padding is used twice: as the right margin here and as the width of the mark
    // slot, which stands in for the left margin.
    row->setContentsMargins(0, 0, int(formWidth), 0);
    row->setSpacing(0);
    const Qt::Alignment cross = options.crossAxisAlignment;

    // An invisible mark slot keeps detail rows in line with form rows that show a required mark.
    auto* mark = new QLabel(QStringLiteral("*"));
    mark->setFont(sized(font(), form.requiredMarkSize));
    mark->setAlignment(Qt::AlignCenter);
    colour(mark, Qt::transparent);
    mark->setFixedSize(int(formWidth), titleHeight);
    mark->setContentsMargins(0, 0, 2, 0);
    auto* markBox = new QWidget;
    auto* markLayout = new QVBoxLayout(markBox);
    // In a top-aligned row, the same top padding as the title's puts the slot level with its text.
    markLayout->setContentsMargins(0, int(padV), 0, 0);
    markLayout->addWidget(mark);
    markLayout->addStretch(1);
    row->addWidget(markBox, 0, cross);

    auto* titleLabel = new QLabel(title);
    // Plain text keeps markup-like characters in a title visible as typed.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(titleFont);
    titleLabel->setContentsMargins(0, int(padV), 0, int(padV));
    colour(titleLabel, QColor::fromRgba(common.mainTextColor.value_or(0xFF262626)));
    _title = titleLabel;
    row->addWidget(titleLabel, 0, cross);
    row->addSpacing(4);
    if (options.titleSuffix)
        row->addWidget(options.titleSuffix, 0, cross);
    row->addSpacing(6);

    const QFont contentFont = sized(font(), form.contentSize);
    const QColor contentColor = QColor::fromRgba(common.secondaryTextColor.value_or(0xFF595959));
    // expandable wins over multiLine, and only this branch has a default limit, 5 lines; the
    // single-line branch ignores maxLines.
    if (options.expandable) {
        _content = new RvExpandableText(content, options.maxLines.value_or(5), contentFont, contentColor);
    } else if (!options.multiLine) {
        auto* label = new RvElidedLabel(content, Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(contentFont);
        colour(label, contentColor);
        _content = label;
    } else {
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(contentFont);
        colour(label, contentColor);
        label->setText(content);
        // A line limit shows that many lines of the value.
        if (options.maxLines)
            label->setMaximumHeight(QFontMetrics(contentFont).lineSpacing() * *options.maxLines);
        _content = label;
    }
    _content->setContentsMargins(0, int(padV), 0, int(padV));
    // Taking the spare width pushes whatever follows to the right edge; the vertical policy stays
    // the widget's own.
    _content->setSizePolicy(QSizePolicy::Expanding, _content->sizePolicy().verticalPolicy());
    row->addWidget(_content, 1, cross);
    if (options.trailing)
        row->addWidget(options.trailing, 0, cross);
    if (options.showArrow) {
        auto* arrowImage = RvImage::libraryPicture(QStringLiteral("assets/images/common/ic_arrow_right.png"), titleHeight,
                                                   options.arrowColor.value_or(QColor::fromRgba(0xFF8C8C8C)));
        auto* box = new QWidget;
        auto* boxLayout = new QHBoxLayout(box);
        // Top-aligned rows need the title's top padding here too; with other alignments the layout
        // places the arrow, and extra padding would shift it.
        boxLayout->setContentsMargins(4, (cross & Qt::AlignTop) ? int(padV) : 0, 0, 0);
        boxLayout->addWidget(arrowImage);
        _arrow = box;
        row->addWidget(box, 0, cross);
    }

    // Wrapping the whole row gives its padding the same background and tap area as the text.
    _surface = new RvInkWell(rowBox);
    _surface->setBgColor(options.bgColor.value_or(QColor::fromRgba(common.cardBgColor.value_or(0xFFFFFFFF))));
    _surface->setRadius(0);
    _surface->setSplash(true);
    if (options.onTap)
        _surface->setOnTap(options.onTap);
    column->addWidget(_surface);
    if (!options.hideDivider)
        column->addWidget(new RvDivider);
}
