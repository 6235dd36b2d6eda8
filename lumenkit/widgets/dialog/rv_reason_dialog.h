#pragma once
// The reason dialog: a title over a grid of three columns of choices. The card is width wide and
// 48 · s · min(rows, 6) + 74 high (s = width / 320); more rows scroll. Cells are built as they come
// into view, so the label callback runs only for visible cells.
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"

class QScrollArea;

class RvReasonDialog : public RvDialogCard {
    Q_OBJECT
public:
    RvReasonDialog(const QString& title, std::function<QString(int)> label, int count,
                   std::function<void(int)> onSelect, double width);

    // The card's height for this width and number of choices.
    static double cardHeight(double width, int count);
    QScrollArea* scrollArea() const { return _scroll; }
    // The cells built so far, by index.
    QList<RvInkWell*> builtCells() const;
    QSizeF cellSize() const { return _cell; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildVisibleCells();
    QRect cellRect(int index) const;

    std::function<QString(int)> _label;
    std::function<void(int)> _onSelect;
    int _count;
    QSizeF _cell;
    QScrollArea* _scroll;
    QWidget* _grid;
    QMap<int, RvInkWell*> _cells;
};
