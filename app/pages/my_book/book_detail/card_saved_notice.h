#pragma once
// Tells the open screens that show setting cards that the card form stored one, wherever the form
// was opened (the card tab, the chapter editor, a relation graph's "查看卡片"): an open card tab
// reads its list again and an open chapter editor rebuilds its card highlights. One notice serves
// the whole process, as the store is one; it knows nothing of who listens.
#include <QObject>

class CardSavedNotice : public QObject {
    Q_OBJECT
public:
    static CardSavedNotice& instance();

    // What the card form calls after a store that succeeded.
    void announce() { Q_EMIT cardSaved(); }

Q_SIGNALS:
    void cardSaved();
};
