#pragma once
// The list dialog: a plain column of rows, 50 high each with a divider between two rows; the card is
// 450 wide and as tall as its rows up to 300, beyond which the rows scroll.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

#include <QStringList>

class QScrollArea;

class RvListDialog : public RvDialogCard {
    Q_OBJECT
public:
    RvListDialog(const QStringList& labels, std::function<void(int)> onSelect);

    QList<RvInkWell*> rows() const { return _rows; }
    QScrollArea* scrollArea() const { return _scroll; }

private:
    QList<RvInkWell*> _rows;
    QScrollArea* _scroll;
};
