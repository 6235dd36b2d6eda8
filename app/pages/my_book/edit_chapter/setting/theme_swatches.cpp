/*
 * Paints the theme panel's tiles and keeps their marks. A click does not move a mark; the owner
 * does that through setMarked, which repaints the tile or shows its overlay. PictureTile asks a
 * shared reader for its picture while painting and paints again when the reader announces it.
 * OnlinePicTile leaves the picture to a child widget, and as children are drawn above their
 * parent, its check mark is a second child on top. paintCheck and paintFocus serve several tiles
 * and give the painter back as they found it.
 */
#include "app/pages/my_book/edit_chapter/setting/theme_swatches.h"

#include "app/pages/my_book/edit_chapter/setting/picture_tile_reader.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace theme_swatches {

constexpr QRgb kCheckGrey = 0xFF999999;
constexpr double kCheckSize = 20;

// The mark keeps its size whatever the box. In a tile of 45 it starts at 12.5, so the stroke
// begins at x = 12.5 + 3.6 = 16.1 and y = 12.5 + 10.4 = 22.9. The caller must have no brush set,
// or drawPath would fill the open path.
void paintCheck(QPainter& painter, const QRectF& box)
{
    const QRectF mark(box.center() - QPointF(kCheckSize / 2, kCheckSize / 2), QSizeF(kCheckSize, kCheckSize));
    QPainterPath path;
    path.moveTo(mark.left() + 0.18 * kCheckSize, mark.top() + 0.52 * kCheckSize);
    path.lineTo(mark.left() + 0.42 * kCheckSize, mark.top() + 0.75 * kCheckSize);
    path.lineTo(mark.left() + 0.84 * kCheckSize, mark.top() + 0.28 * kCheckSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A light halo keeps the grey mark readable on dark and busy pictures.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(QColor::fromRgba(kCheckGrey), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

// The focus ring every tile shows while it has the keyboard focus.
void paintFocus(QPainter& painter, const QWidget& w, const QColor& color, bool round)
{
    if (!w.hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ThemeUtils::withOpacity(color, 0.6), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel, so that the line of width 1 lies wholly inside the widget and is
    // not cut at its edge.
    const QRectF r = QRectF(w.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (round)
        painter.drawEllipse(r);
    else
        painter.drawRect(r);
    painter.restore();
}

ColorSwatch::ColorSwatch(const QColor& color, const QColor& ring, QWidget* parent)
    : QAbstractButton(parent), _color(color), _ring(ring)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Gives a screen reader the colour with its alpha, for example "#FF2196F3".
    setAccessibleName(color.name(QColor::HexArgb).toUpper());
}

void ColorSwatch::setMarked(bool marked)
{
    // The owner may set the marks of all swatches after a change; those that keep their state are
    // not painted again.
    if (_marked == marked)
        return;
    _marked = marked;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double ringRadius = 13;
    painter.setPen(QPen(_ring, 1.5));
    // The ring is filled first and the disc of radius 10 is painted over it. The pen covers 12.25
    // to 13.75, so the paler fill shows as a band from 10 to 12.25, and the whole stays within the
    // half size of 15.
    painter.setBrush(_marked ? QBrush(ThemeUtils::withOpacity(_color, 0.4)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(centre, ringRadius, ringRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_color);
    painter.drawEllipse(centre, 10, 10);
    paintFocus(painter, *this, _ring, true);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts on release and inside the swatch, so dragging off it cancels the right click. Without
    // a handler the event goes on to the button.
    if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()) && onSecondaryTap) {
        onSecondaryTap(event->position());
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

AddColorButton::AddColorButton(const QColor& color, QWidget* parent) : QAbstractButton(parent), _color(color)
{
    setFixedSize(ColorSwatch::kSize, ColorSwatch::kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("添加自定义颜色"));
    setAccessibleName(toolTip());
}

void AddColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The add-circle icon: a disc of 26 with a plus cut out of it.
    const QRectF icon(QRectF(rect()).center() - QPointF(13, 13), QSizeF(26, 26));
    const QRectF disc = icon.adjusted(2, 2, -2, -2);
    QPainterPath path;
    path.addEllipse(disc);
    const QPointF c = disc.center();
    // The disc is 22 wide, so an arm is 5.94 long and the bars are 2.2 thick.
    const double arm = disc.width() * 0.27;
    const double half = 1.1;
    QPainterPath plus;
    plus.addRect(QRectF(c.x() - arm, c.y() - half, 2 * arm, 2 * half));
    plus.addRect(QRectF(c.x() - half, c.y() - arm, 2 * half, 2 * arm));
    // The plus is a real hole through which the card shows. The two bars must be merged first: a
    // path fills by the odd-even rule, which would count the square where they cross as outside
    // the plus and leave it painted.
    painter.fillPath(path.subtracted(plus.simplified()), _color);
    paintFocus(painter, *this, _color, true);
}

PictureTile::PictureTile(const QString& path, const QString& name, const QColor& ring, QWidget* parent)
    : QAbstractButton(parent), _path(path), _name(name), _ring(ring)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
}

void PictureTile::setMarked(bool marked)
{
    if (_marked == marked)
        return;
    _marked = marked;
    update();
}

void PictureTile::paintEvent(QPaintEvent*)
{
    // The size asked for is in device pixels: 90 on a screen of ratio 2. Until the reader has the
    // picture, every paint asks again and draws the grey disc.
    if (!_decoded) {
        // Read on first show, off the UI thread: the panel is drawn at once, a hidden tile costs
        // nothing, and the picture appears when it has been read.
        const int size = int(kSize * devicePixelRatioF());
        if (std::optional<QImage> tile = PictureTileReader::instance().tile(_path, size)) {
            _image = std::move(*tile);
            _image.setDevicePixelRatio(devicePixelRatioF());
            _decoded = true;
        } else if (!_waiting) {
            // Connects once; without the flag each paint during the wait would add another
            // connection.
            _waiting = true;
            connect(&PictureTileReader::instance(), &PictureTileReader::tileRead, this,
                    [this, size](const QString& path, int readSize) {
                        // The reader is shared by the tiles, so its signal also arrives for other
                        // pictures and sizes.
                        if (path == _path && readSize == size)
                            update();
                    });
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.setClipPath(circle);
    if (_image.isNull())
        painter.fillRect(rect(), QColor(0xDA, 0xDA, 0xDA));
    else
        painter.drawImage(QRectF(rect()), _image);
    // The ring goes over the edge of the clipped picture and must not be clipped itself.
    painter.setClipping(false);
    painter.setPen(QPen(_ring, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (_marked)
        paintCheck(painter, rect());
    paintFocus(painter, *this, QColor::fromRgba(kCheckGrey), true);
}

namespace {

RvImageOptions webImage()
{
    RvImageOptions options;
    options.imageType = ImageType::http;
    options.fit = Qt::KeepAspectRatioByExpanding;
    return options;
}

// The check mark above an online picture (which is a child widget of its own).
class CheckOverlay : public QWidget {
public:
    explicit CheckOverlay(QWidget* parent) : QWidget(parent)
    {
        // Clicks pass through to the tile below, which is the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCheck(painter, rect());
    }
};

} // namespace

OnlinePicTile::OnlinePicTile(const QString& url, const QColor& frame, QWidget* parent)
    : QAbstractButton(parent), _url(url), _frame(frame),
      _image(new RvImage(url, webImage(), this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(url);
    // Lets a layout take the height from heightForWidth: a width of 160 gives 90.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Otherwise the picture, which covers nearly the whole tile, would take the clicks meant for
    // the button.
    _image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* check = new CheckOverlay(this);
    // setMarked and resizeEvent find the overlay by this name, so it must stay the same in all
    // three places.
    check->setObjectName(QStringLiteral("check"));
    check->hide();
}

void OnlinePicTile::setMarked(bool marked)
{
    _marked = marked;
    if (auto* check = findChild<QWidget*>(QStringLiteral("check"), Qt::FindDirectChildrenOnly)) {
        check->setVisible(marked);
        // Keeps the mark above the picture, its sibling.
        check->raise();
    }
}

void OnlinePicTile::resizeEvent(QResizeEvent*)
{
    // Leaves one pixel free on each side; the frame and the focus ring are painted by the tile
    // itself and would be hidden under the picture.
    _image->setGeometry(rect().adjusted(1, 1, -1, -1));
    if (auto* check = findChild<QWidget*>(QStringLiteral("check"), Qt::FindDirectChildrenOnly))
        check->setGeometry(rect());
}

void OnlinePicTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(_frame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    paintFocus(painter, *this, _frame, false);
}

} // namespace theme_swatches
