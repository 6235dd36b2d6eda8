/*
 * Turns the options of a page head into the options of the app bar underneath. The public
 * constructor first makes the back button, then delegates to the private one, because both the
 * base class and the _back member need the same button. appBarOptions chooses the title: a search
 * bar in search mode, else the given widget, else a text. Once the base class has built the bar,
 * the private constructor picks up the search bar and disposes of actions that were not used.
 */
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <memory>

namespace rv_head_bar_detail {

RvHeadButton* makeBackButton(const RvHeadBarOptions& options)
{
    // Search mode has no back button even when showBack is set. The null result also leaves the
    // app bar without a leading row, so a second leading button stays hidden as well.
    if (!options.showBack || options.mode == TitleBarShowMode::search)
        return nullptr;
    auto* arrow = new RvGlyphIcon(RvGlyphIcon::Glyph::backArrow, 20, options.iconColor.value_or(Qt::white));
    // Going back starts from the button, so the innermost navigator around the page pops.
    auto self = std::make_shared<QPointer<QWidget>>();
    // The callback needs the button as its starting point, but the button does not exist until
    // this constructor returns. The shared pointer is therefore captured empty and filled right
    // afterwards; being a QPointer, it does not keep the button alive and reads as null once the
    // button is gone.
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
    if (options.mode == TitleBarShowMode::search) {
        RvSearchBarOptions search;
        search.height = 40;
        search.fontSize = 14;
        search.hintText = options.searchHint;
        search.controller = options.searchController;
        search.searchIcon = RvImage::libraryPicture(QStringLiteral("assets/images/common/ic_search_16.png"), 20,
                                                    options.iconColor.value_or(Qt::white));
        search.textColor = text;
        search.cursorColor = text;
        search.hintColor = QColor::fromRgba(0xFFDDDDDD);
        search.fieldColor = Qt::transparent;
        search.alwaysShowCancel = true;
        search.cancelColor = text;
        search.onChanged = options.onSearchChanged;
        search.onCancel = options.onSearchCancel;
        search.onClear = options.onSearchClear;
        bar.titleWidget = new RvSearchBar(search);
    } else if (options.titleWidget) {
        bar.titleWidget = options.titleWidget;
    } else {
        // A null text becomes an empty one, so the title widget always exists and can be given a
        // text later. The title is passed on as a widget, which means the app bar's own text
        // branch, with its padding of 20 and fixed white, is not used.
        auto* title = new RvAppBarTitle(options.titleText.isNull() ? QStringLiteral("") : options.titleText,
                                        options.titleAlignment, 0, 18);
        title->setTextColor(text);
        bar.titleWidget = title;
    }
    // In search mode the actions stay unset, so the app bar does not take them over. The private
    // constructor has to deal with them.
    if (options.mode == TitleBarShowMode::normal)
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
    if (options.mode == TitleBarShowMode::search) {
        // appBarOptions is static and runs before the members are set, so it cannot store the
        // search bar it makes. By now the base constructor has put that widget into the bar, where
        // it can be found as a descendant.
        _search = findChild<RvSearchBar*>();
        // The actions given for normal mode are not shown; nobody else owns them.
        if (options.actions)
            for (QWidget* action : *options.actions)
                if (action && !action->parent())
                    action->deleteLater();
    }
}
