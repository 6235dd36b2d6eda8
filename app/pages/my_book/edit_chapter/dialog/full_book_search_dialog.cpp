/*
 * Builds the two-pane find and replace dialog and keeps its widgets in step with one state object.
 * Searching, stepping, selecting, replacing and undoing each call a method of the state, after
 * which refresh() copies the state back into the counter, buttons, list and viewer. Two objects
 * reach into the state directly: the row delegate holds a reference to it for the selected row,
 * and the viewer is given the address of the current match index. Both panes must be built before
 * refresh() first runs, since it uses widgets of each.
 */
#include "app/pages/my_book/edit_chapter/dialog/full_book_search_dialog.h"

#include "app/database/tables/record_helpers.h"
#include "app/my_app.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/close_dialog_button.h"
#include "app/widgets/highlight_text_painter.h"
#include "app/widgets/vn_search_highlight_view.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The hits as rows: the chapter's name and its preview from the keyword on.
class FullBookHitModel : public QAbstractListModel {
public:
    // Starts above Qt::UserRole so that it cannot collide with a role Qt itself asks data() for.
    static constexpr int PreviewRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    // The same chapters for the same keyword keep their rows (and the list its scroll place); only
    // a changed text repaints its row.
    void setHits(const QList<WriteChapterBox>& hits, const QString& keyword)
    {
        QList<qint64> ids;
        for (const WriteChapterBox& hit : hits)
            ids.append(hit.id);
        // Equal id lists have equal length, and _names and _previews are filled together with
        // _ids, so each row below is a valid index in all three. Order counts as well: ids 4, 7
        // after 7, 4 take the reset path.
        if (ids == _ids && keyword == _keyword) {
            for (int row = 0; row < hits.size(); ++row) {
                // The preview is computed again because a replacement changes a chapter's text
                // while its id stays the same.
                const QString preview = RecordHelpers::getPreviewSearch(hits[row], keyword);
                if (preview != _previews[row] || hits[row].name != _names[row]) {
                    _previews[row] = preview;
                    _names[row] = hits[row].name;
                    Q_EMIT dataChanged(index(row), index(row));
                }
            }
            return;
        }
        beginResetModel();
        _ids = ids;
        _names.clear();
        _previews.clear();
        for (const WriteChapterBox& hit : hits) {
            _names.append(hit.name);
            _previews.append(RecordHelpers::getPreviewSearch(hit, keyword));
        }
        // Stored before the reset ends, so that a view reacting to endResetModel() finds rows and
        // keyword that belong together.
        _keyword = keyword;
        endResetModel();
    }
    // The delegate marks this keyword in the previews, so marks and previews come from the same
    // setHits() call.
    const QString& keyword() const { return _keyword; }

    // A valid parent is itself a row, and the rows of a flat list have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_names.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= _names.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return _names[index.row()];
        if (role == PreviewRole)
            return _previews[index.row()];
        return {};
    }

private:
    // Kept to tell in setHits() whether the next hits are the same chapters in the same order;
    // data() does not read it.
    QList<qint64> _ids;
    QStringList _names;
    QStringList _previews;
    QString _keyword;
};

namespace full_book_search_dialog {

// The margins of 8 above and below used in paint() leave 56 - 16 = 40 pixels for the name, a gap
// of 4 and the preview line. Larger fonts there need a larger value here.
constexpr int kFullBookRowHeight = 56;
constexpr int kFullBookRowPadding = 12;

QColor fullBookTextColor()
{
    // The number is in ARGB order; the fallback for a theme without a main text colour is an
    // opaque dark grey.
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

QColor fullBookMarkColor()
{
    return ThemeUtils::isDarkMode() ? QColor(Qt::yellow) : QColor(Qt::red);
}

// A row: the name (14) over one line of preview with the keyword marked; the selected row on grey.
class FullBookHitDelegate : public QStyledItemDelegate {
public:
    // The state is held by reference and must stay alive while rows are painted; the dialog owns
    // both the state and the list.
    FullBookHitDelegate(const FullBookSearchDialogState& state, QObject* parent) : QStyledItemDelegate(parent), _state(state) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        // The selected row comes from the state, not from the view's own selection model. A change
        // of it therefore emits no model signal, and refresh() has to repaint the viewport itself.
        if (index.row() == _state.selected)
            p->fillRect(option.rect, ThemeUtils::isDarkMode() ? QColor(255, 255, 255, 30) : QColor(0xEE, 0xEE, 0xEE));
        const QRect inner = option.rect.adjusted(kFullBookRowPadding, 8, -kFullBookRowPadding, -8);
        QFont name = option.font;
        name.setPixelSize(14);
        p->setFont(name);
        p->setPen(fullBookTextColor());
        const QFontMetrics metrics(name);
        p->drawText(QRect(inner.left(), inner.top(), inner.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(index.data().toString(), Qt::ElideRight, inner.width()));
        HighlightTextPainter preview;
        preview.font = option.font;
        preview.font.setPixelSize(12);
        QColor grey = fullBookTextColor();
        grey.setAlphaF(0.6);
        preview.color = grey;
        preview.highlight = fullBookMarkColor();
        // The cast holds only while the list uses FullBookHitModel directly. With a proxy model in
        // between, index.model() would be the proxy and the cast would be undefined behaviour.
        const auto* model = static_cast<const FullBookHitModel*>(index.model());
        // The preview starts below the measured name line: with a name 19 pixels high it begins 8
        // + 19 + 4 = 31 pixels under the top of the row.
        preview.paint(*p, QRect(inner.left(), inner.top() + metrics.height() + 4, inner.width(), preview.height()),
                      index.data(FullBookHitModel::PreviewRole).toString(), model->keyword());
        p->restore();
    }
    // The width of 0 leaves the row's width to the list, which stretches its rows to the viewport.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, kFullBookRowHeight}; }

private:
    const FullBookSearchDialogState& _state;
};

// A flat text button with its tooltip.
QPushButton* fullBookTextAction(const QString& text, const QString& tooltip)
{
    auto* button = new QPushButton(text);
    button->setToolTip(tooltip);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(30);
    QFont font = button->font();
    font.setPixelSize(13);
    button->setFont(font);
    return button;
}

QToolButton* fullBookArrowButton(Qt::ArrowType arrow, const QString& tooltip)
{
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setToolTip(tooltip);
    // The button shows an arrow and no text, so assistive tools get its name from here.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(28, 28);
    return button;
}

// The "替换" glyph in front of the replacement: two arrows turning into each other.
class FullBookReplaceGlyph : public QWidget {
public:
    FullBookReplaceGlyph() { setFixedSize(22, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x99, 0x99, 0x99), 1.4);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // The upper arrow points right and the lower one left. The strokes end at x = 14 of a
        // width of 22, which leaves a gap before the text that follows.
        p.drawLine(QPointF(2, 5), QPointF(14, 5));
        p.drawLine(QPointF(14, 5), QPointF(11, 2));
        p.drawLine(QPointF(14, 11), QPointF(2, 11));
        p.drawLine(QPointF(2, 11), QPointF(5, 14));
    }
};

RvTextFiled* fullBookField(const QString& hint, QWidget* prefix, QWidget* suffix, std::function<void(const QString&)> onDelay)
{
    RvTextFiledOptions options;
    options.hintText = hint;
    options.fontSize = 13;
    options.prefix = prefix;
    options.suffix = suffix;
    options.height = 34;
    options.showBorder = true;
    options.contentPadding = QMargins(8, 2, 8, 2);
    options.padding = QMargins(0, 0, 0, 0);
    // Runs 500 ms after typing pauses, so that a search does not follow each keystroke. The
    // replacement field passes an empty function and listens to its controller instead.
    options.onDelayChanged = std::move(onDelay);
    options.delayMilliseconds = 500;
    return new RvTextFiled(options);
}

} // namespace full_book_search_dialog

using namespace full_book_search_dialog;

void FullBookSearchDialog::show(qint64 bookId, const FullBookSearchDialogState::Callbacks& callbacks)
{
    RvCustomDialogOptions options;
    options.isShowLeft = false;
    options.isShowRight = false;
    int width = kMaxWidth;
    // The dialog shrinks with a narrow window: a host 640 wide gives 640, one 1200 wide gives 800.
    // Without an overlay host the full 800 stays.
    if (RvOverlayHost* overlay = RvOverlayHost::global(); overlay && overlay->host())
        width = std::min(width, overlay->host()->width());
    options.width = width;
    options.height = kHeight;
    options.customTopPadding = 0;
    options.customBottomPadding = 0;
    options.expandContent = true;
    // The lambda copies the id and the callbacks, so building the dialog does not depend on the
    // caller's reference still being alive.
    RvDialog::showCustomDialog([bookId, callbacks] { return new FullBookSearchDialog(bookId, callbacks); }, options);
}

FullBookSearchDialog::FullBookSearchDialog(qint64 bookId, FullBookSearchDialogState::Callbacks callbacks,
                                           QWidget* parent)
    : QWidget(parent), _state(bookId, std::move(callbacks))
{
    setObjectName(u"fullBookSearchDialog"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildLeft());
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(RvThemeManager::getCommonConfig().dividerColor.value_or(0xFFEEEEEE)));
    divider->setPalette(line);
    row->addWidget(divider);
    row->addWidget(buildRight(), 1);
    // Shows the state before the first search: no hits, no chapter buttons, and the hint texts in
    // both panes.
    refresh();
    // The keyword field takes the focus once the dialog stands.
    QTimer::singleShot(0, _keyword, [this] {
        if (QWidget* editor = _keyword->editor())
            editor->setFocus();
    });
}

QWidget* FullBookSearchDialog::buildLeft()
{
    auto* left = new QWidget;
    left->setFixedWidth(kLeftWidth);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);

    auto* title = new QLabel(u"全书查找替换"_s);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);

    // Created before the keyword field, which takes it as its suffix.
    _counter = new QLabel;
    _counter->setContentsMargins(0, 0, 6, 0);
    QPalette counterPalette = _counter->palette();
    counterPalette.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
    _counter->setPalette(counterPalette);
    auto* searchIcon = new VnSvgImage(u"assets/images/svg/ic_svg_search.svg"_s, QColor(0x99, 0x99, 0x99), 16);
    searchIcon->setContentsMargins(0, 0, 6, 0);
    _keyword = fullBookField(u"搜索内容"_s, searchIcon,
                     _counter, [this](const QString& text) { search(text); });
    _previous = fullBookArrowButton(Qt::UpArrow, u"上一个"_s);
    _next = fullBookArrowButton(Qt::DownArrow, u"下一个"_s);
    // Stepping changes only the index in the state; refresh() then rewrites the counter from it.
    connect(_previous, &QAbstractButton::clicked, this, [this] {
        _state.previous();
        refresh();
    });
    connect(_next, &QAbstractButton::clicked, this, [this] {
        _state.next();
        refresh();
    });
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    searchRow->addWidget(_keyword, 1);
    searchRow->addWidget(_previous);
    searchRow->addWidget(_next);
    column->addLayout(searchRow);

    _replaceRow = new QWidget;
    auto* replaceLine = new QHBoxLayout(_replaceRow);
    replaceLine->setContentsMargins(0, 0, 0, 0);
    replaceLine->setSpacing(0);
    _replacement = fullBookField(u"替换内容"_s, new FullBookReplaceGlyph, nullptr, {});
    // The replacement is copied on each change and not after the typing delay, so a button clicked
    // right after typing uses the text just entered.
    connect(_replacement->controller(), &RvTextEditingController::valueChanged, this,
            [this] { _state.replacement = _replacement->controller()->text(); });
    replaceLine->addWidget(_replacement, 1);
    auto* one = fullBookTextAction(u"替换"_s, u"单个替换"_s);
    auto* chapter = fullBookTextAction(u"整章"_s, u"整章替换"_s);
    auto* book = fullBookTextAction(u"全书"_s, u"全书替换"_s);
    auto* undo = fullBookTextAction(u"撤销"_s, u"注意：只有【替换】和【整章】可以撤销"_s);
    // The column is 350 - 2 * 16 = 318 wide, and four buttons of 40 take 160, which leaves 158 for
    // the replacement field.
    for (QPushButton* button : {one, chapter, book, undo}) {
        button->setFixedWidth(40);
        replaceLine->addWidget(button);
    }
    _replaceOne = one;
    _replaceChapter = chapter;
    _replaceBook = book;
    _undo = undo;
    connect(one, &QAbstractButton::clicked, this, [this] {
        toastIfFailed(_state.replaceOne());
        refresh();
    });
    connect(chapter, &QAbstractButton::clicked, this, [this] {
        toastIfFailed(_state.replaceChapter());
        refresh();
    });
    connect(book, &QAbstractButton::clicked, this, [this] {
        RvConfirmDialogOptions options;
        options.title = u"全书替换"_s;
        options.msgTextAlign = Qt::AlignLeft;
        // The confirmation outlives this handler, and the dialog may be gone when it is answered.
        // The QPointer then reads null and nothing is replaced.
        QPointer<FullBookSearchDialog> self(this);
        RvDialog::showConfirmDialog(_state.replaceBookMessage(), [self] {
            if (!self)
                return;
            self->toastIfFailed(self->_state.replaceBook());
            self->refresh();
        }, options);
    });
    connect(undo, &QAbstractButton::clicked, this, [this] {
        // An empty string means the undo went through; otherwise it holds the notice or the store
        // error to show.
        const QString told = _state.undo();
        if (!told.isEmpty())
            RvToast::showNormal(told);
        refresh();
    });
    column->addWidget(_replaceRow);

    _model = new FullBookHitModel(this);
    _list = new QListView;
    _list->setObjectName(u"fullBookHits"_s);
    _list->setModel(_model);
    _list->setItemDelegate(new FullBookHitDelegate(_state, _list));
    _list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all of them, which holds because sizeHint() returns the
    // same size for each index.
    _list->setUniformItemSizes(true);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        _state.select(index.row());
        refresh();
    });
    _listEmpty = new RvEmptyView;
    _listStack = new QStackedWidget;
    _listStack->addWidget(_list);
    _listStack->addWidget(_listEmpty);
    column->addWidget(_listStack, 1);
    return left;
}

QWidget* FullBookSearchDialog::buildRight()
{
    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(16, 4, 4, 12);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    _close = new CloseDialogButton([this] { RvModalRoute::closeRouteOf(this); });
    top->addWidget(_close);
    column->addLayout(top);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 12, 0);
    _chapterName = new QLabel;
    // A chapter name with characters such as < or & is shown literally and not read as rich text.
    _chapterName->setTextFormat(Qt::PlainText);
    QFont nameFont = _chapterName->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    _chapterName->setFont(nameFont);
    // The name's length is left out of the width calculation, so a long name is cut off instead of
    // pushing the open button aside.
    _chapterName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(_chapterName, 1);
    auto* open = fullBookTextAction(u"打开章节"_s, u"打开章节"_s);
    _open = open;
    connect(open, &QAbstractButton::clicked, this, [this] {
        // The chapter is opened first because that reads the state; closing comes last, so nothing
        // here uses the dialog after it.
        _state.openChapter();
        RvModalRoute::closeRouteOf(this);
    });
    head->addWidget(open);
    column->addLayout(head);

    // The viewer shares the state's index through this pointer. That is why refresh() hands it the
    // keyword and the text but no position.
    _viewer = new HighlightContentText(fullBookTextColor(), &_state.currentIndex, QString(), QString());
    _viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The always-shown bar: thickness 10, round ends, a thumb of at least 60.
    _viewer->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical{width:10px;background:transparent;margin:0}"
        "QScrollBar::handle:vertical{min-height:60px;border-radius:5px;background:rgba(128,128,128,110)}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent}"_s);
    connect(_viewer, &HighlightContentText::selected, this, [this](const MatchInfo& match) {
        _state.onViewerSelected(match);
        // Rewrites just the counter, since refresh() would hand the viewer its keyword and text
        // once more in answer to its own signal.
        _counter->setText(QString::number(_state.shownIndex.value() + 1) + u'/' + QString::number(_state.matchCount.value()));
    });
    _viewerEmpty = new RvEmptyView;
    _viewerStack = new QStackedWidget;
    _viewerStack->addWidget(_viewer);
    _viewerStack->addWidget(_viewerEmpty);
    column->addWidget(_viewerStack, 1);
    return right;
}

void FullBookSearchDialog::search(const QString& keyword)
{
    toastIfFailed(_state.refreshData(keyword));
    // Needed after a failure too: refreshData() has already emptied the hits by then, and the list
    // must show that beside the toast.
    refresh();
}

void FullBookSearchDialog::toastIfFailed(const platform::Status& status)
{
    if (!status.ok())
        RvToast::showNormal(status.error());
}

void FullBookSearchDialog::refresh()
{
    // Points into _state.hits, so nothing in this method may change that list while the pointer is
    // in use.
    const WriteChapterBox* chapter = _state.selectedChapter();
    const bool hasHits = !_state.hits.isEmpty();
    _counter->setVisible(hasHits);
    // The index counts from 0 and the display from 1: index 2 of 7 matches reads 3/7.
    _counter->setText(QString::number(_state.shownIndex.value() + 1) + u'/' + QString::number(_state.matchCount.value()));
    _previous->setVisible(chapter != nullptr);
    _next->setVisible(chapter != nullptr);
    _replaceRow->setVisible(chapter != nullptr);
    auto* undoEffect = static_cast<QPushButton*>(_undo);
    QPalette undoPalette = undoEffect->palette();
    QColor undoColor = fullBookTextColor();
    // With an empty stack the button is only drawn at half opacity. It stays clickable, and a
    // click then tells that there is nothing to undo.
    undoColor.setAlphaF(_state.undoStack.isEmpty() ? 0.5 : 1.0);
    undoPalette.setColor(QPalette::ButtonText, undoColor);
    undoEffect->setPalette(undoPalette);

    _model->setHits(_state.hits, _state.keyword);
    // An empty keyword means no search was made, so the hint is shown; a keyword without hits gets
    // the no-match text.
    _listEmpty->textLabel()->setText(_state.keyword.isEmpty() ? FullBookSearchDialogState::kListHint
                                                              : FullBookSearchDialogState::kNoMatch);
    // The two branches are different widget classes, and the cast gives the conditional a common
    // type.
    _listStack->setCurrentWidget(hasHits ? static_cast<QWidget*>(_list) : _listEmpty);
    // Repaints the grey background when only the selected row changed, a case in which setHits()
    // emits nothing.
    _list->viewport()->update();

    _chapterName->setText(chapter ? chapter->name : QString());
    _open->setVisible(chapter != nullptr);
    _viewerEmpty->textLabel()->setText(_state.keyword.isEmpty() ? FullBookSearchDialogState::kViewerHint
                                                                : FullBookSearchDialogState::kNoMatch);
    if (chapter) {
        _viewer->setKeyword(_state.keyword);
        _viewer->setContent(chapter->content);
        _viewerStack->setCurrentWidget(_viewer);
    } else {
        _viewerStack->setCurrentWidget(_viewerEmpty);
    }
}
