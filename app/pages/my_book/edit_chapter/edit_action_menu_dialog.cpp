/*
 * Builds the panel body from the controller's state and opens the panel in a dialog. The callbacks
 * that build() gives its buttons and switches change the controller first and then call rebuild(),
 * which puts a newly built body in place of the old one. They hold the controller and the panel by
 * QPointer, so a callback that outlives either does nothing to it. The shown positions captured by
 * the buttons are right for one build only, which is why a change has to be followed by a rebuild.
 */
#include "app/pages/my_book/edit_chapter/edit_action_menu_dialog.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_toolbar.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_head_button.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace edit_action_menu_dialog {

constexpr int kInUseSpacing = 8;
constexpr int kUnusedSpacing = 4;
constexpr QRgb kHintColor = 0xFF999999;

// Items flowing left to right in runs, nothing more: the unused actions.
class PlainWrap : public QWidget {
public:
    // The items become children of this widget, which deletes them with itself; the list only
    // keeps their order for placing. There is no Qt layout inside, so flow() supplies both the
    // height and the positions.
    PlainWrap(const QList<QWidget*>& items, int spacing) : _items(items), _spacing(spacing)
    {
        for (QWidget* item : _items)
            item->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // Uses the same flow as resizeEvent, so the height reported for a width is the one the items
    // need when they are placed at that width.
    int heightForWidth(int width) const override { return flow(width).height; }
    QSize sizeHint() const override { return {EditActionMenuPanel::kWidth, heightForWidth(EditActionMenuPanel::kWidth)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const rv_wrap_flow::Flow placed = flow(width());
        // value(i) gives an empty rectangle rather than reading out of range if the flow holds
        // fewer rectangles than there are items.
        for (int i = 0; i < _items.size(); ++i)
            _items[i]->setGeometry(placed.rects.value(i));
    }

private:
    rv_wrap_flow::Flow flow(int width) const
    {
        QList<QSize> sizes;
        // A size hint below the item's minimum would reserve too little room and let neighbours
        // overlap, so the larger of the two counts in each direction.
        for (QWidget* item : _items)
            sizes.append(item->sizeHint().expandedTo(item->minimumSize()));
        return rv_wrap_flow::layout(sizes, width, _spacing, _spacing, RvWrapAlignment::start);
    }
    QList<QWidget*> _items;
    int _spacing;
};

QWidget* heading(const QString& title, const QString& hint)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    auto* hintLabel = new QLabel(hint);
    hintLabel->setTextFormat(Qt::PlainText);
    QFont font = hintLabel->font();
    font.setPixelSize(12);
    hintLabel->setFont(font);
    QPalette palette = hintLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kHintColor));
    hintLabel->setPalette(palette);
    layout->addWidget(titleLabel);
    layout->addWidget(hintLabel);
    // The stretch takes the spare width and so keeps both labels together at the left.
    layout->addStretch(1);
    return row;
}

QLabel* emptyText()
{
    auto* label = new QLabel(QStringLiteral("暂无数据"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(40);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kHintColor));
    label->setPalette(palette);
    return label;
}

} // namespace edit_action_menu_dialog

using namespace edit_action_menu_dialog;

EditActionMenuPanel::EditActionMenuPanel(EditChapterController& controller, QWidget* parent)
    : QWidget(parent), _controller(&controller)
{
    setObjectName(QStringLiteral("editActionMenuPanel"));
    // 550 less 20 on each side leaves 510. The width has to be fixed before rebuild(), because
    // build() reads width() to work out the height of the chosen actions.
    setFixedWidth(kWidth - 2 * 20);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void EditActionMenuPanel::rebuild()
{
    // A click that changed the choice is still being handled by a button of the old body.
    if (_body) {
        // deleteLater() leaves the old body alive until control is back in the event loop. A
        // hidden widget takes no room in the layout, so the old and new bodies are not shown one
        // under the other meanwhile.
        _body->hide();
        _body->deleteLater();
    }
    _body = build();
    layout()->addWidget(_body);
}

QWidget* EditActionMenuPanel::build()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // _inUse stays null when no action is chosen, and _unused must start empty because the loop
    // below appends to it.
    _inUse = nullptr;
    _unused.clear();
    if (!_controller)
        return body;
    const EditChapterState& s = _controller->state;
    // An unset isNightMode hook counts as day.
    const bool night = _controller->isNightMode && _controller->isNightMode();
    QPointer<EditChapterController> controller = _controller;
    QPointer<EditActionMenuPanel> self(this);
    auto afterChange = [self] {
        if (self)
            self->rebuild();
    };

    EditActionViewOptions options;
    options.color = night ? Qt::white : Qt::black;
    options.showText = s.isMenuShowText;
    options.canOpt = false;

    // The chosen actions, by shown position: a click sends one to the more menu.
    column->addWidget(heading(QStringLiteral("已选菜单："), QStringLiteral("(点击放到更多，长按拖拽排序)")));
    const QList<EditActionMenuData> shown = edit_action_menus::inUseActions(s.actionMenus, true, false);
    QList<QWidget*> inUse;
    for (int i = 0; i < shown.size(); ++i) {
        // options is reused for every button with a new callback each time, and i is captured by
        // value. With A, B, C shown, a click on B removes shown position 1; the rebuild then gives
        // C position 1.
        options.customOnTap = [controller, afterChange, i](const QString&) {
            if (!controller)
                return;
            // Works on the list the controller holds at the moment of the click, not on the one
            // read when the body was built.
            controller->setActionMenus(edit_action_menus::removeShown(controller->state.actionMenus, i));
            afterChange();
        };
        inUse.append(EditChapterToolbar::buildView(shown[i], options));
    }
    if (inUse.isEmpty()) {
        column->addWidget(emptyText());
    } else {
        _inUse = new RvReorderableWrap(
            inUse,
            [controller, afterChange](int from, int to) {
                if (!controller)
                    return;
                controller->setActionMenus(edit_action_menus::moveShown(controller->state.actionMenus, from, to));
                afterChange();
            },
            QMargins(), kInUseSpacing, kInUseSpacing, s.isMenuReverse ? RvWrapAlignment::end : RvWrapAlignment::start);
        _inUse->setFrameShape(QFrame::NoFrame);
        _inUse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _inUse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // As tall as its runs: the dialog shows every chosen action without scrolling.
        QList<QSize> sizes;
        for (QWidget* item : inUse)
            sizes.append(item->sizeHint().expandedTo(item->minimumSize()));
        // Sizes, width and spacing are those of the wrap itself: with its scroll bars off, a
        // height too small would hide the last runs. width() is already 510 here, from the
        // constructor.
        _inUse->setFixedHeight(
            rv_wrap_flow::layout(sizes, width(), kInUseSpacing, kInUseSpacing, RvWrapAlignment::start).height);
        column->addWidget(_inUse);
    }

    // The unused actions of the table: a click appends one to the choice.
    column->addWidget(heading(QStringLiteral("更多菜单："), QStringLiteral("(点击放到已选)")));
    for (const EditActionMenuData& data : edit_action_menus::notInUse(s.actionMenus)) {
        options.customOnTap = [controller, afterChange](const QString& id) {
            if (!controller)
                return;
            // The id goes to the end of the stored list, whatever place the action had among the
            // unused ones.
            controller->setActionMenus(controller->state.actionMenus + QStringList{id});
            afterChange();
        };
        _unused.append(EditChapterToolbar::buildView(data, options));
    }
    // The cast gives both branches one type: a QLabel pointer and a PlainWrap pointer do not
    // convert to each other.
    column->addWidget(_unused.isEmpty() ? static_cast<QWidget*>(emptyText()) : new PlainWrap(_unused, kUnusedSpacing));

    column->addWidget(new RvDivider);
    auto* bottom = new QWidget;
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _reset = new RvSmallButton(QStringLiteral("重置为默认"), false, [controller, afterChange](bool) {
        // The confirmation is answered later, so the controller is checked inside the inner
        // callback, just before the reset.
        RvDialog::showConfirmDialog(QStringLiteral("确定重置为默认状态吗？"), [controller, afterChange] {
            if (!controller)
                return;
            controller->resetActionMenus();
            afterChange();
        });
    });
    row->addWidget(_reset);
    row->addStretch(1);
    _showText = new VnCheckBox(s.isMenuShowText, QStringLiteral("显示菜单名"), [controller, afterChange](bool) {
        if (!controller)
            return;
        // The new value is the opposite of the controller's state, not the box's own argument; the
        // rebuilt box then takes its tick from that state. The alignment switch below works the
        // same way.
        controller->setMenuShowText(!controller->state.isMenuShowText);
        afterChange();
    });
    _reverse = new VnCheckBox(s.isMenuReverse, QStringLiteral("菜单右对齐"), [controller, afterChange](bool) {
        if (!controller)
            return;
        controller->setMenuReverse(!controller->state.isMenuReverse);
        afterChange();
    });
    row->addWidget(_showText);
    row->addWidget(_reverse);
    column->addWidget(bottom);
    return body;
}

void EditActionMenuDialog::show(EditChapterController& controller)
{
    RvCustomDialogOptions options;
    options.title = QStringLiteral("自定义菜单");
    options.width = EditActionMenuPanel::kWidth;
    options.customTopPadding = 16;
    // There is nothing to confirm or cancel here, since each change has already gone to the
    // controller.
    options.isShowLeft = false;
    options.isShowRight = false;
    options.barrierDismissible = true;
    QPointer<EditChapterController> target(&controller);
    RvDialog::showCustomDialog([target]() -> QWidget* {
        // The content is made by a callback, so a controller gone by then yields an empty widget
        // instead of a dangling reference.
        return target ? new EditActionMenuPanel(*target) : new QWidget;
    }, options);
}
