/*
 * Builds the About page: logo, name, version, welcome text and a card of action rows, with the
 * notice below. The constructor gives a new controller and buildView to the page builder. The
 * first build creates the widgets and keeps the view and the version label; later builds reuse
 * them and refresh the version text. Taps on the rows go to the controller or to static functions
 * of other classes.
 */
#include "app/pages/function_setting/about/about_page.h"

#include "app/pages/function_setting/about/about_controller.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/router/route_map.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace about_page_detail {

// Serves as both the tile's fixed size and the size at which the logo is rendered, so the two stay
// equal.
constexpr int kLogoSide = 80;

// The logo on a white rounded square, in both themes.
class LogoTile : public QWidget {
public:
    LogoTile() { setFixedSize(kLogoSide, kLogoSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Fills the rounded square first and then clips to it, so that the logo's corners cannot
        // paint over the rounded ones.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(tile, Qt::white);
        p.setClipPath(tile);
        // Rendering with the widget's pixel ratio keeps the logo sharp on high-density screens; at
        // ratio 2 the 80-wide tile covers 160 device pixels.
        const QImage logo = VnSvgImage::render(QStringLiteral("assets/images/svg/logo.svg"), std::nullopt, kLogoSide,
                                               devicePixelRatioF());
        p.drawImage(QRectF(rect()), logo);
    }
};

QLabel* text(const QString& value, int pixelSize, QRgb color, bool bold = false)
{
    // fromRgba keeps the alpha part of the colour, which the plain QColor constructor for an QRgb
    // value would drop.
    return RvDialogParts::label(value, pixelSize, QColor::fromRgba(color), bold ? QFont::Bold : QFont::Normal);
}

// The welcome paragraph: indented by eight blanks, lines 1.4 apart.
QLabel* welcome(QRgb color)
{
    // Rich text is used because the line height is set through the HTML style. The indent needs
    // non-breaking blanks, as HTML collapses ordinary ones, and the welcome text is escaped so
    // that a "<" or "&" in it is not taken for markup.
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(QStringLiteral("<div style=\"line-height:140%\">") + QStringLiteral("&nbsp;").repeated(8)
                   + AboutPage::kWelcome.toHtmlEscaped() + QStringLiteral("</div>"));
    // Font and palette are changed as copies and set back, since the label hands out its own as
    // read-only.
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
    return label;
}

} // namespace about_page_detail

using namespace about_page_detail;

AboutPage::AboutPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutPage"));
    _builder = RvPageBuilder<AboutController>::fill(this, new AboutController, true,
                                                    [this](AboutController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

AboutController* AboutPage::controller() const
{
    // Valid because the constructor fills _builder with a builder for AboutController; a different
    // controller type has to be changed in both places.
    return static_cast<RvPageBuilder<AboutController>*>(_builder)->controller();
}

QWidget* AboutPage::buildView(AboutController& controller)
{
    // The page keeps its widgets; a rebuild only brings the version up to date.
    if (_view) {
        // _version is set in the same first build that sets _view, so a non-null _view implies a
        // label to update.
        _version->setText(controller.state.version);
        return _view;
    }
    // Each theme colour is optional and has a fixed grey to fall back on.
    const auto& theme = RvThemeManager::getCommonConfig();
    const QRgb mainText = theme.mainTextColor.value_or(0xFF262626);
    const QRgb contentText = theme.contentTextColor.value_or(0xFF595959);
    const QRgb hintText = theme.hintTextColor.value_or(0xFF999999);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 30, 0, 20);
    column->setSpacing(0);
    column->addWidget(new LogoTile, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(text(QStringLiteral("Pennova"), 20, mainText, true), 0, Qt::AlignHCenter);
    column->addSpacing(6);
    _version = text(controller.state.version, 14, hintText);
    column->addWidget(_version, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto* paragraph = welcome(contentText);
    paragraph->setContentsMargins(24, 0, 24, 0);
    column->addWidget(paragraph);
    column->addSpacing(8);

    // The row callbacks live in the widgets, so they hold a guarded pointer and do nothing once
    // the controller is gone.
    QPointer<AboutController> c(&controller);
    struct Row {
        QString title, second;
        std::function<void()> tap;
    };
    // The first two rows act through the controller; the last two call static functions and
    // capture nothing. The order here is the order that rows() reports.
    const QList<Row> rows = {
        {QStringLiteral("加入用户QQ群"), QStringLiteral("提出您的宝贵意见"), [c] { if (c) c->addQQGroup(); }},
        {QStringLiteral("App下载"), QStringLiteral("各大应用市场搜索“Pennova”，或点击扫码二维码"),
         [c] { if (c) c->downloadApp(); }},
        {QStringLiteral("推荐给好友"), QStringLiteral("好东西要分享哦"), [] { FunctionSettingController::pushToFriend(); }},
        {QStringLiteral("更新日志"), QStringLiteral("看看更新了什么"), [] { RouteMap::goUpdateLogPage(); }},
    };
    QList<QWidget*> items;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        RvDetailsItemOptions options;
        options.showArrow = true;
        // Just the last row goes without a divider: with four rows that is i = 3, where i + 1
        // equals 4.
        options.hideDivider = i + 1 == rows.size();
        options.onTap = rows.at(i).tap;
        auto* item = new RvDetailsItemView(rows.at(i).title, rows.at(i).second, options);
        // The same item goes into two lists: _rows keeps the concrete type for rows(), while the
        // card takes plain widgets.
        _rows.append(item);
        items.append(item);
    }
    column->addWidget(new VnCardView(items, 12, 0));
    column->addStretch(1);

    auto* scroll = makePageScrollArea(content);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 10);
    bodyColumn->setSpacing(6);
    bodyColumn->addWidget(scroll, 1);
    // The notice is placed beside the scroll area, not inside it, so it stays in view while the
    // content scrolls.
    bodyColumn->addWidget(text(kNotice, 12, hintText), 0, Qt::AlignHCenter);

    RvHeadBarOptions head;
    head.titleText = kTitle;
    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = body;
    _view = new VnScaffold(options);
    return _view;
}
