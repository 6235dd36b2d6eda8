#pragma once
// The head bar of a list page that can be searched: in search mode the field's text goes to
// `search` (a cleared field searches for nothing) and its cancel to `cancel`; otherwise a white
// search button at the right starts searching. The calls reach the controller only while it lives.
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QPointer>

namespace search_head {

// Fills `head` for its mode; returns the search button (null in search mode).
template <class Controller>
VnHeadButton* setUp(RvHeadBarOptions& head, Controller* controller, void (Controller::*search)(const QString&),
                    void (Controller::*start)(), void (Controller::*cancel)(), int iconSize)
{
    QPointer<Controller> c(controller);
    if (head.mode == TitleBarShowMode::search) {
        head.onSearchChanged = [c, search](const QString& text) {
            if (c)
                (c->*search)(text);
        };
        head.onSearchClear = [c, search] {
            if (c)
                (c->*search)(QString());
        };
        head.onSearchCancel = [c, cancel] {
            if (c)
                (c->*cancel)();
        };
        return nullptr;
    }
    VnHeadButtonOptions options;
    options.tooltip = QStringLiteral("搜索");
    options.onTap = [c, start] {
        if (c)
            (c->*start)();
    };
    auto* button =
        new VnHeadButton(new VnSvgImage(QStringLiteral("assets/images/svg/ic_svg_search.svg"), Qt::white, iconSize), options);
    head.actions = QList<QWidget*>{button};
    return button;
}

} // namespace search_head
