/*
 * Builds the card form as a modal dialog and keeps what the user edits in a CardEditForm until it
 * is saved. show() puts the dialog into a route on the overlay, and the constructor fills the form
 * first and then creates the widgets from it. Attributes, aliases and tags go through small
 * dialogs whose callbacks change the form and then call refreshAttrs() or refreshEntries(), so the
 * form is the source and the rows and chips are a picture of it. Name and remark are the
 * exception: they live in their text controllers and reach the form as arguments of save().
 * Callbacks that may arrive late hold the dialog through a QPointer.
 */
#include "app/pages/my_book/book_detail/card_edit_dialog.h"
#include "app/pages/my_book/book_detail/card_saved_notice.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/color_picker.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace card_edit_dialog_detail {

constexpr int kMaxScrollHeight = 450;
constexpr int kChipSpacing = 8;
constexpr int kChipRunSpacing = 4;
constexpr int kChipPixels = 12;
constexpr int kChipPadH = 10;
constexpr int kChipPadV = 5;
// Half of this mark hangs over the chip's top right corner, so the chip layout keeps kRemoveSize /
// 2 = 7 pixels free above each row and to the right of each chip.
constexpr int kRemoveSize = 14;
constexpr int kAttrDialogWidth = 400;
const QColor kRemoveRed(0xFF, 0x4D, 0x4F);

// Read from the theme at each call: the chips ask again on every paint, while a label keeps the
// colour it was built with.
QColor formText() { return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black); }
QColor accent() { return QColor::fromRgba(ThemeUtils::getLightColor()); }

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A round painted button: the add mark (a filled circle with "+"), the remove mark (a red circle
// with "−") or the colour dot. A real button: focus, Space, tooltip.
class RoundMark : public QAbstractButton {
public:
    enum class Kind { add, remove, dot };
    // The colour comes as a function that paintEvent calls each time, so a mark whose colour
    // changes needs only update() and no setter.
    RoundMark(Kind kind, int size, const QString& tip, std::function<QColor()> color, QWidget* parent = nullptr)
        : QAbstractButton(parent), _kind(kind), _color(std::move(color))
    {
        setFixedSize(size, size);
        setToolTip(tip);
        setCursor(Qt::PointingHandCursor);
        // Focus comes by Tab alone, so a click on a mark does not take the keyboard from a text
        // field.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is left on each side so that the smoothed edge of the circle is not cut off by
        // the widget's border.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(_color());
        p.drawEllipse(box);
        if (_kind == Kind::dot)
            return;
        // The stroke grows with the mark: a 20 pixel button has an 18 pixel circle and a 1.8 pixel
        // stroke. Circles under 15 pixels stay at 1.5.
        p.setPen(QPen(Qt::white, std::max(1.5, box.width() / 10), Qt::SolidLine, Qt::RoundCap));
        const QPointF c = box.center();
        const double arm = box.width() * 0.25;
        p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        if (_kind == Kind::add)
            p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

private:
    Kind _kind;
    std::function<QColor()> _color;
};

// The text is set as plain text because names and values are typed by the user, and a QLabel would
// otherwise render anything that looks like markup. The label has no parent yet; the layout it is
// added to gives it one.
QLabel* plainLabel(const QString& text, int pixels, const QColor& color, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(pixelFont(pixels, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// One attribute: the remove mark, the name and the value; a click on the row edits it.
class AttrRow : public QWidget {
public:
    AttrRow(const CardAttrEntity& attr, std::function<void()> onTap, std::function<void()> onRemove)
        : _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        auto* remove = new RoundMark(RoundMark::Kind::remove, 18, u"删除属性"_s, [] { return kRemoveRed; });
        // The button takes its own mouse events, so a click on the remove mark does not also reach
        // the row's mouseReleaseEvent and open the editor.
        QObject::connect(remove, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
        row->addWidget(remove);
        row->addWidget(plainLabel(attr.name, 13, formText(), QFont::DemiBold));
        QLabel* value = plainLabel(attr.value, 13, ThemeUtils::withOpacity(formText(), 0.7));
        value->setWordWrap(true);
        row->addWidget(value, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The position is checked on release, so a press that is dragged off the row before
        // letting go opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace card_edit_dialog_detail

using namespace card_edit_dialog_detail;

// ---- CardEntryChips ---------------------------------------------------------------------------

CardEntryChips::CardEntryChips(const QString& removeTip, QWidget* parent) : QWidget(parent), _removeTip(removeTip)
{
    // The chips wrap, so their height depends on the width. This flag makes the parent layout ask
    // heightForWidth() instead of trusting the size hint alone.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
}

// The rectangles are computed here as well as in resizeEvent, since new entries may leave the
// widget's size unchanged and then no resize follows. updateGeometry() lets the parent layout ask
// for the new height.
void CardEntryChips::setEntries(const QStringList& entries)
{
    _entries = entries;
    _rects = layoutFor(width());
    updateGeometry();
    update();
}

// Places the chips from left to right and starts a new row when the next one does not fit. With a
// width of 418 and two chips of 200, the second would start at 200 + 8 + 7 = 215 and need 215 +
// 200 + 7 = 422, so it moves to the next row. Two chips of 196 need 211 + 196 + 7 = 414 and share
// a row.
QList<QRect> CardEntryChips::layoutFor(int width) const
{
    const QFontMetrics metrics(pixelFont(kChipPixels));
    const int top = kRemoveSize / 2;
    const int chipHeight = metrics.height() + 2 * kChipPadV;
    QList<QRect> rects;
    int x = 0;
    int y = top;
    for (const QString& entry : _entries) {
        // A long entry is cut to the row width less the 7 pixels its mark needs, 411 of 418;
        // paintEvent then elides the text. The lower bound of 1 keeps the chip width positive
        // while the widget has hardly any width.
        const int w = std::min(std::max(1, width - kRemoveSize / 2), metrics.horizontalAdvance(entry) + 2 * kChipPadH);
        // The test x > 0 keeps the first chip of a row where it is; without it a very narrow
        // widget would begin with an empty row.
        if (x > 0 && x + w + kRemoveSize / 2 > width) {
            x = 0;
            y += chipHeight + kChipRunSpacing + kRemoveSize / 2;
        }
        rects.append(QRect(x, y, w, chipHeight));
        x += w + kChipSpacing + kRemoveSize / 2;
    }
    return rects;
}

// The last chip is in the lowest row, because y only grows, so its bottom edge is the height.
// QRect::bottom() is one less than top plus height, hence the + 1: a single row of 26 pixel chips
// starts at 7, has bottom() 32 and needs 33. No entries give 0.
int CardEntryChips::heightForWidth(int width) const
{
    const QList<QRect> rects = layoutFor(width);
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
}

// The fallback width is the dialog's 450 less the 16 pixel margins on both sides of the form's
// column, that is 418.
QSize CardEntryChips::sizeHint() const { return QSize(VnCardEditDialog::kWidth - 32, heightForWidth(width() > 0 ? width() : VnCardEditDialog::kWidth - 32)); }

// An index out of range gives a null rectangle, which removeRect() relies on to return an empty
// one in turn.
QRect CardEntryChips::chipRect(int index) const { return index >= 0 && index < _rects.size() ? _rects[index] : QRect(); }

// The mark is centred on the chip's top right corner. For a chip at (0, 7) sized 60 by 26, right()
// is 59, so the mark starts at x = 59 + 1 - 7 = 53 and y = 0, and its 14 pixels have their centre
// at (60, 7).
QRect CardEntryChips::removeRect(int index) const
{
    const QRect chip = chipRect(index);
    if (chip.isNull())
        return {};
    return QRect(chip.right() + 1 - kRemoveSize / 2, chip.top() - kRemoveSize / 2, kRemoveSize, kRemoveSize);
}

void CardEntryChips::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Painting and hit testing both read _rects, so it has to follow each change of width.
    _rects = layoutFor(width());
}

void CardEntryChips::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(pixelFont(kChipPixels));
    const QColor text = formText();
    for (int i = 0; i < _entries.size() && i < _rects.size(); ++i) {
        // The half pixel inset puts the 1 pixel outline on pixel centres, which keeps it from
        // blurring over two pixels.
        const QRectF chip = QRectF(_rects[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ThemeUtils::withOpacity(text, 0.45), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(chip, 4, 4);
        p.setPen(text);
        p.drawText(_rects[i].adjusted(kChipPadH, 0, -kChipPadH, 0), Qt::AlignCenter,
                   QFontMetrics(p.font()).elidedText(_entries[i], Qt::ElideRight, _rects[i].width() - 2 * kChipPadH));
        const QRectF mark = QRectF(removeRect(i)).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(kRemoveRed);
        p.drawEllipse(mark);
        p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(mark.left() + 3.5, mark.center().y()), QPointF(mark.right() - 3.5, mark.center().y()));
    }
}

void CardEntryChips::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // All marks are tried before any chip, since a quarter of a mark lies on its own chip and a
    // click there must remove, not edit. The loop ends right after the callback: in this dialog it
    // leads to setEntries(), which replaces _rects.
    for (int i = int(_rects.size()) - 1; i >= 0; --i) {
        if (removeRect(i).contains(at)) {
            if (onRemove)
                onRemove(i);
            return;
        }
    }
    for (int i = 0; i < _rects.size(); ++i) {
        if (_rects[i].contains(at)) {
            if (onTap)
                onTap(i);
            return;
        }
    }
}

bool CardEntryChips::event(QEvent* event)
{
    // The tooltip belongs to the remove marks alone. Anywhere else a tooltip still showing is
    // hidden and the event is ignored, so that it can pass on to the parent.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int i = 0; i < _rects.size(); ++i) {
            if (removeRect(i).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), _removeTip, this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

// ---- VnCardEditDialog --------------------------------------------------------------------------

VnCardEditDialog* VnCardEditDialog::show(const QString& title, CardEditArgs args)
{
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return nullptr;
    auto* route = new RvModalRoute(nullptr);
    // The view's close callback holds the route weakly, so a close that comes after the route is
    // gone does nothing.
    QPointer<RvModalRoute> guard(route);
    auto* view = new VnCardEditDialog(title, std::move(args), [guard] {
        if (guard)
            guard->close();
    });
    route->setContent(view);
    route->setBarrierDismissible(false);
    // Keeps the dialog within the window that hosts the overlay, measured once when it opens.
    view->setMaximumHeight(overlay->host()->height());
    overlay->push(route);
    // The name takes the keyboard once the form is on screen.
    QPointer<VnCardEditDialog> shown(view);
    QTimer::singleShot(0, view, [shown] {
        if (shown)
            shown->_name->editor()->setFocus(Qt::OtherFocusReason);
    });
    return view;
}

VnCardEditDialog::VnCardEditDialog(const QString& title, CardEditArgs args, std::function<void()> onClose)
    : RvDialogCard(kWidth, RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white),
                   RvThemeManager::getDialogConfig().radius.value_or(8)),
      _args(std::move(args)), _onClose(std::move(onClose)), _nameController(new RvTextEditingController(QString(), this)),
      _remarkController(new RvTextEditingController(QString(), this))
{
    // The form must be filled before anything below, as the controllers, check box, colour dot,
    // rows and chips all take their first values from it.
    _form.fill(_args.card, _args.bookId, _args.typeId, _args.asNew);
    TextFiledUtil::setValue(_nameController, _form.name);
    TextFiledUtil::setValue(_remarkController, _form.remark);
    const QColor text = formText();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 12);
    column->setSpacing(10);

    RvTextFiledOptions name;
    name.hintText = u"名称 (必填)"_s;
    name.controller = _nameController;
    name.contentPadding = QMargins(10, 10, 10, 10);
    // Enter in the name field does the same as the confirm button. The remark has several lines
    // and gets no such handler.
    name.onSubmitted = [this](const QString&) { saveCard(); };
    _name = new RvTextFiled(name);
    column->addWidget(RvDialogParts::inputFrame(_name));

    RvTextFiledOptions remark;
    remark.multiline = true;
    remark.maxLines = 4;
    remark.hintText = u"备注 (非必填)"_s;
    remark.controller = _remarkController;
    remark.contentPadding = QMargins(10, 10, 10, 10);
    _remark = new RvTextFiled(remark);
    column->addWidget(RvDialogParts::inputFrame(_remark));

    // section() writes the new button into _addAttr, so it has to run before the connect() on that
    // button; the alias and tag sections follow the same order.
    column->addWidget(section(u"属性"_s, u"新增属性"_s, &_addAttr));
    _attrRows = new QWidget;
    _attrLayout = new QVBoxLayout(_attrRows);
    _attrLayout->setContentsMargins(0, 0, 0, 0);
    _attrLayout->setSpacing(0);
    column->addWidget(_attrRows);
    connect(_addAttr, &QAbstractButton::clicked, this, [this] { addAttr(); });

    column->addWidget(section(u"别名"_s, u"新增别名"_s, &_addAlias));
    _aliases = new CardEntryChips(u"删除别名"_s);
    column->addWidget(_aliases);
    connect(_addAlias, &QAbstractButton::clicked, this, [this] { addEntry(true); });
    _aliases->onTap = [this](int i) { editEntry(true, i); };
    // The chip index fits the form's list because the chips were set from that list. Removal goes
    // by text, and value(i) returns a copy, so the text searched for stays intact while the list
    // changes.
    _aliases->onRemove = [this](int i) {
        CardEditForm::removeFirst(_form.aliases, _form.aliases.value(i));
        refreshEntries();
    };

    column->addWidget(section(u"标签"_s, u"新增标签"_s, &_addTag));
    _tags = new CardEntryChips(u"删除标签"_s);
    column->addWidget(_tags);
    connect(_addTag, &QAbstractButton::clicked, this, [this] { addEntry(false); });
    _tags->onTap = [this](int i) { editEntry(false, i); };
    _tags->onRemove = [this](int i) {
        CardEditForm::removeFirst(_form.tags, _form.tags.value(i));
        refreshEntries();
    };

    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(0, 6, 0, 0);
    VnCheckBoxOptions check;
    check.labelColor = text;
    _highlight = new VnCheckBox(_form.highlight, u"名称高亮显示"_s, [this](bool on) { _form.highlight = on; }, check);
    switchRow->addWidget(_highlight);
    switchRow->addStretch(1);
    // The dot reads the form's colour on each paint, so the picker's callback only has to store
    // the new text and call update().
    _dot = new RoundMark(RoundMark::Kind::dot, 20, u"修改高亮颜色"_s, [this] { return QColor::fromRgba(_form.color()); });
    connect(_dot, &QAbstractButton::clicked, this, [this] {
        QPointer<VnCardEditDialog> self(this);
        pickColor(_form.color(), [self](QRgb picked) {
            if (!self)
                return;
            self->_form.colorText = CardEditForm::hexOf(picked);
            self->_dot->update();
        });
    });
    switchRow->addWidget(_dot);
    column->addLayout(switchRow);

    // Rows and chips are filled before the scroll area is sized at the end of the constructor,
    // because that step measures the body. A body needing 300 pixels gets a minimum of 300; one
    // needing 700 gets 450 and scrolls.
    refreshAttrs();
    refreshEntries();

    auto* scroll = RvDialogParts::scrollArea(body);
    scroll->setMaximumHeight(kMaxScrollHeight);
    scroll->setWidgetResizable(true);

    const auto theme = RvThemeManager::getDialogConfig();
    auto* cancel = RvDialogParts::button(RvIntl::currentResource().cancel(),
                                         RvDialogParts::colorOr(theme.leftBtnTextColor, QColor(0xFF999999)), 48,
                                         [this] { close(); });
    auto* confirm = RvDialogParts::button(RvIntl::currentResource().confirm(),
                                          RvDialogParts::colorOr(theme.rightBtnTextColor, accent()), 48,
                                          [this] { saveCard(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(12);
    QLabel* heading = plainLabel(title, 16, text, QFont::DemiBold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    layout->addWidget(scroll, 1);
    auto* buttons = RvDialogParts::buttonRow({cancel, confirm}, 48);
    layout->addWidget(buttons);
    layout->setStretch(1, 1);
    // The body's own height, up to the cap, so a short form is not stretched.
    scroll->setMinimumHeight(std::min(kMaxScrollHeight, body->heightForWidth(kWidth) > 0 ? body->heightForWidth(kWidth)
                                                                                          : body->sizeHint().height()));
}

// Builds a heading row with an add mark at its right end and hands the mark back through `button`,
// so that the caller can connect it.
QWidget* VnCardEditDialog::section(const QString& title, const QString& addTip, QAbstractButton** button)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(plainLabel(title, 14, formText(), QFont::DemiBold));
    layout->addStretch(1);
    *button = new RoundMark(RoundMark::Kind::add, 20, addTip, [] { return accent(); });
    layout->addWidget(*button);
    return row;
}

// Rebuilds all rows from the form instead of patching them, because each row's callbacks carry its
// index and an insertion or removal shifts those after it. takeAt() hands over the layout item,
// which is deleted here, while the widget goes through deleteLater() since one of its handlers may
// still be running.
void VnCardEditDialog::refreshAttrs()
{
    while (QLayoutItem* item = _attrLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (int i = 0; i < _form.attrs.size(); ++i) {
        _attrLayout->addWidget(new AttrRow(
            _form.attrs[i], [this, i] { editAttr(i); },
            [this, i] {
                // The old rows stay until the timer below fires, so an index may by then lie past
                // the end of the list.
                if (i < _form.attrs.size())
                    _form.attrs.removeAt(i);
                // After the click that asked for it has been handled by its row.
                QTimer::singleShot(0, this, [this] { refreshAttrs(); });
            }));
    }
    _attrRows->setVisible(!_form.attrs.isEmpty());
}

// An empty chip row is hidden, not just left without height, so that the column does not add its
// 10 pixel spacing for it.
void VnCardEditDialog::refreshEntries()
{
    _aliases->setEntries(_form.aliases);
    _aliases->setVisible(!_form.aliases.isEmpty());
    _tags->setEntries(_form.tags);
    _tags->setVisible(!_form.tags.isEmpty());
}

void VnCardEditDialog::addAttr()
{
    QPointer<VnCardEditDialog> self(this);
    VnTwoEditOptions options;
    options.customWidth = kAttrDialogWidth;
    // The callback has to close a dialog whose pointer exists only once show() has returned. Both
    // share this holder, which is filled by the assignment below, and the QPointer in it turns
    // null when that dialog is destroyed.
    auto holder = std::make_shared<QPointer<VnTwoEditDialog>>();
    *holder = VnTwoEditDialog::show(
        u"名称"_s, u"内容"_s, false,
        [self, holder](const QString& name, const QString& value, int, int) {
            if (*holder)
                (*holder)->close();
            // The small dialog is closed in any case; the entry is dropped if the card form has
            // gone in the meantime.
            if (!self)
                return;
            self->_form.attrs.append({name, value});
            self->refreshAttrs();
        },
        u"新增属性"_s, options);
}

void VnCardEditDialog::editAttr(int index)
{
    if (index < 0 || index >= _form.attrs.size())
        return;
    QPointer<VnCardEditDialog> self(this);
    VnTwoEditOptions options;
    options.customWidth = kAttrDialogWidth;
    options.def1 = _form.attrs[index].name;
    options.def2 = _form.attrs[index].value;
    auto holder = std::make_shared<QPointer<VnTwoEditDialog>>();
    *holder = VnTwoEditDialog::show(
        u"名称"_s, u"内容"_s, false,
        [self, holder, index](const QString& name, const QString& value, int, int) {
            if (*holder)
                (*holder)->close();
            // The index was checked when the dialog opened, but the list may have become shorter
            // since, so it is checked again before writing.
            if (!self || index >= self->_form.attrs.size())
                return;
            self->_form.attrs[index] = {name, value};
            self->refreshAttrs();
        },
        u"编辑属性"_s, options);
}

// Serves both lists: `alias` true means aliases, false means tags, and it is captured so that the
// callback picks the same list. The prompt text doubles as placeholder and as the toast for empty
// input.
void VnCardEditDialog::addEntry(bool alias)
{
    const QString empty = alias ? u"请输入别名"_s : u"请输入标签"_s;
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [empty] { RvToast::showNormal(empty); };
    options.placeHolder = empty;
    QPointer<VnCardEditDialog> self(this);
    RvDialog::showInputDialog(
        alias ? u"新增别名"_s : u"新增标签"_s,
        [self, alias](const QString& text) {
            if (!self)
                return;
            (alias ? self->_form.aliases : self->_form.tags).append(text);
            self->refreshEntries();
        },
        options);
}

void VnCardEditDialog::editEntry(bool alias, int index)
{
    const QStringList& list = alias ? _form.aliases : _form.tags;
    if (index < 0 || index >= list.size())
        return;
    // A copy, since the callback runs later, when the list may have changed. The entry is then
    // found by this text and not by its index; if it is no longer there, replaceFirst() changes
    // nothing.
    const QString old = list[index];
    const QString empty = alias ? u"请输入别名"_s : u"请输入标签"_s;
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.onEmptyCallback = [empty] { RvToast::showNormal(empty); };
    options.defValue = old;
    QPointer<VnCardEditDialog> self(this);
    RvDialog::showInputDialog(
        alias ? u"编辑别名"_s : u"编辑标签"_s,
        [self, alias, old](const QString& text) {
            if (!self)
                return;
            CardEditForm::replaceFirst(alias ? self->_form.aliases : self->_form.tags, old, text);
            self->refreshEntries();
        },
        options);
}

void VnCardEditDialog::saveCard()
{
    // Name and remark are read from the controllers only now. On failure, such as an empty name,
    // the error is shown and the dialog stays open with all its edits.
    const platform::Status stored = _form.save(_nameController->text(), _remarkController->text());
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        return;
    }
    // Copied out before close(), which may lead to the destruction of this dialog and its _args.
    // After close() only this local and the notice singleton are used, so keep member access above
    // it. The notice goes out before the opener's callback.
    std::function<void()> saved = _args.onSaveOk;
    close();
    CardSavedNotice::instance().announce();
    if (saved)
        saved();
}

// Cancel, Escape and a successful save all end here. Nothing is stored on this path, so edits not
// yet saved are dropped with the form.
void VnCardEditDialog::close()
{
    if (_onClose)
        _onClose();
}

void VnCardEditDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here and not passed on to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    RvDialogCard::keyPressEvent(event);
}
