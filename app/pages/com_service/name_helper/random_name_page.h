#pragma once
// One tab of the name generator: the option rows and the two text rows of its kind, the names as
// a grid of tappable cells (a tap copies the name), and "重新生成" under it all. The tab reads
// the shipped name data when it is made and draws the first names at once.
#include "app/pages/com_service/name_helper/random_name_page_state.h"

#include <QAbstractButton>
#include <QWidget>
#include <memory>

// One proposed name: a rounded card with the name in the middle.
class NameCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit NameCell(const QString& name, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The names' grid: max(3, width / 120) columns, 8 apart and 8 from the edges, each cell 2.2 times
// as wide as high; as tall as its rows (it does not scroll by itself).
class NameGrid : public QWidget {
    Q_OBJECT
public:
    explicit NameGrid(QWidget* parent = nullptr);

    void setNames(const QStringList& names);
    QList<NameCell*> cells() const { return _cells; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Cell size for a width: the columns share it after the padding and spacing.
    QSizeF cellSize(int width) const;
    void place();

    QList<NameCell*> _cells;
};

class RandomNamePage : public QWidget {
    Q_OBJECT
public:
    explicit RandomNamePage(NameType type, QWidget* parent = nullptr);

    RandomNamePageState& state() { return *_state; }
    NameGrid* grid() const { return _grid; }
    // New names from the forms, shown at once.
    void regenerate();

private:
    std::unique_ptr<RandomNamePageState> _state;
    NameGrid* _grid = nullptr;
};
