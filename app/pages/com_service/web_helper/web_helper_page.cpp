/*
 * Shows the controller's sites as a list of painted cards. The first build creates the head bar,
 * model, delegate and list; later builds just hand the new sites to the model, so the widgets
 * persist. Model rows follow the order of the site list, and a click or Enter goes from the index
 * through siteAt to the controller's openSite. The delegate's size and paint methods share one set
 * of spacings and must change together, or the texts no longer fit their cards.
 */
#include "app/pages/com_service/web_helper/web_helper_page.h"

#include "app/pages/com_service/web_helper/web_helper_controller.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace web_helper_page_detail {

// A colour missing from the theme falls back to the given ARGB value, whose top byte is the
// opacity: 0xFF262626 is an opaque dark grey.
QColor themeColor(const std::optional<QRgb>& color, QRgb fallback)
{
    return QColor::fromRgba(color.value_or(fallback));
}

QFont sized(const QFont& base, int pixels)
{
    QFont f = base;
    f.setPixelSize(pixels);
    return f;
}

// The tile list: a tap or Enter opens the site under it.
class TileView : public QListView {
public:
    // Set by the page, since this class knows nothing of sites; while it is empty, Enter goes to
    // the list's default handling.
    std::function<void(const QModelIndex&)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return is the main key and Enter the one on the keypad. Without a current tile the key
        // falls through to the list view.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() && onOpen) {
            onOpen(currentIndex());
            return;
        }
        QListView::keyPressEvent(event);
    }
};

} // namespace web_helper_page_detail

// ---- Model --------------------------------------------------------------------------------------

void WebSiteTileModel::setSites(const QList<WebHelperBox>& sites)
{
    // The reset makes attached views drop their indexes, the current tile included, so no index
    // from the old list is used on the new one.
    beginResetModel();
    _sites = sites;
    endResetModel();
}

// Gives a pointer into the model's own list, to be used at once and not kept: the next setSites
// replaces that list. Null stands for an invalid index or a row outside the list, and both data
// and the page's open handler rely on that.
const WebHelperBox* WebSiteTileModel::siteAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _sites.size())
        return nullptr;
    return &_sites[index.row()];
}

QVariant WebSiteTileModel::data(const QModelIndex& index, int role) const
{
    const WebHelperBox* site = siteAt(index);
    if (!site)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // Screen readers get the name, while the tooltip below gives the whole address, which the card
    // may have cut.
    case Qt::AccessibleTextRole: return site->name;
    case UrlRole:
    case Qt::ToolTipRole: return site->url;
    default: return {};
    }
}

// ---- Delegate -----------------------------------------------------------------------------------

QRect WebSiteTileDelegate::cardRect(const QRect& item) const
{
    // Each tile has the page's 15 on its sides and above; the last one 15 below as well.
    return item.adjusted(kSpace, kSpace, -kSpace, 0);
}

QSize WebSiteTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int last = index.model() ? index.model()->rowCount() - 1 : 0;
    // Measured with the same two fonts that paint uses, so larger font metrics make the card grow
    // instead of clipping the text.
    const int text = QFontMetrics(web_helper_page_detail::sized(option.font, kNameSize)).height() + kLineGap
        + QFontMetrics(web_helper_page_detail::sized(option.font, kUrlSize)).height();
    return {option.rect.width(), kSpace + 2 * kPadding + text + (index.row() == last ? kSpace : 0)};
}

void WebSiteTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& config = RvThemeManager::getCommonConfig();
    // The view uses one painter for its tiles, so the pen, brush, font and antialiasing set here
    // are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QRect card = cardRect(option.rect);
    const int last = index.model() ? index.model()->rowCount() - 1 : 0;
    // cardRect doesn't know which row it serves, so the last tile's extra bottom space is taken
    // off here. A last row 95 high gives 95 - 15 = 80, then 65, the same card height as in a row
    // of 80.
    if (index.row() == last)
        card.setBottom(card.bottom() - kSpace);
    QColor fill = web_helper_page_detail::themeColor(config.cardBgColor, 0xFFFFFFFF);
    // Hover has to show on light and dark themes alike: white can't get lighter, so a fill with
    // lightness above 128 is darkened slightly and a darker one is lightened.
    if (option.state & QStyle::State_MouseOver)
        fill = fill.lightness() > 128 ? fill.darker(104) : fill.lighter(115);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(card), kRadius, kRadius);
    if (option.state & QStyle::State_HasFocus) {
        // The focus ring is inset by 1.5, so its line, one pixel wide, runs from 1 to 2 pixels
        // inside the card's edge and isn't lost against the background.
        painter->setPen(QPen(option.palette.highlight().color(), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
    }

    // In a list item 400 wide the card is 370 wide and the text area 350, the width at which both
    // lines are elided.
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFont nameFont = web_helper_page_detail::sized(option.font, kNameSize);
    const QFont urlFont = web_helper_page_detail::sized(option.font, kUrlSize);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics urlMetrics(urlFont);
    painter->setFont(nameFont);
    painter->setPen(web_helper_page_detail::themeColor(config.mainTextColor, 0xFF262626));
    painter->drawText(QRect(inner.left(), inner.top(), inner.width(), nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, inner.width()));
    painter->setFont(urlFont);
    painter->setPen(web_helper_page_detail::themeColor(config.secondaryTextColor, 0xFF8C8C8C));
    painter->drawText(
        QRect(inner.left(), inner.top() + nameMetrics.height() + kLineGap, inner.width(), urlMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        urlMetrics.elidedText(index.data(WebSiteTileModel::UrlRole).toString(), Qt::ElideRight, inner.width()));
    painter->restore();
}

// ---- Page ---------------------------------------------------------------------------------------

WebHelperPage::WebHelperPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"webHelperPage"_s);
    // The builder calls build for the first view and again on the controller's updates, so build
    // has to cope with being run more than once.
    auto* builder = RvPageBuilder<WebHelperController>::fill(this, new WebHelperController, true,
                                                             [this](WebHelperController& c) { return build(c); });
    _builder = builder;
    builder->ensureBuilt();
}

WebHelperController* WebHelperPage::controller() const
{
    // The cast holds because the constructor is the one place that sets _builder, and it stores
    // this very builder type.
    return static_cast<RvPageBuilder<WebHelperController>*>(_builder)->controller();
}

QWidget* WebHelperPage::build(WebHelperController& controller)
{
    // A rebuild keeps the widgets and swaps the rows alone; creating them anew would lose the list
    // the page already shows.
    if (_view) {
        _model->setSites(controller.state.sites);
        return _view;
    }
    // The lambdas below belong to widgets and can be called after the controller has gone, hence
    // the guarded pointer and the isClosed checks.
    QPointer<WebHelperController> c(&controller);
    auto* label = new QLabel(u"管理"_s);
    label->setStyleSheet(u"color: white; font-size: 14px;"_s);
    VnHeadButtonOptions manage;
    manage.tooltip = u"管理常用网站"_s;
    manage.onTap = [c] {
        if (c && !c->isClosed())
            c->goManage();
    };
    _manage = new VnHeadButton(label, manage);
    RvHeadBarOptions head;
    head.titleText = WebHelperController::kTitle;
    head.actions = QList<QWidget*>{_manage};

    _model = new WebSiteTileModel(this);
    // Kept in a variable of its own type because _tiles is a plain QListView pointer, which has no
    // onOpen.
    auto* tiles = new web_helper_page_detail::TileView;
    tiles->onOpen = [this, c](const QModelIndex& index) {
        if (const WebHelperBox* site = _model->siteAt(index); site && c && !c->isClosed())
            c->openSite(*site);
    };
    _tiles = tiles;
    _tiles->setObjectName(u"webHelperTiles"_s);
    _tiles->setModel(_model);
    _tiles->setItemDelegate(new WebSiteTileDelegate(_tiles));
    _tiles->setFrameShape(QFrame::NoFrame);
    // A tap leaves no tile marked as selected, yet the current index still moves, and that is what
    // Enter opens.
    _tiles->setSelectionMode(QAbstractItemView::NoSelection);
    _tiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tiles->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _tiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tiles->setMouseTracking(true);
    _tiles->setCursor(Qt::PointingHandCursor);
    // The tiles are laid out again whenever the list is resized, so the cards and the cut texts
    // follow the new width.
    _tiles->setResizeMode(QListView::Adjust);
    // The object name in the selector keeps the transparent background from spreading to child
    // widgets.
    _tiles->setStyleSheet(u"QListView#webHelperTiles { background: transparent; }"_s);
    _tiles->viewport()->setAutoFillBackground(false);
    // The signal takes a copy of the function, so clicks and Enter run the same code, but
    // assigning onOpen later would change Enter alone.
    connect(_tiles, &QListView::clicked, this, tiles->onOpen);

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = _tiles;
    _view = new VnScaffold(scaffold);
    _model->setSites(controller.state.sites);
    return _view;
}
