/*
 * Wraps a caller's widget in a rounded card with an optional title, button row and close mark. The
 * constructor reads the layout description once and fills one column from top to bottom, while the
 * close mark floats outside the column and is placed by resizeEvent. The left button and the close
 * mark share one callback, and nothing here closes the dialog.
 */
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

RvCustomDialog::RvCustomDialog(const RvCustomDialogLayout& layout, QWidget* content, std::function<void()> onLeft,
                               std::function<void()> onRight)
    : RvDialogCard(layout.width, layout.background, 16), _content(content)
{
    const auto theme = RvThemeManager::getDialogConfig();
    // Without a given height, the card's height follows from its column.
    if (layout.height)
        setFixedHeight(*layout.height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Spacing takes whole pixels, so 12.5 becomes 13.
    column->addSpacing(int(std::lround(layout.topSpace)));
    // The test is for null, not empty: an empty title still adds a label and the 24 below it.
    if (!layout.title.isNull()) {
        auto* title = RvDialogParts::label(layout.title, 16, RvDialogParts::colorOr(theme.titleColor, QColor(0xFF262626)),
                                           QFont::DemiBold);
        title->setWordWrap(true);
        column->addWidget(title);
        column->addSpacing(24);
    }
    if (layout.expandContent) {
        column->addWidget(content, 1);
    } else {
        // Centred between two stretches rather than by alignment: the card's height for its width
        // is then the content's height at the width the content really gets (a wrapped text
        // narrower than the card is as tall as its own lines, not as the card-wide ones).
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addStretch(1);
        row->addWidget(content);
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addSpacing(int(std::lround(layout.bottomSpace)));
    // The stretch takes the spare height and keeps the buttons at the bottom edge. With content
    // 100 high and no title, 36 + 100 + 38 = 174 is used, and the stretch gets what the button row
    // leaves of the rest.
    if (!layout.expandContent && layout.height)
        column->addStretch(1);
    if (layout.isShowLeft || layout.isShowRight) {
        _hasDivider = true;
        QList<RvInkWell*> buttons;
        if (layout.isShowLeft) {
            // onLeft is copied rather than moved, because the close mark below may need it too.
            _left = RvDialogParts::button(RvIntl::currentResource().cancel(),
                                          RvDialogParts::colorOr(theme.leftBtnTextColor, QColor(0xFF8C8C8C)), 44,
                                          onLeft);
            buttons.append(_left);
        }
        if (layout.isShowRight) {
            _right = RvDialogParts::button(layout.rightBtnText,
                                           RvDialogParts::colorOr(theme.rightBtnTextColor, palette().color(QPalette::WindowText)),
                                           44, std::move(onRight));
            buttons.append(_right);
        }
        column->addWidget(RvDialogParts::buttonRow(buttons, 44, 1.0));
    }
    if (layout.isShowClose) {
        auto* centre = new QWidget;
        auto* centreLayout = new QHBoxLayout(centre);
        centreLayout->setContentsMargins(0, 0, 0, 0);
        centreLayout->addWidget(RvImage::libraryPicture(QStringLiteral("assets/images/common/ic_close.png"), kCloseIcon,
                                                        RvDialogParts::colorOr(theme.titleColor, QColor(0xFF262626))),
                                0, Qt::AlignCenter);
        // Made a direct child of the card and added to no layout, so it takes no room from the
        // content; raise() then puts it above its siblings.
        _close = new RvInkWell(centre, this);
        _close->setRadius(100);
        _close->setSplash(true);
        _close->setTooltipText(QStringLiteral("关闭"));
        _close->setOnTap(onLeft);
        _close->setFixedSize(kCloseSize, kCloseSize);
        _close->raise();
    }
}

void RvCustomDialog::resizeEvent(QResizeEvent* event)
{
    // The base class renews the rounded mask first. At a width of 450 the mark then goes to x =
    // 450 - 32 - 8 = 410, y = 8.
    RvDialogCard::resizeEvent(event);
    // Over the content, clear of the rounded corner.
    if (_close)
        _close->move(width() - kCloseSize - kCloseInset, kCloseInset);
}
