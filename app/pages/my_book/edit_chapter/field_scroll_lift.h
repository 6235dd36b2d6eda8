#pragma once
// The short downward scroll that keeps the caret clear of a text field's lower edge while the
// author types, shared by the main editor and the pinned panes: a linear animation of the field's
// scroll position that a scroll by anyone else (the author's wheel, a jump to a match or to the
// saved position) ends where it stands.
#include <QObject>

class EditChapterField;
class QVariantAnimation;

class FieldScrollLift : public QObject {
    Q_OBJECT
public:
    FieldScrollLift(int durationMs, QObject* parent);

    // Scrolls `field` down to `target` (never up). The view scrolls by whole lines: the target is
    // rounded up to the next line, so that the caret ends at or above the margin rather than a
    // part of a line below it. `field` must outlive the lift or be passed to stop() first.
    void liftTo(EditChapterField* field, double target);
    void stop();
    bool isRunning() const;

private:
    QVariantAnimation* _animation;
    EditChapterField* _field = nullptr;
    // Where the running lift put the view last.
    int _liftedTo = 0;
};
