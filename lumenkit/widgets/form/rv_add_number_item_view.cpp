/*
 * Shows a count and an add button above one number view for each row of the entity. The rows live
 * in the entity, and this view holds no copy of their number. A tap on the button or a row's
 * callback leads to refresh(), which reads the rows and builds the whole list of views again.
 */
#include "lumenkit/widgets/form/rv_add_number_item_view.h"

#include "lumenkit/resources/l10n/rv_intl.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/form/rv_form_icon.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/form/rv_number_item_view.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

RvAddNumberItemView::RvAddNumberItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity), RvFormRowKind{.fixedTitleRightMargin = 8, .dividerAlways = true}, parent)
{
    _entity->ensureRows();
    _count = new RvFormLabel(RvFormLabel::oneLine);
    _count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    contentLayout()->addWidget(_count, 1);
    auto* icon = new RvFormIcon(QStringLiteral("assets/images/common/ic_xinzeng_16_blue.png"), QSize(16, 16));
    icon->setTint(RvFormLook::accentColor());
    _add = new RvInkWell(icon);
    _add->setFixedHeight(44);
    // The row is added to the entity first, because refresh() takes both the count and the views
    // from there.
    _add->setOnTap([this] {
        _entity->addRow();
        refresh();
    });
    contentLayout()->addWidget(_add, 0, Qt::AlignVCenter | Qt::AlignRight);
    refresh();
}

// Searches the current container, so views in a replaced one that still waits for deletion are not
// returned. Pointers from an earlier call do not survive a refresh().
QList<RvNumberItemView*> RvAddNumberItemView::rowViews() const
{
    return _rows ? _rows->findChildren<RvNumberItemView*>(Qt::FindDirectChildrenOnly) : QList<RvNumberItemView*>{};
}

void RvAddNumberItemView::refresh()
{
    refreshRow();
    const RvFormQtyRows& rows = _entity->ensureRows();
    const auto& strings = RvIntl::currentResource();
    _count->setFullText(strings.total() + QString::number(rows.size()) + strings.rows());
    _count->setPixelSize(14);
    _count->setColor(_entity->contentColor.value_or(QColor(0xFF8C8C8C)));

    // The rows are shown anew; a row being deleted goes once its own tap has returned.
    if (_rows) {
        columnLayout()->removeWidget(_rows);
        // The old container stays alive until the event loop deletes it; hidden, it does not show
        // beside the new one.
        _rows->hide();
        _rows->deleteLater();
    }
    _rows = new QWidget;
    auto* list = new QVBoxLayout(_rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const auto& row : rows) {
        // The guard turns the callback into a no-op if it is called after this view is gone.
        auto* view = new RvNumberItemView(row, [guard = QPointer<RvAddNumberItemView>(this)] {
            if (guard)
                guard->refresh();
        });
        view->setParent(_rows);
        list->addWidget(view);
    }
    columnLayout()->addWidget(_rows);
}
