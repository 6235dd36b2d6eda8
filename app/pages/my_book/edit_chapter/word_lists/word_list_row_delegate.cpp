/*
 * Measures and paints list rows, with the column positions worked out in one place from the row's
 * rectangle. The view takes a row's height from sizeHint and its look from paint; both get their
 * columns from geometry() and their text from the same line-fitting and caret-text helpers, so the
 * measured height fits what is drawn. The header widget asks the delegate for the same columns.
 * Rule rows share one caret-text widget, filled anew for the row at hand, while pictures of the
 * switch and check box are kept for reuse.
 */
#include "app/pages/my_book/edit_chapter/word_lists/word_list_row_delegate.h"

#include "app/pages/my_book/edit_chapter/editor_text_look.h"
#include "app/pages/my_book/edit_chapter/word_lists/word_list_row_model.h"
#include "app/utils/text_lines.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/cursor_text.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/round_check_box.h"
#include "lumenkit/widgets/button/rv_switch_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace word_list_row_delegate {

// A text that may run over any number of lines.
constexpr int kRowAllLines = 100000;

QColor rowThemeColor(std::optional<QRgb> color, QRgb fallback)
{
    return QColor::fromRgba(color.value_or(fallback));
}

QColor rowTextColor() { return rowThemeColor(RvThemeManager::getCommonConfig().mainTextColor, 0xFF262626); }
QColor ruleAccentColor() { return QColor::fromRgba(ThemeUtils::getLightColor()); }

// What a widget paints, on a transparent ground, at the device's pixel ratio.
QPixmap transparentPictureOf(QWidget& widget, double pixelRatio)
{
    // The picture is sized in device pixels and then told its ratio: a 16 by 16 widget at ratio
    // 1.5 gives 24 by 24 pixels that still draw as 16 by 16.
    QPixmap picture(widget.size() * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the widget's window background off the transparent
    // ground.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The header of a rule list, painted in the delegate's columns.
class RuleHeader : public QWidget {
public:
    explicit RuleHeader(const WordListRowDelegate* delegate, const QFont& font) : _delegate(delegate)
    {
        setFont(font);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return {0, QFontMetrics(font()).height() + 2 * 10}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The pointer turns null if the delegate is deleted before the header, which then stays
        // blank.
        if (!_delegate)
            return;
        QPainter p(this);
        p.setFont(font());
        const auto g = _delegate->geometry(rect());
        // Takes only the left edge and width from the delegate. Its areas lose 12 above and below,
        // so with a font 18 high the header is 38 high but an area only 14, too low for the text.
        const auto column = [&](QRect area) { return QRect(area.left(), 0, area.width(), height()); };
        p.setPen(ruleAccentColor());
        p.drawText(column(g.switchArea), Qt::AlignCenter, u"是否启用"_s);
        p.drawText(column(g.arrow), Qt::AlignCenter, u"替换为"_s);
        p.setPen(rowTextColor());
        p.drawText(column(g.text), Qt::AlignRight | Qt::AlignVCenter, u"输入文字A"_s);
        p.drawText(column(g.replacement), Qt::AlignLeft | Qt::AlignVCenter, u"文字B"_s);
    }

private:
    QPointer<const WordListRowDelegate> _delegate;
};

} // namespace word_list_row_delegate

using namespace word_list_row_delegate;

WordListRowDelegate::WordListRowDelegate(Kind kind, bool dividers, const QFont& base, QObject* parent)
    : QStyledItemDelegate(parent), _kind(kind), _dividers(dividers), _textFont(base), _headerFont(base)
{
    _textFont.setPixelSize(kTextSize);
    _headerFont.setPixelSize(kHeaderSize);
    // Measured only after the pixel size is set. sizeHint counts with this height and paint steps
    // by it, so the two must keep using the same value.
    _lineHeight = QFontMetrics(_textFont).height();
}

// Defined here, where CursorText is a complete type, as the unique_ptr member needs that to delete
// it.
WordListRowDelegate::~WordListRowDelegate() = default;

int WordListRowDelegate::switchColumn() const
{
    // The wider of the control and its heading, so that neither overruns the column; the heading
    // is measured in its own font.
    return std::max(RvSwitchButton::kWidth, QFontMetrics(_headerFont).horizontalAdvance(u"是否启用"_s));
}

int WordListRowDelegate::arrowColumn() const
{
    return std::max(QFontMetrics(_textFont).horizontalAdvance(kArrow),
                    QFontMetrics(_headerFont).horizontalAdvance(u"替换为"_s));
}

WordListRowDelegate::Geometry WordListRowDelegate::geometry(const QRect& row) const
{
    Geometry g;
    g.card = row.adjusted(kMargin, 0, -kMargin, 0);
    const int left = g.card.left() + kPaddingH;
    const int right = g.card.right() + 1 - kPaddingH; // exclusive
    const int top = row.top() + kPaddingV;
    // sizeHint passes a row of height 0, which would otherwise give a negative height.
    const int height = std::max(0, row.height() - 2 * kPaddingV);
    g.check = QRect(right - kCheckSize, row.top() + (row.height() - kCheckSize) / 2, kCheckSize, kCheckSize);
    // The end space is left free in both modes, so switching batch mode does not wrap the texts
    // anew. In a row 400 wide starting at 0, the content runs from 32 to 368, the check box starts
    // at 352 and the span is 368 - 28 - 32 = 308.
    const int span = std::max(1, right - kEndSpace - left);
    if (_kind == Kind::text) {
        g.text = QRect(left, top, span, height);
        return g;
    }
    const int sw = switchColumn();
    const int aw = arrowColumn();
    // Both texts get half of what the switch, the arrow and three gaps leave. With a span of 308,
    // a switch column of 52 and an arrow column of 40 that is (308 - 52 - 40 - 24) / 2 = 96. The
    // lower bound of 1 keeps the width positive in a very narrow list.
    const int column = std::max(1, (span - sw - aw - 3 * kGap) / 2);
    g.switchArea = QRect(left, top, sw, height);
    g.text = QRect(g.switchArea.right() + 1 + kGap, top, column, height);
    g.arrow = QRect(g.text.right() + 1 + kGap, top, aw, height);
    g.replacement = QRect(g.arrow.right() + 1 + kGap, top, column, height);
    return g;
}

QRect WordListRowDelegate::switchRect(const QRect& row) const
{
    const QRect area = geometry(row).switchArea;
    return QRect(area.left() + (area.width() - RvSwitchButton::kWidth) / 2,
                 row.top() + (row.height() - RvSwitchButton::kHeight) / 2, RvSwitchButton::kWidth,
                 RvSwitchButton::kHeight);
}

QWidget* WordListRowDelegate::makeRuleHeader() const
{
    // Made without a parent, so the caller takes ownership. Its columns line up with the rows only
    // while it is as wide as they are.
    return new RuleHeader(this, _headerFont);
}

QStringList WordListRowDelegate::textLines(const QString& text, int width, int maxLines) const
{
    return TextLines::fit(text, _textFont, width, maxLines, QTextOption::WrapAtWordBoundaryOrAnywhere).lines;
}

// Returns the one shared widget, so a caller must finish with the result before the next call,
// which refills or replaces it.
CursorText& WordListRowDelegate::cursorText(const QString& text, qint64 caret, int width) const
{
    // The current global font and the theme's colours, read at each use; a change of any of them
    // makes the widget anew, as it takes them when made.
    const QFont font = editor_text_look::textFont(_textFont, kTextSize, false, 0);
    const QString look = font.toString() + u' ' + QString::number(rowTextColor().rgba()) + u' '
                         + QString::number(ruleAccentColor().rgba());
    // A stored caret may lie outside the text: offset 9 in a text of 4 characters becomes 4.
    // Clamping before the cast also keeps a large 64-bit value from being cut.
    const int index = int(std::clamp<qint64>(caret, 0, text.size()));
    if (!_cursorText || look != _cursorLook) {
        _cursorText = std::make_unique<CursorText>(text, index, font, rowTextColor(), ruleAccentColor(), width);
        _cursorLook = look;
    } else {
        _cursorText->setText(text);
        _cursorText->setCursorIndex(index);
        _cursorText->setMaxWidth(width);
    }
    // No layout sizes this widget, yet sizeHint reads its height and paint renders its whole area,
    // so it is resized after each change.
    _cursorText->resize(_cursorText->sizeHint());
    return *_cursorText;
}

QPixmap WordListRowDelegate::controlPicture(bool isSwitch, bool on, double pixelRatio) const
{
    const QColor card = rowThemeColor(RvThemeManager::getCommonConfig().cardBgColor, 0xFFFFFFFF);
    // The colours and the ratio are part of the key, so a theme change or a move to another screen
    // makes a new picture instead of reusing an old one.
    const QString key =
        u"%1%2 %3 %4 %5"_s.arg(isSwitch).arg(on).arg(ruleAccentColor().rgba()).arg(card.rgba()).arg(pixelRatio);
    if (auto found = _pictures.constFind(key); found != _pictures.cend())
        return *found;
    std::unique_ptr<QWidget> control;
    if (isSwitch) {
        control = std::make_unique<RvSwitchButton>(on, std::function<void(bool)>(), false, ruleAccentColor());
    } else {
        RoundCheckBoxStyle style;
        style.isRound = true;
        style.size = kCheckSize;
        control = std::make_unique<RoundCheckBox>(on, std::function<void(bool)>(), style);
    }
    control->resize(control->sizeHint());
    QPixmap picture = transparentPictureOf(*control, pixelRatio);
    _pictures.insert(key, picture);
    return picture;
}

QSize WordListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the widths of the areas are used here, and they do not depend on the row's height.
    const Geometry g = geometry(QRect(0, 0, option.rect.width(), 0));
    const QString text = index.data().toString();
    if (_kind == Kind::text) {
        // An empty text still counts as one line. Three lines of height 20 give 2 * 12 + 60 = 84.
        const int lines = std::max<int>(1, int(textLines(text, g.text.width(), kTextLines).size()));
        return {option.rect.width(), 2 * kPaddingV + lines * _lineHeight};
    }
    const int typed = std::max<int>(1, int(textLines(text, g.text.width(), kRowAllLines).size())) * _lineHeight;
    const int replaced = cursorText(index.data(WordListRowModel::ReplacementRole).toString(),
                                    index.data(WordListRowModel::CaretRole).toLongLong(), g.replacement.width())
                             .height();
    return {option.rect.width(), 2 * kPaddingV + std::max({RvSwitchButton::kHeight, typed, replaced})};
}

void WordListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Geometry g = geometry(option.rect);
    const int rows = index.model() ? index.model()->rowCount() : 1;
    const bool first = index.row() == 0;
    const bool last = index.row() == rows - 1;
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // One card for all rows: the first row rounds its top corners, the last its bottom ones.
    QPainterPath card;
    // Where a corner must stay square, the card is stretched by the radius and the clip cuts the
    // rounding off: a middle row at 100, 40 high, is filled from 92 to 148 but shows only 100 to
    // 140. A single row is both first and last and keeps all four corners.
    card.addRoundedRect(QRectF(g.card.adjusted(0, first ? 0 : -kRadius, 0, last ? 0 : kRadius)), kRadius, kRadius);
    painter->setClipRect(g.card);
    painter->fillPath(card, rowThemeColor(RvThemeManager::getCommonConfig().cardBgColor, 0xFFFFFFFF));
    painter->setClipping(false);
    if (_dividers && !last) {
        painter->setPen(QPen(rowThemeColor(RvThemeManager::getCommonConfig().dividerColor, 0xFFEEEEEE), 1));
        const int y = option.rect.bottom();
        painter->drawLine(g.card.left() + kPaddingH, y, g.card.right() + 1 - kPaddingH, y);
    }

    painter->setFont(_textFont);
    painter->setPen(rowTextColor());
    const QString text = index.data().toString();
    const auto drawLines = [&](const QStringList& lines, const QRect& area, Qt::Alignment align) {
        // Centres the block of lines: two lines of 20 in an area 60 high start 10 below its top.
        int top = area.top() + (area.height() - int(lines.size()) * _lineHeight) / 2;
        for (const QString& line : lines) {
            painter->drawText(QRect(area.left(), top, area.width(), _lineHeight), align | Qt::AlignVCenter, line);
            top += _lineHeight;
        }
    };
    if (_kind == Kind::text) {
        drawLines(textLines(text, g.text.width(), kTextLines), g.text, Qt::AlignLeft);
    } else {
        painter->drawPixmap(switchRect(option.rect).topLeft(),
                            controlPicture(true, index.data(WordListRowModel::EnabledRole).toBool(), ratio));
        drawLines(textLines(text, g.text.width(), kRowAllLines), g.text, Qt::AlignRight);
        painter->setPen(ruleAccentColor());
        painter->drawText(g.arrow, Qt::AlignCenter, kArrow);
        CursorText& replaced = cursorText(index.data(WordListRowModel::ReplacementRole).toString(),
                                          index.data(WordListRowModel::CaretRole).toLongLong(), g.replacement.width());
        // The replacement may be lower than the typed text beside it, so it is centred in the row
        // too.
        const QPoint at(g.replacement.left(), g.replacement.top() + (g.replacement.height() - replaced.height()) / 2);
        painter->drawPixmap(at, transparentPictureOf(replaced, ratio));
    }
    if (_batch)
        painter->drawPixmap(g.check.topLeft(),
                            controlPicture(false, index.data(WordListRowModel::SelectedRole).toBool(), ratio));
    painter->restore();
}
