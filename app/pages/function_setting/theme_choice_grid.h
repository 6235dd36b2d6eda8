#pragma once
// The body of the theme picker: the twelve light themes in a grid of four columns, each a tile of
// the theme's colour with its name in white; a click (or Enter or Space on a focused tile) reports
// the theme's id. The sheet stays open, so several themes can be tried in a row.
#include <QWidget>
#include <functional>

class ThemeChoiceGrid : public QWidget {
    Q_OBJECT
public:
    explicit ThemeChoiceGrid(std::function<void(const QString& themeId)> onPick, QWidget* parent = nullptr);

    // The tiles in their order.
    QList<QWidget*> tiles() const { return _tiles; }

private:
    QList<QWidget*> _tiles;
};
