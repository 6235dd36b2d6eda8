/*
 * Stacks two child widgets of fixed size: the cover image and, above it, a narrow gradient strip.
 * The strip's paintEvent and outside painters share paintSpine, so both draw the same shading.
 */
#include "app/widgets/rounded_image_with_shadow.h"

#include "lumenkit/widgets/view/rv_image.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kWidth = 129;
constexpr int kHeight = 172;
constexpr int kSpineWidth = 10;

} // namespace

const QString RoundedImageWithShadow::kDefaultCover = QStringLiteral("assets/images/book/def_pic.webp");

// Black at 40% on the left fading to nothing at 10 px.
class RoundedImageWithShadow::Spine : public QWidget {
public:
    explicit Spine(QWidget* parent) : QWidget(parent)
    {
        // Lets clicks on the strip reach what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, kSpineWidth, kHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintSpine(p, rect());
    }
};

void RoundedImageWithShadow::paintSpine(QPainter& painter, const QRectF& cover)
{
    // Anchored to the cover's own left edge: a cover at x = 50 is shaded from 50 to 60.
    QLinearGradient shade(cover.left(), 0, cover.left() + kSpineWidth, 0);
    shade.setColorAt(0, QColor(0, 0, 0, 102));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRectF(cover.left(), cover.top(), kSpineWidth, cover.height()), shade);
}

RoundedImageWithShadow::RoundedImageWithShadow(const QString& path, QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    RvImageOptions options;
    options.imageType = ImageType::file;
    options.width = kWidth;
    options.height = kHeight;
    options.fit = Qt::KeepAspectRatioByExpanding;
    options.errorImage = kDefaultCover;
    _image = new RvImage(path, options, this);
    _image->move(0, 0);
    // Created after the image, so it is stacked above it; the parent owns it, so no pointer is
    // kept.
    new Spine(this);
}
