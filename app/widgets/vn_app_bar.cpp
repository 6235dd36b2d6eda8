#include "app/widgets/vn_app_bar.h"

#include "app/widgets/spaced_row.h"
#include "app/widgets/vn_head_button.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

VnAppBar::VnAppBar(const VnAppBarOptions& options, QWidget* parent)
    : QWidget(parent),
      _background(options.backgroundColor),
      _actionsReversed(options.actionsReversed)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    RvWindowCaptionOptions strip;
    strip.background = options.stripColor.value_or(Qt::transparent);
    strip.buttonTint = options.windowButtonTint;
    strip.hideButtons = options.hideWindowButtons;
    strip.stripWidget = options.stripWidget;
    strip.overlayColor = options.stripOverlayColor;
    _strip = new RvWindowCaption(int(std::lround(RvThemeManager::getCommonConfig().titleBarHeight)), strip);
    column->addWidget(_strip);

    QList<QWidget*> items;
    if (options.leading) {
        _leading = new QWidget;
        auto* group = new QHBoxLayout(_leading);
        group->setContentsMargins(20, 0, 0, 0);
        group->setSpacing(kGap);
        group->addWidget(options.leading);
        if (options.second)
            group->addWidget(options.second);
        items.append(_leading);
    }
    if (options.title)
        items.append(options.title);
    if (options.actions) {
        QList<QWidget*> actions = *options.actions;
        auto* tail = new QWidget;
        tail->setFixedWidth(20);
        actions.append(tail);
        auto* content = new SpacedRow(actions, kGap, Qt::AlignLeft, true);
        _actions = new QScrollArea;
        _actions->setFrameShape(QFrame::NoFrame);
        _actions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _actions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _actions->setWidgetResizable(false);
        // Only the area and its row: a sheet without a selector would also reach the tooltips of
        // the buttons (child windows of theirs), which then show as empty black boxes.
        _actions->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        _actions->setWidget(content);
        _actions->setAlignment(options.actionsReversed ? (Qt::AlignRight | Qt::AlignVCenter)
                                                       : (Qt::AlignLeft | Qt::AlignVCenter));
        _actions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        _actions->setFixedHeight(kBarHeight);
        if (options.actionsReversed) {
            // Anchored at its right end: each new layout (the first, a narrower window) scrolls
            // there, so the last actions and the "more" button stay in view.
            QScrollBar* scroll = _actions->horizontalScrollBar();
            connect(scroll, &QScrollBar::rangeChanged, scroll, [scroll](int, int max) { scroll->setValue(max); });
        }
        items.append(_actions);
    }
    // The actions area takes the width the other items leave (so reversed actions stand at the
    // bar's right end); without one a stretch after the items fills the row.
    auto* bar = new SpacedRow(items, kGap, Qt::AlignLeft, _actions != nullptr);
    if (_actions) {
        static_cast<QBoxLayout*>(bar->layout())->setStretchFactor(_actions, 1);
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bar->setFixedHeight(kBarHeight);
    column->addWidget(bar);
    setFixedHeight(_strip->height() + kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

QSize VnAppBar::sizeHint() const
{
    return {QWIDGETSIZE_MAX, int(std::lround(RvAppBar::appBarHeight()))};
}

void VnAppBar::paintEvent(QPaintEvent*)
{
    // Without a colour of its own the bar reads the theme's as it paints: a theme change shows at once.
    QPainter(this).fillRect(rect(), _background.value_or(RvThemeManager::primaryColor()));
}
