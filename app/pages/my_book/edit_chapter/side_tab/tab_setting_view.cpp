/*
 * Shows the tabs of both side bars in two columns and lets the user add, remove, drag and reset
 * them. Each action ends in a call on _state, whose optional message goes to after, which shows it
 * and builds the body anew from the state. The handlers hold a guarded pointer to the view and do
 * nothing once it is gone.
 */
#include "app/pages/my_book/edit_chapter/side_tab/tab_setting_view.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace tab_setting_view {

constexpr QRgb kDefaultText = 0xFF262626;
constexpr QRgb kBorderGrey = 0xFF9E9E9E;
constexpr int kColumnRadius = 12;
constexpr int kColumnSpacing = 16;
constexpr int kBodyMargin = 20;
constexpr int kRowHeight = 40;
constexpr int kRowsBottomRoom = 80;
constexpr int kHandleOffset = 12;
constexpr int kAddDialogWidth = 500;
constexpr double kTitleSize = 16;
constexpr double kRowTitleSize = 15;
constexpr double kResetSize = 13.5;

// The colour is read at each call, so every rebuild takes up the theme's present one.
QColor accent() { return QColor::fromRgba(ThemeUtils::getLightColor()); }

QLabel* textLabel(const QString& text, double pixels, const QColor& color)
{
    auto* label = new QLabel(text);
    // Plain text keeps characters that look like markup from being interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Pixel sizes are whole numbers, so the reset label's 13.5 becomes 14.
    font.setPixelSize(int(std::lround(pixels)));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A column's frame: a grey border at half opacity with round corners.
class ColumnBox : public QWidget {
public:
    ColumnBox() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeUtils::withOpacity(QColor::fromRgba(kBorderGrey), 0.5), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the border
        // inside the widget. In a box 200 wide the path runs from 0.5 to 199.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kColumnRadius, kColumnRadius);
    }
};

// A plus in a circle, in one colour: the add button's icon.
class CircledPlus : public QWidget {
public:
    CircledPlus(int size, const QColor& color) : _color(color) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        // At size 20 the stroke unit is about 1.67: the pen is 2 wide, the circle about 16.67
        // across and each arm of the plus 4.4 long. The inset exceeds half the pen's width, so the
        // ring is not clipped.
        const double stroke = side / 12.0;
        const QRectF circle = QRectF(0, 0, side, side).adjusted(stroke, stroke, -stroke, -stroke);
        painter.setPen(QPen(_color, stroke * 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(circle);
        const QPointF c = circle.center();
        const double arm = side * 0.22;
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

private:
    QColor _color;
};

} // namespace tab_setting_view

using namespace tab_setting_view;

TabSettingView::TabSettingView(TabConfigStore& store, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), _state(store, std::move(onChanged))
{
    setObjectName(QStringLiteral("tabSettingView"));
    // The width leaves a margin of 20 on each side within the dialog.
    setFixedWidth(kDialogWidth - 2 * kBodyMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Finds the button by the object name buildSide gives it, and answers null for an index outside
// the list. The button belongs to the present body, so the pointer must not be kept across a
// rebuild.
RvInkWell* TabSettingView::removeButton(bool isLeft, int index) const
{
    RvDragListView* view = list(isLeft);
    QWidget* row = view && index >= 0 && index < view->count() ? view->childAt(index) : nullptr;
    return row ? row->findChild<RvInkWell*>(QStringLiteral("remove")) : nullptr;
}

// Replaces the whole body instead of patching rows, which also renews _reset, the add buttons and
// both lists. Pointers to those from before the call refer to widgets about to be deleted.
void TabSettingView::rebuild()
{
    // The click or drop that changed the lists is still being handled by a widget of the old body.
    if (_body) {
        // A hidden widget takes no room in the layout, so the old body does not share the space
        // with the new one until it is deleted.
        _body->hide();
        _body->deleteLater();
    }
    _body = new QWidget;
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(kColumnSpacing);
    // Equal stretch factors keep the two columns the same width whatever their titles need.
    columns->addWidget(buildSide(true), 1);
    columns->addWidget(buildSide(false), 1);
    column->addLayout(columns, 1);

    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    _reset = new RvInkWell(textLabel(QStringLiteral("重置为默认"), kResetSize, accent()));
    _reset->setObjectName(QStringLiteral("reset"));
    _reset->setBorderColor(accent());
    _reset->setBorderWidth(1);
    _reset->setRadius(4);
    _reset->setPadding(12, 6);
    QPointer<TabSettingView> self(this);
    _reset->setOnTap([self] {
        if (self)
            self->confirmReset();
    });
    resetRow->addWidget(_reset);
    column->addLayout(resetRow);
    layout()->addWidget(_body);
}

QWidget* TabSettingView::buildSide(bool isLeft)
{
    const QColor titleColor = QColor::fromRgba(RvThemeManager::getDialogConfig().titleColor.value_or(kDefaultText));
    const auto form = RvThemeManager::getFormConfig();
    // The default colour serves both when there is no form configuration and when it names no
    // title colour.
    const QColor rowColor = QColor::fromRgba(form && form->titleColor ? *form->titleColor : kDefaultText);
    QPointer<TabSettingView> self(this);

    auto* box = new ColumnBox;
    box->setObjectName(isLeft ? QStringLiteral("leftSide") : QStringLiteral("rightSide"));
    auto* layout = new QVBoxLayout(box);
    // The list's scroll bar stays clear of the border and the round lower corners.
    layout->setContentsMargins(1, 1, 3, kColumnRadius / 2 + 2);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 6, 8, 6);
    headerRow->addWidget(textLabel(isLeft ? QStringLiteral("左侧边栏") : QStringLiteral("右侧边栏"), kTitleSize, titleColor));
    headerRow->addStretch(1);
    auto* add = new RvIconButton(new CircledPlus(20, accent()), 32, [self, isLeft] {
        if (self)
            self->showAddDialog(isLeft);
    }, false, QStringLiteral("添加标签页"));
    (isLeft ? _leftAdd : _rightAdd) = add->inkWell();
    headerRow->addWidget(add);
    layout->addWidget(header);
    layout->addWidget(new RvDivider);

    QList<QWidget*> rows;
    for (int i = 0; i < _state.side(isLeft).size(); ++i) {
        const UserTabConfig& config = _state.side(isLeft).at(i);
        auto* row = new QWidget;
        // The row carries its tab's id as object name, so it can be found by tab as well as by
        // position.
        row->setObjectName(config.id);
        row->setFixedHeight(kRowHeight);
        auto* line = new QHBoxLayout(row);
        // Room at the end for the list's drag handle.
        line->setContentsMargins(16, 0, kHandleOffset + RvDragListView::kHandleSize + 8, 0);
        line->addWidget(textLabel(TabSettingViewState::titleOf(config.id), kRowTitleSize, rowColor));
        line->addStretch(1);
        // The index is captured as it stands now and fits only the present order. Removing row 0
        // turns the old row 1 into row 0, so the rows must be made again after every change.
        auto* remove = new RvIconButton(new RvGlyphIcon(RvGlyphIcon::Glyph::close, 14, accent()), 28, [self, isLeft, i] {
            if (self)
                self->removeTab(isLeft, i);
        }, false, QStringLiteral("移除"));
        remove->inkWell()->setObjectName(QStringLiteral("remove"));
        line->addWidget(remove);
        rows.append(row);
    }
    RvDragListOptions options;
    options.bottomRoom = kRowsBottomRoom;
    auto* list = new RvDragListView(
        rows, accent(), [](int) { return std::optional<double>(kHandleOffset); },
        [self, isLeft](int from, int to) {
            if (self)
                self->moveTab(isLeft, from, to);
        },
        options);
    list->setFrameShape(QFrame::NoFrame);
    // An unfilled viewport lets the dialog's background show through behind the rows.
    list->viewport()->setAutoFillBackground(false);
    (isLeft ? _leftList : _rightList) = list;
    layout->addWidget(list, 1);
    return box;
}

// Rebuilds whether or not there is a message, so the rows match _state again even when a drop was
// turned down.
void TabSettingView::after(const std::optional<QString>& toast)
{
    if (toast)
        RvToast::showNormal(*toast);
    rebuild();
}

void TabSettingView::showAddDialog(bool isLeft)
{
    // The dialog works on this copy of the list, so the index it reports still names the title the
    // user saw, even if the state changes while it is open.
    const QList<TabSettingViewState::Tab> unused = _state.getUnusedTabs();
    if (unused.isEmpty()) {
        RvToast::showNormal(TabSettingViewState::kNothingToAdd);
        return;
    }
    QPointer<TabSettingView> self(this);
    RvDialog::showReasonDialog(
        [self, isLeft, unused](int index) {
            // An index outside the list adds nothing, and the title lookup below gives an empty
            // text for one.
            if (self && index >= 0 && index < unused.size())
                self->after(self->_state.add(isLeft, unused.at(index).id));
        },
        kAddDialogWidth, [unused](int index) { return unused.value(index).title; }, QStringLiteral("添加标签页"),
        int(unused.size()));
}

void TabSettingView::removeTab(bool isLeft, int index)
{
    const std::optional<QString> toast = _state.remove(isLeft, index);
    // This message is treated as a refusal: the toast is shown and the rows on screen stay as they
    // are, without a rebuild. An empty result compares unequal and goes on to after.
    if (toast == TabSettingViewState::kKeepOne) {
        RvToast::showNormal(*toast);
        return;
    }
    after(toast);
}

void TabSettingView::moveTab(bool isLeft, int from, int to)
{
    // This runs inside the list's own drop callback, which is why rebuild defers deleting the old
    // body.
    after(_state.move(isLeft, from, to));
}

// The state is touched only in the confirm callback, which may come after the view has closed and
// then does nothing.
void TabSettingView::confirmReset()
{
    QPointer<TabSettingView> self(this);
    RvDialog::showConfirmDialog(QStringLiteral("确定重置为默认状态吗？"), [self] {
        if (self)
            self->after(self->_state.reset());
    });
}
