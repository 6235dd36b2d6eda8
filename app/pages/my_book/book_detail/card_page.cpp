/*
 * Builds the cards tab and connects its two lists to a shared CardController. Clicks, menus and
 * buttons end in controller calls, and refresh copies the controller's state back into the models,
 * so what is shown follows that state. A drag runs the other way round: the model moves its row
 * first and the controller hears of it afterwards through a queued signal. The constructor takes a
 * hold on the controller and the destructor gives it back, so callbacks test a QPointer before
 * they use it.
 */
#include "app/pages/my_book/book_detail/card_page.h"

#include "app/pages/my_book/book_detail/add_type_button.h"
#include "app/pages/my_book/book_detail/card_list_delegate.h"
#include "app/pages/my_book/book_detail/planning_paint.h"
#include "app/pages/my_book/book_detail/shared_tab_controller.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace card_page_detail {

constexpr int kStripHeight = 40;
constexpr int kFreeBelow = 80;
constexpr int kSizedPerTurn = 40;

} // namespace card_page_detail

using namespace card_page_detail;

// The host parameter is moved into the base class first, so the controller's argument is read
// through this->host(); the parameter itself is already moved from by then.
CardPage::CardPage(PlanningTabHost host, QWidget* parent)
    : PlanningTabPage(std::move(host), parent),
      _controller(shared_tab_controller::hold<CardController>(new CardController(this->host().planningEditor)))
{
    setObjectName(u"cardPage"_s);
    const QColor text = planningTextColor(_color);
    QVBoxLayout* column = beginColumn(u"输入卡片名称、别名、备注、标签搜索"_s);
    // The callbacks below copy this pointer. It turns null when the controller is deleted, and a
    // late click then does nothing.
    QPointer<CardController> c(_controller.data());

    _strip = new QWidget;
    _strip->setFixedHeight(kStripHeight);
    auto* strip = new QHBoxLayout(_strip);
    strip->setContentsMargins(10, 0, 10, 0);
    strip->setSpacing(0);
    _typeModel = new CardTypeChipModel(this);
    _typeDelegate = new CardTypeChipDelegate(_color, this);
    _types = new PlanningListView(QListView::LeftToRight);
    _types->setModel(_typeModel);
    _types->setItemDelegate(_typeDelegate);
    _types->setReorderable(true);
    _types->setFixedHeight(kStripHeight);
    strip->addWidget(_types);
    auto* add = new AddTypeButton(ThemeUtils::withOpacity(text, 0.6), u"新建卡片分类"_s);
    connect(add, &QAbstractButton::clicked, this, [c] {
        if (c)
            c->addCardType();
    });
    _addType = add;
    strip->addWidget(_addType);
    // The stretch takes the spare width, which keeps the add button right behind the chips.
    strip->addStretch(1);
    column->addWidget(_strip);

    RvOutlineButtonStyle style;
    style.textColor = ThemeUtils::withOpacity(text, 0.8);
    style.borderColor = ThemeUtils::withOpacity(text, 0.8);
    style.bgColor = ThemeUtils::withOpacity(text, 0.1);
    style.fontSize = 13;
    style.radius = 4;
    style.verticalPadding = 6;
    auto* newCard = new RvOutlineButton(u"新建卡片"_s, [c] {
        if (c)
            c->addCard();
    }, style);
    _newCard = newCard;
    auto* newRow = new QHBoxLayout;
    newRow->setContentsMargins(10, 0, 10, 0);
    newRow->addWidget(_newCard, 1);
    column->addLayout(newRow);

    _cardModel = new CardListModel(this);
    _cardDelegate = new CardTileDelegate(_color, this);
    _cards = new PlanningListView(QListView::TopToBottom, kFreeBelow);
    _cards->setModel(_cardModel);
    _cards->setItemDelegate(_cardDelegate);
    // Sizing a card wraps its name, remark and fields; a long type is sized a batch at a time on
    // the following turns, so the first cards show at once instead of after sizing them all.
    _cards->setLayoutMode(QListView::Batched);
    // With 100 cards the layout runs in three batches of 40, 40 and 20.
    _cards->setBatchSize(kSizedPerTurn);
    _cards->setReorderable(true);
    // The delegate has to know the real row width, as its heights depend on the wrapping; until
    // the first call it assumes its default of 300.
    _cards->onRowWidth = [this](int width) { _cardDelegate->setRowWidth(width); };
    // The row is checked against the model's present rows, since the delegate passes a bare number
    // and not an index.
    _cardDelegate->onTap = [this](int row) {
        if (_controller && row < _cardModel->rows().size())
            _controller->editCard(_cardModel->rows()[row]);
    };
    _cardDelegate->onHighlight = [this](int row) {
        if (!_controller || row >= _cardModel->rows().size())
            return;
        // A copy, because a refresh during the call would replace the model's rows and leave a
        // reference into them dangling.
        const CardBox card = _cardModel->rows()[row];
        platform::ignoreResult(_controller->highlightCard(card), "the list shows the stored switch again");
    };
    _cards->onContextMenu = [this](const QModelIndex& index, QPoint at) {
        // A click on the free area has an invalid index and opens no menu.
        if (index.isValid() && index.row() < _cardModel->rows().size())
            showRightPop(_cards->viewport(), at, cardMenu(_cardModel->rows()[index.row()]));
    };
    _types->onContextMenu = [this](const QModelIndex& index, QPoint at) {
        if (index.isValid() && index.row() < _typeModel->rows().size())
            showRightPop(_types->viewport(), at, typeMenu(_typeModel->rows()[index.row()]));
    };
    connect(_types, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (_controller && index.row() < _typeModel->rows().size())
            _controller->selectType(_typeModel->rows()[index.row()]);
    });
    // A drop has moved the rows here; the controller renumbers and stores them once it is over.
    connect(_cardModel, &PlanningRowsModel::rowMoved, this, [c](int from, int to) {
        // Runs from the event loop, after the code that emitted the move has returned, so a reload
        // set off here cannot reset the model in the middle of that move.
        if (c)
            platform::ignoreResult(c->swapCard(from, to), "the reload after the drag shows what is stored");
    }, Qt::QueuedConnection);
    // Queued for the same reason as the card moves above.
    connect(_typeModel, &PlanningRowsModel::rowMoved, this, [c](int from, int to) {
        if (c)
            platform::ignoreResult(c->swapType(from, to), "the reload after the drag shows what is stored");
    }, Qt::QueuedConnection);

    finish(column, _cards, new RvEmptyView(kEmptyText));
}

// Pairs with the hold taken in the constructor; each page must release once, as the controller may
// still serve another tab.
CardPage::~CardPage() { shared_tab_controller::release<CardController>(_controller); }

// Brings the widgets in line with the controller's state. Both models are reset as a whole, so
// indexes taken before this call are no longer valid.
void CardPage::refresh()
{
    if (!_controller)
        return;
    // A reference to the live state, not a snapshot; the models take their own copies of the lists
    // below.
    const CardState& state = _controller->state;
    const bool searching = !state.searchText.isEmpty();
    _strip->setVisible(!searching);
    _newCard->setVisible(!searching);
    _typeModel->setRows(state.types);
    // The list is as wide as its chips (its size hint): the "+" follows the last one.
    _types->updateGeometry();
    // Has to come before setRows, whose reset makes the view ask for sizes again. Clearing also
    // covers cards whose content changed under the same update time and drops the heights of cards
    // that are gone.
    _cardDelegate->clearCache();
    _cardModel->setRows(state.cards);
    showEmpty(state.cards.isEmpty());
}

// Each action captures the card by value, since the caller passes a reference into the model's
// rows and a refresh may replace those while the menu is open.
QList<RightPopMenuData> CardPage::cardMenu(const CardBox& card)
{
    QPointer<CardController> c(_controller.data());
    return {
        {u"复制内容"_s, menuIcon(u"inbox"_s), [c, card] { if (c) c->copyCardContent(card); }},
        {u"编辑卡片"_s, menuIcon(u"edit"_s), [c, card] { if (c) c->editCard(card); }},
        {u"移动到分类"_s, menuIcon(u"file_move"_s), [c, card] { if (c) c->moveCardTo(card); }},
        {u"以此为模板新建"_s, menuIcon(u"add"_s), [c, card] { if (c) c->copyToNew(card); }},
        {u"移动到废纸篓"_s, menuIcon(u"delete"_s), [c, card] { if (c) c->deleteCard(card); }},
    };
}

// As in cardMenu, the actions own a copy of the category and do nothing once the controller is
// gone.
QList<RightPopMenuData> CardPage::typeMenu(const CardTypeBox& type)
{
    QPointer<CardController> c(_controller.data());
    return {
        {u"编辑分类"_s, menuIcon(u"edit"_s), [c, type] { if (c) c->editCardType(type); }},
        {u"删除分类"_s, menuIcon(u"delete"_s), [c, type] { if (c) c->deleteCardType(type); }},
    };
}
