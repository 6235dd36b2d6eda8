/*
 * Lays out a picture, a marquee and a close button in a row and paints the background behind them.
 * Colours come from the options where set, otherwise from the theme's accent colour, read once in
 * the constructor. The marquee moves by itself, and a tap on the button goes straight to the given
 * callback.
 */
#include "lumenkit/widgets/view/rv_notice_view.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "lumenkit/widgets/view/rv_marquee.h"

#include <QHBoxLayout>
#include <QPainter>

namespace rv_notice_view_detail {

RvImage* picture(const QString& name, const QColor& tint)
{
    return RvImage::libraryPicture(name, 26, tint);
}

} // namespace rv_notice_view_detail

RvNoticeView::RvNoticeView(const QString& content, std::function<void()> onClose, const RvNoticeViewOptions& options,
                           QWidget* parent)
    : QWidget(parent)
{
    using namespace rv_notice_view_detail;
    const QColor accent = QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF));
    QColor tinted = accent;
    // Replaces the accent's own alpha, so the background stays faint while the texts and pictures
    // use the accent unchanged.
    tinted.setAlphaF(0.05f);
    _bg = options.bgColor.value_or(tinted);
    const int padH = int(options.horizontalPadding.value_or(16));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padH, 8, padH, 8);
    row->setSpacing(0);
    // The layout makes the icon a child of this bar, which then owns it, so an icon from the
    // options can serve one bar only.
    row->addWidget(options.icon ? options.icon : picture(QStringLiteral("assets/images/common/ic_notice_inform.png"), accent));
    row->addSpacing(12);
    QFont font = options.font.value_or(this->font());
    // A font given by the caller keeps its own size.
    if (!options.font)
        font.setPixelSize(16);
    _marquee = new RvMarquee(content, font, options.textColor.value_or(accent));
    _marquee->setFixedHeight(26);
    // The only stretching item: it takes the width left by the pictures and spacing.
    row->addWidget(_marquee, 1);
    row->addSpacing(12);
    _close = new RvInkWell(options.closeIcon ? options.closeIcon
                                             : picture(QStringLiteral("assets/images/common/ic_close_blue.png"), accent));
    _close->setRadius(100);
    _close->setSplash(true);
    _close->setOnTap(std::move(onClose));
    _close->setToolTip(QStringLiteral("关闭"));
    row->addWidget(_close);
}

void RvNoticeView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _bg);
}
