/*
 * Stacks an optional window caption strip over a 40-high bar and fills that bar with leading
 * buttons, a title and actions. The leading and action rows sit in a layout at the two ends, while
 * the title is a free child of the bar outside that layout, so it can be centred on the whole bar
 * and not on the space left over. An event filter on the bar places the title again when the bar
 * is resized or shown. A text title paints itself and cuts what does not fit.
 */
#include "lumenkit/widgets/appbar/rv_app_bar.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

// ---- RvAppBarTitle -----------------------------------------------------------------------------

RvAppBarTitle::RvAppBarTitle(const QString& text, Qt::Alignment alignment, double horizontalPadding, double fontSize,
                             QWidget* parent)
    : QWidget(parent), _text(text), _alignment(alignment), _padding(horizontalPadding)
{
    setFixedHeight(RvAppBar::kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(int(std::lround(fontSize)));
    f.setWeight(QFont::Normal);
    setFont(f);
    // placeTitle raises the title above the button rows, so its rectangle may cover action
    // buttons. With this attribute clicks go through the text and still reach them. A title widget
    // passed in by the caller does not get it and keeps its own mouse handling.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RvAppBarTitle::setText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    updateGeometry();
    update();
}

void RvAppBarTitle::setTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QSize RvAppBarTitle::sizeHint() const
{
    // Text width plus the padding on both sides: a text 100 wide with padding 20 asks for 140.
    return {fontMetrics().horizontalAdvance(_text) + int(2 * _padding), RvAppBar::kBarHeight};
}

void RvAppBarTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect area = rect().adjusted(int(_padding), 0, -int(_padding), 0);
    const QString shown = fontMetrics().elidedText(_text, Qt::ElideRight, area.width());
    // Vertical centring is forced: top and bottom flags in the given alignment are masked out, so
    // only its horizontal part has an effect.
    p.drawText(area, int(_alignment | Qt::AlignVCenter) & ~int(Qt::AlignTop | Qt::AlignBottom), shown);
}

// ---- RvAppBar ----------------------------------------------------------------------------------

RvAppBar::RvAppBar(const RvAppBarOptions& options, QWidget* parent)
    : QWidget(parent), _background(options.backgroundColor),
      _iconColor(options.iconColor), _titleAlignment(options.titleAlignment)
{
    const int extra = int(std::lround(RvThemeManager::getCommonConfig().titleBarHeight));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!options.hideCaption) {
        RvWindowCaptionOptions caption;
        caption.background = options.captionBackground;
        caption.buttonTint = options.windowButtonTint;
        _caption = new RvWindowCaption(extra, caption);
        column->addWidget(_caption);
    }

    _bar = new QWidget;
    _bar->setFixedHeight(kBarHeight);
    _bar->installEventFilter(this);
    auto* row = new QHBoxLayout(_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int spacing = int(std::lround(options.spacing));
    if (options.leading) {
        _leading = new QWidget;
        auto* leading = new QHBoxLayout(_leading);
        leading->setContentsMargins(20, 0, 0, 0);
        leading->setSpacing(spacing);
        leading->addWidget(options.leading);
        if (options.secondLeading)
            leading->addWidget(options.secondLeading);
        row->addWidget(_leading);
    } else if (options.secondLeading) {
        // Without a first leading button the second one is not shown, but it still gets this bar
        // as parent, so it is deleted with the bar and cannot appear as a window of its own.
        options.secondLeading->hide();
        options.secondLeading->setParent(this);
    }
    row->addStretch(1);
    if (options.actions) {
        _actions = new QWidget;
        auto* actions = new QHBoxLayout(_actions);
        // An empty action list still makes a row, but without the 20 margin, so it takes no space
        // at the right end.
        actions->setContentsMargins(0, 0, options.actions->isEmpty() ? 0 : 20, 0);
        actions->setSpacing(spacing);
        for (QWidget* action : *options.actions)
            actions->addWidget(action);
        row->addWidget(_actions);
    }

    // A given widget wins over the text. The text is tested for null, not for empty, so an empty
    // but non-null text still creates a title.
    if (options.titleWidget) {
        _title = options.titleWidget;
    } else if (!options.titleText.isNull()) {
        const bool centreLeft = options.titleAlignment == (Qt::AlignLeft | Qt::AlignVCenter);
        auto* title = new RvAppBarTitle(options.titleText, options.titleAlignment, centreLeft ? 0 : 20);
        title->setTextColor(Qt::white);
        _title = title;
    }
    if (_title) {
        _title->setParent(_bar);
        // The inset is taken from both sides, which keeps a centred title in the middle of the
        // bar. In a bar 800 wide, one leading button leaves the area from 60 to 740 and two leave
        // 100 to 700. The width of the actions is not part of this.
        _titleInset = !options.leading ? 0 : options.secondLeading ? 100 : 60;
    }
    column->addWidget(_bar);
    // With a theme title-bar height of 32 this gives 72, and 40 when the caption is hidden. This
    // fixed height binds layouts even where sizeHint reports more.
    setFixedHeight((_caption ? _caption->height() : 0) + kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double RvAppBar::appBarHeight()
{
    return kBarHeight + RvThemeManager::getCommonConfig().titleBarHeight;
}

QSize RvAppBar::sizeHint() const
{
    return {QWIDGETSIZE_MAX, int(std::lround(appBarHeight()))};
}

void RvAppBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _background.value_or(RvThemeManager::primaryColor()));
}

bool RvAppBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeTitle();
    return QWidget::eventFilter(watched, event);
}

void RvAppBar::placeTitle()
{
    if (!_title)
        return;
    const QRect area = _bar->rect().adjusted(_titleInset, 0, -_titleInset, 0);
    QSize size = _title->sizeHint().boundedTo(area.size());
    // A title that can expand, such as RvAppBarTitle, gets the whole area and aligns its text
    // inside it. Others keep their hinted width, cut to the area, and are aligned as a box.
    if (_title->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
        size.setWidth(area.width());
    // A minimum height set on the title can raise its hinted height, but never beyond the bar: a
    // hint of 20 with a minimum of 30 gives 30, a minimum of 50 gives 40.
    size.setHeight(std::min(area.height(), std::max(size.height(), _title->minimumHeight())));
    const QRect placed = QStyle::alignedRect(layoutDirection(), _titleAlignment, size, area);
    _title->setGeometry(placed);
    _title->raise();
}
