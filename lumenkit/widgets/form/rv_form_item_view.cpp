/*
 * Resolves theme values and builds the row that the form's item views share. The row constructor
 * only creates the widget tree; refreshRow later fills in margins, texts and colours from the
 * entry and the current theme. A derived constructor must call refresh itself once its own parts
 * exist, as the base does not. Clicks and Space both end in tapped, which runs the entry's
 * callback.
 */
#include "lumenkit/widgets/form/rv_form_item_view.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

namespace rv_form_item_view {
int px(double value)
{
    return int(std::lround(value));
}
} // namespace rv_form_item_view

RvFormThemeConfig RvFormLook::config()
{
    // Replaces only a missing form part as a whole; optional fields that are unset inside an
    // existing part get their fallbacks in the helpers below.
    return RvThemeManager::getFormConfig().value_or(RvFormThemeConfig{});
}

double RvFormLook::horizontalPadding()
{
    return config().horizontalPadding.value_or(16);
}

double RvFormLook::verticalPadding()
{
    return config().verticalPadding;
}

double RvFormLook::titleMaxWidth()
{
    return config().titleMaxWidth.value_or(200);
}

QColor RvFormLook::rowBackground(const RvFormEntity& entity)
{
    if (entity.backgroundColor)
        return *entity.backgroundColor;
    return QColor::fromRgba(config().backgroundColor.value_or(0xFFFFFFFF));
}

QColor RvFormLook::titleColor(const RvFormEntity& entity, bool useTheme)
{
    if (entity.titleColor)
        return *entity.titleColor;
    // With useTheme false the theme's colour is treated as absent, so the choice falls straight to
    // the fixed default.
    const auto theme = useTheme ? config().titleColor : std::nullopt;
    return QColor::fromRgba(theme.value_or(0xFF262626));
}

QColor RvFormLook::contentColor(const RvFormEntity& entity, QRgb fallback)
{
    if (entity.contentColor)
        return *entity.contentColor;
    return QColor::fromRgba(config().contentColor.value_or(fallback));
}

QColor RvFormLook::accentColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF));
}

RvFormItemView::RvFormItemView(std::shared_ptr<RvFormEntity> entity, bool registers, QWidget* parent)
    : QWidget(parent), _entity(std::move(entity))
{
    // The views dereference the entry without further checks, so it must not be null.
    Q_ASSERT(_entity);
    // The view built last is the one updateWidget reaches.
    if (registers)
        _entity->widgetState = this;
}

void RvFormItemView::update()
{
    refresh();
    // The qualified name avoids calling this method again. QWidget::update is not virtual, so a
    // call through a QWidget pointer repaints without re-reading the entry.
    QWidget::update();
}

RvFormRowView::RvFormRowView(std::shared_ptr<RvFormEntity> entity, const RvFormRowKind& kind, QWidget* parent)
    : RvFormItemView(std::move(entity), true, parent), _kind(kind)
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);

    _surface = new QWidget;
    _content = new QHBoxLayout(_surface);
    _content->setSpacing(0);

    _titleBlock = new QWidget;
    auto* titleRow = new QHBoxLayout(_titleBlock);
    titleRow->setSpacing(0);
    _mark = new QWidget;
    titleRow->addWidget(_mark);
    _title = new RvFormLabel(kind.titleWraps ? RvFormLabel::wrap : RvFormLabel::oneLine);
    _title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addWidget(_title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // A stretch of 1 lets the title block take the free width; with 0 that width is left to the
    // parts a kind adds.
    _content->addWidget(_titleBlock, kind.titleExpands ? 1 : 0);

    _well = new RvInkWell(_surface);
    if (kind.tap == RvFormRowKind::Tap::none) {
        _well->setSplash(false);
    } else {
        // Goes through the virtual tapped(), so a kind that overrides it changes both the click
        // and the Space key.
        _well->setOnTap([this] { tapped(); });
        // Reached with Tab and answered with Space; a click leaves the focus where it was. A text
        // row is reached through its field instead.
        if (kind.tap == RvFormRowKind::Tap::clearFocus)
            setFocusPolicy(Qt::TabFocus);
    }
    _column->addWidget(_well);
    _divider = new RvDivider;
    _column->addWidget(_divider);
}

// Unlike RvFormLook::rowBackground, this follows the kind: it may skip the theme, and it ends in
// the kind's own fallback instead of white.
QColor RvFormRowView::rowBackground() const
{
    if (_entity->backgroundColor)
        return *_entity->backgroundColor;
    if (_kind.backgroundUsesTheme) {
        if (const auto theme = RvFormLook::config().backgroundColor)
            return QColor::fromRgba(*theme);
    }
    return QColor::fromRgba(_kind.backgroundFallback);
}

void RvFormRowView::refreshRow()
{
    const RvFormThemeConfig look = RvFormLook::config();
    const int hpad = rv_form_item_view::px(RvFormLook::horizontalPadding());
    const int vpad = rv_form_item_view::px(look.verticalPadding);
    // The vertical padding goes to either the surface or the title block, not both: with a vpad of
    // 12 the surface gets 12 and the title 0, or the reverse. Applying it twice would make the row
    // taller.
    const int surfaceV = _kind.surfacePaddedVertically ? vpad : 0;
    _content->setContentsMargins(0, surfaceV, hpad, surfaceV);
    _mark->setFixedWidth(hpad);

    // Later steps override earlier ones: the kind's margin (0 for an empty title), then the
    // entry's, then the kind's fixed one. An entry asking for 24 in a row fixed at 10 gets 10.
    double right = _entity->title.isEmpty() ? 0 : _kind.titleRightMargin;
    if (_entity->titleRightMargin)
        right = *_entity->titleRightMargin;
    if (_kind.fixedTitleRightMargin)
        right = *_kind.fixedTitleRightMargin;
    const int titleV = _kind.surfacePaddedVertically ? 0 : vpad;
    _titleBlock->layout()->setContentsMargins(0, titleV, rv_form_item_view::px(right), titleV);

    _title->setFullText(_entity->title);
    _title->setPixelSize(look.titleSize);
    _title->setColor(RvFormLook::titleColor(*_entity, _kind.titleUsesTheme));
    _title->setMaximumWidth(rv_form_item_view::px(RvFormLook::titleMaxWidth()));
    _title->setVisible(true);

    QColor background = rowBackground();
    // True only when the row itself has the focus, not a text field inside it. A factor of 106
    // takes white from 255 down to about 240.
    if (hasFocus())
        background = background.darker(106); // where the keyboard is
    _well->setBgColor(background);
    _divider->setVisible(_kind.dividerAlways || !_entity->hideDivider);
}

void RvFormRowView::tapped()
{
    if (_kind.tap == RvFormRowKind::Tap::clearFocus)
        TextFiledUtil::clearFocus(this);
    // The entry is held by a copy: the callback may drop the form and this view with it.
    auto entity = _entity;
    if (entity->onTap)
        entity->onTap(*entity);
}

void RvFormRowView::keyPressEvent(QKeyEvent* event)
{
    // Key events a child ignores travel up to the row, so the policy check keeps Space from
    // tapping rows that take no focus. Skipping auto-repeat makes a held key count as one tap.
    if (focusPolicy() != Qt::NoFocus && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        event->accept();
        tapped();
        return;
    }
    RvFormItemView::keyPressEvent(event);
}

void RvFormRowView::focusInEvent(QFocusEvent* event)
{
    RvFormItemView::focusInEvent(event);
    // refreshRow is enough to redraw the focus shade; the full refresh would also rewrite the
    // parts a kind has added.
    refreshRow();
}

void RvFormRowView::focusOutEvent(QFocusEvent* event)
{
    RvFormItemView::focusOutEvent(event);
    refreshRow();
}
