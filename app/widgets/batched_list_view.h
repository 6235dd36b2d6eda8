#pragma once
// A list view that may lay its rows out in batches (QListView::Batched) and still shows and hits
// the rows laid out so far while later batches are to come. The stock view, in a list of one
// column, finds no row in an area until its last batch is laid out: it paints an empty list and
// answers no click for as many turns of the event loop as there are batches.
#include <QListView>

class BatchedListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

    QModelIndex indexAt(const QPoint& point) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Whether later batches are still to lay rows out (the last row has no place yet).
    bool batchesRemain() const;

private:
    // The rows laid out so far (the first ones) while batches remain; 0 once the layout is done,
    // or when the stock view finds its rows itself (a grid, a wrapping list).
    int rowsPlacedSoFar() const;
    // The first of the `placed` rows whose bottom is at or below `y` (viewport coordinates).
    int firstRowReaching(int y, int placed) const;
};
