#pragma once
// A layer over its whole parent that follows the parent's size: the base of the editor's particle
// burst and privacy cover. It starts hidden; the layer shows itself when it has something to show.
#include <QWidget>

class ParentCover : public QWidget {
    Q_OBJECT
public:
    explicit ParentCover(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
