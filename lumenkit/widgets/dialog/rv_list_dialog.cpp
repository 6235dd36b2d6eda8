/*
 * Builds one tappable row per label in the constructor and wraps them in a scroll area; a tap
 * hands the row's index to the callback, and nothing here closes the card.
 */
#include "lumenkit/widgets/dialog/rv_list_dialog.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

RvListDialog::RvListDialog(const QStringList& labels, std::function<void(int)> onSelect)
    : RvDialogCard(450, RvDialogParts::colorOr(RvThemeManager::getDialogConfig().backgroundColor, Qt::white), 8)
{
    const QColor itemColor = RvDialogParts::colorOr(RvThemeManager::getDialogConfig().itemColor, QColor(0xFF262626));
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0)
            column->addWidget(new RvDivider);
        // Created empty so that the text can be cut with the label's own font; 450 - 32 leaves 418
        // pixels between the margins.
        auto* label = RvDialogParts::label(QString(), 16, itemColor);
        label->setContentsMargins(16, 0, 16, 0);
        // One line, cut with an ellipsis.
        label->setText(label->fontMetrics().elidedText(labels[i], Qt::ElideRight, 450 - 32));
        label->setToolTip(labels[i]);
        auto* row = new RvInkWell(label);
        row->setFixedHeight(50);
        row->setOnTap([onSelect, i] { onSelect(i); });
        column->addWidget(row);
        _rows.append(row);
    }
    _scroll = RvDialogParts::scrollArea(list);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
    // Five rows ask for 250 plus four dividers; from six on, the rows alone fill the 300.
    setFixedHeight(std::min(list->sizeHint().height(), 300));
}
