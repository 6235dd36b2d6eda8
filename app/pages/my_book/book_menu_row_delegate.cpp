/*
 * Lays out, measures, paints and hit-tests tree rows from the roles each index answers. The
 * geometry() method is the common base: sizeHint() takes the name's width from it to choose one
 * line or two, paint() draws into its rectangles and editorEvent() compares a click with them, so
 * the three agree on where things are. Width questions about names go first to per-character
 * advances and then to a cache keyed by text. A row width must be set before names can wrap.
 */
#include "app/pages/my_book/book_menu_row_delegate.h"

#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace book_menu_row_delegate_detail {

constexpr int kNameLines = 2;
// Kept advances past this many texts (names of other books, old names) are dropped and measured
// again as rows ask.
constexpr qsizetype kMaxKeptAdvances = 100'000;

// Takes the font by value, so the caller's base font keeps its own size.
QFont pixelFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// A name wider than `width` in at most kNameLines lines, wrapped anywhere (Chinese has no spaces),
// the last one cut with an ellipsis when the name goes on.
QStringList wrappedName(const QString& text, const QFont& font, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    while (lines.size() < kNameLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last permitted line receives the whole rest of the name, not just what fits, so
        // elidedText can see that it goes on. If 12 characters fit a line, a 30-character name
        // gives characters 0-11 and then 12-29 cut to the width.
        if (lines.size() == kNameLines - 1)
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        else
            lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

QColor faded(QColor color, double opacity) { return ThemeUtils::withOpacity(color, opacity); }

} // namespace book_menu_row_delegate_detail

using namespace book_menu_row_delegate_detail;

// The initialisers depend on member declaration order: _m picks the pixel sizes, the fonts need
// _m, and the metrics, character advances and heights need the fonts.
BookMenuRowDelegate::BookMenuRowDelegate(bool sideTab, QObject* parent)
    : QStyledItemDelegate(parent),
      _sideTab(sideTab),
      _m(sideTab ? kSideTab : kDetail),
      _nameFont(pixelFont(QFont(), _m.namePixels)),
      _countFont(pixelFont(QFont(), _m.countPixels)),
      _nameMetrics(_nameFont),
      _countMetrics(_countFont),
      _nameChars(_nameFont),
      _nameHeight(_nameMetrics.height()),
      _countHeight(_countMetrics.height()),
      _text(QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626)))
{
}

// Everything derived from the fonts is rebuilt here, and both advance caches are emptied because
// their keys hold the text but not the font. Icons do not depend on the font and stay. Nothing is
// emitted, so the caller has to get the view to size its rows again.
void BookMenuRowDelegate::setBaseFont(const QFont& base)
{
    _nameFont = pixelFont(base, _m.namePixels);
    _countFont = pixelFont(base, _m.countPixels);
    _nameMetrics = QFontMetrics(_nameFont);
    _countMetrics = QFontMetrics(_countFont);
    _nameChars = CharAdvances(_nameFont);
    _nameHeight = _nameMetrics.height();
    _countHeight = _countMetrics.height();
    _nameAdvances.clear();
    _countAdvances.clear();
}

// Returns the width by value, so a later clear of the cache cannot invalidate a result. Clearing
// before the insert keeps the map within kMaxKeptAdvances entries.
int BookMenuRowDelegate::advance(Advances& kept, const QFontMetrics& metrics, const QString& text)
{
    if (const auto it = kept.constFind(text); it != kept.cend())
        return *it;
    if (kept.size() >= kMaxKeptAdvances)
        kept.clear();
    const int width = metrics.horizontalAdvance(text);
    kept.insert(text, width);
    return width;
}

// Works inwards from both edges and leaves the name what remains. For a detail chapter under a
// volume in a 400-wide row at 0 with a 40-wide count: the icon starts at 45 and the name at 45 +
// 20 + 8 = 73; the more button starts at 400 - 8 - 28 = 364, the count at 364 - 2 - 40 = 322, and
// the name ends at 314, so it is 241 wide.
BookMenuRowDelegate::Geometry BookMenuRowDelegate::geometry(const QRect& row, const QModelIndex& index) const
{
    Geometry g;
    const bool juan = index.data(BookMenuTreeModel::KindRole).toInt() == int(BookMenuTreeModel::Kind::Juan);
    const int middle = row.top() + row.height() / 2;
    int x = row.left();
    if (juan) {
        g.arrow = QRect(x + kArrowLeft, middle - kArrowSide / 2, kArrowSide, kArrowSide);
        // QRect::right() is the last pixel inside the rectangle, so the 1 added here and below
        // gives the first free one.
        x = g.arrow.right() + 1 + 4;
    } else {
        x += index.parent().isValid() ? _m.chapterIndent : kFlatIndent;
    }
    g.icon = QRect(x, middle - _m.iconSide / 2, _m.iconSide, _m.iconSide);
    x = g.icon.right() + 1 + kGap;
    int right = row.right() + 1 - _m.paddingRight;
    if (showsMore()) {
        g.more = QRect(right - kMoreSide, middle - kMoreSide / 2, kMoreSide, kMoreSide);
        right = g.more.left() - 2;
    }
    const int countWidth = advance(_countAdvances, _countMetrics, index.data(BookMenuTreeModel::CountRole).toString());
    g.count = QRect(right - countWidth, middle - _countHeight / 2, countWidth, _countHeight);
    right = g.count.left() - kGap;
    // At least 1, so a long count in a narrow row cannot give the name a zero or negative width.
    g.name = QRect(x, row.top(), std::max(1, right - x), row.height());
    return g;
}

bool BookMenuRowDelegate::nameFits(const QString& name, int width) const
{
    // An empty optional means the characters' advances were too close to the width to decide, and
    // only then is the whole name measured.
    if (const std::optional<bool> fits = _nameChars.fits(name, width))
        return *fits;
    return advance(_nameAdvances, _nameMetrics, name) <= width;
}

int BookMenuRowDelegate::nameLineCount(const QString& name, int width) const
{
    return nameFits(name, width) ? 1 : kNameLines;
}

QStringList BookMenuRowDelegate::nameLines(const QString& name, int width) const
{
    return nameFits(name, width) ? QStringList{name} : wrappedName(name, _nameFont, _nameMetrics, width);
}

QSize BookMenuRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The tree view asks without a width; rows are laid out in the viewport's.
    int lines = 1;
    // The height of 1 is a dummy, as only the name's width is read. Until a width is set the row
    // counts as one line.
    if (_rowWidth > 0)
        lines = nameLineCount(index.data().toString(), geometry(QRect(0, 0, _rowWidth, 1), index).name.width());
    // With a name height of 18 in the detail presentation, one line gives max(20, 18) + 24 = 44
    // and two lines give 36 + 24 = 60.
    const int content = std::max(_m.iconSide, lines * _nameHeight);
    return {std::max(_rowWidth, 1), content + 2 * _m.paddingV};
}

// The key leaves out the icon side because _m is fixed for a delegate's lifetime. The reference
// points into _icons and a later insert may move it, so use it at once, as paint() does.
const QImage& BookMenuRowDelegate::icon(const QString& asset, const QColor& color, double pixelRatio) const
{
    const QString key = asset + color.name(QColor::HexArgb) + QString::number(pixelRatio);
    auto it = _icons.find(key);
    if (it == _icons.end()) {
        QImage image = VnSvgImage::render(asset, color, _m.iconSide, pixelRatio);
        image.setDevicePixelRatio(pixelRatio);
        it = _icons.insert(key, image);
    }
    return *it;
}

void BookMenuRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& theme = RvThemeManager::getCommonConfig();
    const QColor accent = QColor::fromRgba(ThemeUtils::getLightColor());
    const bool juan = index.data(BookMenuTreeModel::KindRole).toInt() == int(BookMenuTreeModel::Kind::Juan);
    const qint64 id = index.data(BookMenuTreeModel::IdRole).toLongLong();
    const bool lit = _sideTab && !juan && _highlighted.contains(id);
    const QColor ink = lit ? accent : _text;
    const Geometry g = geometry(option.rect, index);
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    // Detail rows are always filled with the card colour; side-tab rows are filled only when
    // highlighted and otherwise leave the view's background showing.
    if (!_sideTab)
        painter->fillRect(option.rect, QColor::fromRgba(theme.cardBgColor.value_or(0xFFFFFFFF)));
    else if (lit)
        painter->fillRect(option.rect, faded(accent, 0.08));

    if (juan) {
        const bool open = index.data(BookMenuTreeModel::ExpandRole).toBool();
        RvGlyphIcon::paint(*painter, open ? RvGlyphIcon::Glyph::chevronDown : RvGlyphIcon::Glyph::chevronRight,
                           QRectF(g.arrow), faded(ink, 0.6));
        painter->drawImage(QRectF(g.icon), icon(u"assets/images/svg/ic_svg_folder.svg"_s, ink, ratio));
    } else if (index.data(BookMenuTreeModel::KindRole).toInt() == int(BookMenuTreeModel::Kind::Folder)) {
        painter->drawImage(QRectF(g.icon), icon(u"assets/images/svg/ic_svg_folder.svg"_s, ink, ratio));
    } else if (_batch) {
        const QRectF box = QRectF(g.icon).adjusted(2.5, 2.5, -2.5, -2.5);
        painter->setRenderHint(QPainter::Antialiasing);
        if (index.data(BookMenuTreeModel::CheckedRole).toBool()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(accent);
            painter->drawRoundedRect(box, 2, 2);
            QPainterPath tick;
            tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
            tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3);
            painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(tick);
        } else {
            painter->setPen(QPen(faded(ink, 0.5), 1.2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(box, 2, 2);
        }
    } else {
        painter->drawImage(QRectF(g.icon), icon(u"assets/images/svg/ic_svg_book.svg"_s, ink, ratio));
    }

    painter->setFont(_nameFont);
    painter->setPen(ink);
    const QString name = index.data().toString();
    const QStringList lines = nameLines(name, g.name.width());
    const int lineHeight = _nameHeight;
    // Centres the block of lines: two lines of 18 in a 60-high row start 12 below its top.
    int top = g.name.top() + (g.name.height() - int(lines.size()) * lineHeight) / 2;
    for (const QString& line : lines) {
        painter->drawText(QRect(g.name.left(), top, g.name.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineHeight;
    }

    painter->setFont(_countFont);
    painter->setPen(faded(ink, 0.6));
    painter->drawText(g.count, Qt::AlignRight | Qt::AlignVCenter, index.data(BookMenuTreeModel::CountRole).toString());

    if (!g.more.isEmpty())
        RvGlyphIcon::paint(*painter, RvGlyphIcon::Glyph::more, QRectF(g.more).adjusted(4, 4, -4, -4),
                           QColor::fromRgba(0xFF999999));
    painter->restore();
}

// Returning true marks the event as handled. Releases of other buttons return false and are left
// to the view.
bool BookMenuRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The release that ends a double click is not a second tap.
        _skipRelease = true;
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (_skipRelease) {
        _skipRelease = false;
        return true;
    }
    const Geometry g = geometry(option.rect, index);
    // The rectangle is empty in the side tab and in batch mode, so there the whole row taps. A
    // click on the more button never falls through to onTap, even when onMore is unset.
    if (!g.more.isEmpty() && g.more.contains(mouse->position().toPoint())) {
        if (onMore)
            onMore(index, g.more.bottomLeft());
    } else if (onTap) {
        onTap(index);
    }
    return true;
}
