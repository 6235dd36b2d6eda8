#pragma once
// A selectable read-only text that marks every occurrence of a keyword regardless of case,
// underlines the current one, reports how many there are and which is current, and scrolls the
// current one into view (160 px below the top). The keyword is taken literally.
#include "platform/state/rx.h"

#include <QList>
#include <QTextEdit>

struct MatchInfo {
    int index = 0;
    int start = 0;
    int end = 0;  // exclusive
    bool operator==(const MatchInfo&) const = default;
};

class QPropertyAnimation;

class HighlightContentText : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kTopGap = 160;       // the current occurrence's distance from the top
    static constexpr int kScrollMs = 100;

    // `indexNotifier` holds the current occurrence's index; its owner moves it (the caller keeps it
    // alive while this view lives).
    HighlightContentText(const QColor& textColor, platform::state::Rx<int>* indexNotifier, const QString& keyword,
                         const QString& content, QWidget* parent = nullptr);

    // Another keyword, content or notifier, as a rebuild with new settings.
    void setKeyword(const QString& keyword);
    void setContent(const QString& content);
    void setIndexNotifier(platform::state::Rx<int>* indexNotifier);

    static QList<MatchInfo> findMatches(const QString& content, const QString& keyword);
    // Where the view scrolls so that an occurrence at `occurrenceTop` (in the view, px) comes
    // kTopGap below its top.
    static int scrollTarget(int current, int occurrenceTop, int maximum);

    const QList<MatchInfo>& matches() const { return _matches; }
    QColor markingColor() const;

Q_SIGNALS:
    void countChanged(int count);       // the number of occurrences, after each new search
    void selected(const MatchInfo& match);  // the current occurrence, after it was shown

private:
    void updateMatches();
    void notifySelectedLater();
    void notifySelected();
    void restyle();
    int currentIndex() const;

    QColor _textColor;
    platform::state::Rx<int>* _index = nullptr;
    QMetaObject::Connection _indexWatch;
    QString _keyword;
    QList<MatchInfo> _matches;
    QPropertyAnimation* _scroll = nullptr;
};
