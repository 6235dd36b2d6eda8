/*
 * Carries the route's address two ways: into a selectable label built with the page, and, once the
 * controller is ready, to the route operation that opens it. A missing argument becomes a null
 * string, which opens nothing and leaves the label blank. The view is created on the first build
 * and returned as it is on later ones.
 */
#include "app/pages/com_service/web_helper/web_page.h"

#include "app/router/route_map.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WebController::WebController(const QString& url, QObject* parent) : RvPageController(parent), _url(url) { }

void WebController::onReady()
{
    RvPageController::onReady();
    // Tests for null and not for empty: null means that no argument was given, while an empty
    // address that was given still goes to the route operation.
    if (!_url.isNull())
        RouteMap::goWebPage(QString(), _url);
}

WebPage* WebPage::fromRoute()
{
    return new WebPage(RouteEx::getArg<QString>(RouteMap::argUrl).value_or(QString()));
}

WebPage::WebPage(const QString& url, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"webPage"_s);
    auto* builder = RvPageBuilder<WebController>::fill(this, new WebController(url), true, [this](WebController& c) {
        if (_view)
            return _view;
        _address = new QLabel;
        // Without this the label would guess the format, and an address that looks like markup
        // would be rendered instead of shown as it is.
        _address->setTextFormat(Qt::PlainText);
        _address->setTextInteractionFlags(Qt::TextSelectableByMouse);
        _address->setWordWrap(true);
        _address->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QRgb text = RvThemeManager::getCommonConfig().secondaryTextColor.value_or(0xFF8C8C8C);
        // HexArgb keeps the opacity in the style sheet: the fallback colour becomes #ff8c8c8c.
        _address->setStyleSheet(u"color: %1; font-size: 14px;"_s.arg(QColor::fromRgba(text).name(QColor::HexArgb)));
        _address->setText(c.url());
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(_address);
        column->addStretch(1);
        RvHeadBarOptions head;
        head.titleText = QString();
        VnScaffoldOptions scaffold;
        scaffold.headBar = new RvHeadBar(head);
        scaffold.body = body;
        _view = new VnScaffold(scaffold);
        return _view;
    });
    _builder = builder;
    builder->ensureBuilt();
}

WebController* WebPage::controller() const
{
    return static_cast<RvPageBuilder<WebController>*>(_builder)->controller();
}
