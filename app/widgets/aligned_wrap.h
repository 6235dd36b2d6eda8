#pragma once
// Tiles of one fixed width laid out left to right in rows, every row as tall as the tallest tile
// of all rows, so the tiles line up as a grid. After a layout the owner hears the height of each
// row whose height changed since the last report, on the next turn of the event loop, and may
// then give every tile that height; the layout itself measures each tile once.
#include <QLayout>
#include <QList>
#include <QMap>
#include <functional>
#include <optional>

// Where the tiles go for one width; kept apart from the layout so that rows can be checked
// without widgets.
struct AlignedWrapGeometry {
    struct Result {
        QList<QPointF> positions; // top-left of each tile, in order
        QList<double> rowHeights;
        QSizeF size;
    };

    double itemWidth = 295;
    double spacing = 16;
    double runSpacing = 16;

    // `width` none: unbounded, all tiles in one row. A width below one tile puts each tile in a
    // row of its own, reaching past the right edge.
    Result layout(std::optional<double> width, const QList<double>& heights) const;
};

class AlignedWrap : public QLayout {
    Q_OBJECT
public:
    using RowHeightChanged = std::function<void(int row, double height)>;

    explicit AlignedWrap(AlignedWrapGeometry geometry = {}, RowHeightChanged onRowHeightChanged = {},
                         QWidget* parent = nullptr);
    ~AlignedWrap() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    QList<double> naturalHeights() const;
    void report(const QList<double>& rowHeights);

    AlignedWrapGeometry _geometry;
    RowHeightChanged _onRowHeightChanged;
    QList<QLayoutItem*> _items;
    QMap<int, double> _reported;
};
