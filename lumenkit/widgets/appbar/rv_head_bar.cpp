#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <memory>

namespace rv_head_bar_detail {

RvHeadButton* makeBackButton(const RvHeadBarOptions& options)
{
    if (!options.showBack)
        return nullptr;
    auto* arrow = new RvGlyphIcon(RvGlyphIcon::Glyph::backArrow, 20, options.iconColor.value_or(Qt::white));
    // Going back starts from the button, so the innermost navigator around the page pops.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new RvHeadButton(
        RvHeadButtonType::icon, arrow,
        [onBack = options.onBack, self] {
            if (onBack)
                onBack();
            else
                platform::state::Navigator::back(self->data());
        },
        QStringLiteral("返回"), true);
    *self = button;
    return button;
}

} // namespace rv_head_bar_detail

RvAppBarOptions RvHeadBar::appBarOptions(const RvHeadBarOptions& options, RvHeadButton* back)
{
    RvAppBarOptions bar;
    bar.leading = back;
    bar.secondLeading = options.secondLeading;
    const QColor text = options.textColor.value_or(Qt::white);
    if (options.titleWidget) {
        bar.titleWidget = options.titleWidget;
    } else {
        auto* title = new RvAppBarTitle(options.titleText.isNull() ? QStringLiteral("") : options.titleText,
                                        options.titleAlignment, 0, 18);
        title->setTextColor(text);
        bar.titleWidget = title;
    }
    bar.actions = options.actions;
    bar.backgroundColor = options.backgroundColor;
    bar.iconColor = options.iconColor.value_or(Qt::white);
    bar.captionBackground = options.captionBackground;
    bar.windowButtonTint = options.windowButtonTint;
    bar.titleAlignment = options.titleAlignment;
    bar.spacing = options.spacing;
    bar.hideCaption = options.hideCaption;
    return bar;
}

RvHeadBar::RvHeadBar(const RvHeadBarOptions& options, QWidget* parent)
    : RvHeadBar(options, rv_head_bar_detail::makeBackButton(options), parent)
{
}

RvHeadBar::RvHeadBar(const RvHeadBarOptions& options, RvHeadButton* back, QWidget* parent)
    : RvAppBar(appBarOptions(options, back), parent), _back(back)
{
}
