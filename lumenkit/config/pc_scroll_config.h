#pragma once
// The desktop scroll configuration of the home page: every scroll view inside it can be dragged
// with the mouse as with a finger, and shows no scroll bars of its own. Text editors (whose
// mouse drag selects text), item views that drag their items, and scroll areas with the
// property "rvKeepScrollBehavior" set are left as they are. Scroll areas shown later (pages
// pushed on a nested navigator) are configured when they first appear.
#include <QWidget>

class QAbstractScrollArea;

class PcScrollConfig : public QWidget {
    Q_OBJECT
public:
    explicit PcScrollConfig(QWidget* child, QWidget* parent = nullptr);
    ~PcScrollConfig() override;

    QWidget* child() const { return _child; }
    // Whether the behaviour applies to this scroll area (see the header comment).
    static bool appliesTo(QAbstractScrollArea* area);
    // Applies it; true when it was applied now.
    static bool configure(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureAll();
    QWidget* _child;
};
