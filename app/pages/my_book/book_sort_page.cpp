/*
 * Shows the records of one shelf level as painted cards that can be dragged into a new order. A
 * drop goes from the wrap to the controller's swap; when the page builder calls buildView again,
 * refresh hands the wrap the cards in the order of the controller's records. The view, cover
 * cache, delegate and wrap are made on the first build and kept, so later builds only refresh the
 * cards. The hash of cards by record id is what lets a card outlive a reorder.
 */
#include "app/pages/my_book/book_sort_page.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "app/pages/my_book/book_sort_controller.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace book_sort_page_detail {

// One card of the wrap, painted by the shelf's card delegate.
class SortCard : public QWidget {
public:
    SortCard(const BookCardDelegate* delegate, const WriteBookBox& record, const QString& coverPath)
        : _delegate(delegate)
    {
        setFixedSize(delegate->cardSize());
        setRecord(record, coverPath);
    }

    void setRecord(const WriteBookBox& record, const QString& coverPath)
    {
        _record = record;
        _coverPath = coverPath;
        // The card paints its name itself and has no child label, so assistive tools get the name
        // only from here.
        setAccessibleName(record.name);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _delegate->paintCard(&p, rect(), _record, _coverPath, false, false);
    }

private:
    const BookCardDelegate* _delegate;
    WriteBookBox _record;
    QString _coverPath;
};

} // namespace book_sort_page_detail

using namespace book_sort_page_detail;

BookSortPage::BookSortPage(BookSortController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"bookSortPage"_s);
    _builder = RvPageBuilder<BookSortController>::fill(this, controller ? controller : new BookSortController, true,
                                                       [this](BookSortController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

BookSortController* BookSortPage::controller() const
{
    // The cast holds because the constructor fills _builder from RvPageBuilder of this same
    // controller type and nothing reassigns it.
    return static_cast<RvPageBuilder<BookSortController>*>(_builder)->controller();
}

QWidget* BookSortPage::buildView(BookSortController& controller)
{
    if (_view) {
        refresh(controller);
        return _view;
    }
    BookCardStyle style;
    style.moreButton = false;
    style.hoverVeil = false;
    style.continueButton = false;
    // The cache gets its size in device pixels: at a ratio of 2 both sides are doubled, so covers
    // stay sharp. The ratio is read once, when the view is first built.
    _covers = new BookCoverCache(QSize(BookCardDelegate::kCardWidth, BookCardDelegate::kCoverHeight) * devicePixelRatioF(),
                                 this);
    _delegate = new BookCardDelegate(_covers, style, this);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 0);
    column->setSpacing(12);
    auto* hint = new QLabel(u"长按拖拽即可排序"_s);
    QFont font = hint->font();
    font.setPixelSize(13);
    hint->setFont(font);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgba(RvThemeManager::getCommonConfig().secondaryTextColor.value_or(0xFF8C8C8C)));
    hint->setPalette(palette);
    column->addWidget(hint);

    // The wrap's callback may outlive the controller; the guarded pointer turns a drop after that
    // into a no-op.
    QPointer<BookSortController> c(&controller);
    _wrap = new RvReorderableWrap(
        {},
        [c](int from, int to) {
            if (c)
                c->swap(from, to);
        },
        QMargins(0, 0, 0, BookCardGrid::kBottomSpace), BookCardGrid::kGap, BookCardGrid::kGap);
    column->addWidget(_wrap, 1);
    // The signal's arguments are ignored and every card repaints, as the cards do not tell the
    // page which cover they wait for.
    connect(_covers, &BookCoverCache::coverReady, this, [this] {
        for (QWidget* card : std::as_const(_cards))
            card->update();
    });

    RvHeadBarOptions head;
    head.titleText = u"作品排序"_s;
    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = body;
    _view = new VnScaffold(scaffold);
    // Comes last, since refresh needs both the delegate and the wrap.
    refresh(controller);
    return _view;
}

void BookSortPage::refresh(BookSortController& controller)
{
    QList<QWidget*> order;
    QHash<qint64, QWidget*> kept;
    for (WriteBookBox record : controller.state.records) {
        const QString coverPath = record.isType ? QString() : RecordHelpers::getBgPicUrl(record, controller.state.coverPath);
        // Taking the card out leaves in _cards just those whose record is gone. The result is null
        // for a record not shown before, which then gets a new card. Only this method fills the
        // hash, always with SortCard objects, so the static cast holds.
        auto* card = static_cast<SortCard*>(_cards.take(record.id));
        if (card)
            card->setRecord(record, coverPath);
        else
            card = new SortCard(_delegate, record, coverPath);
        kept.insert(record.id, card);
        order.append(card);
    }
    // Cards of records no longer listed go with their cells.
    _cards = kept;
    _wrap->setChildren(order);
}
