#pragma once
// A path of named entries in one horizontally scrolling line, each name but the last followed by
// ">", the last in its own colour. Clicking an earlier entry cuts the path after it; every click
// reports the entry's index and the entry, and the owner reads the path from the control. The end
// of the path is kept in view. Names are plain text.
#include <QColor>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QScrollArea;
class QTimer;
class QVariantAnimation;

// One entry of the path: its name and whatever the owner keeps with it (a folder's id).
struct RvCrumb {
    QString name;
    QVariant data;
};

class RvBreadCrumbs : public QWidget {
    Q_OBJECT
public:
    RvBreadCrumbs(const QList<RvCrumb>& items, const QColor& color, const QColor& lastColor,
                  std::function<void(int, const RvCrumb&)> onTap, QWidget* parent = nullptr);

    const QList<RvCrumb>& items() const { return _items; }
    // The owner's new path; the end comes into view 50 ms later.
    void setItems(const QList<RvCrumb>& items);
    // The shown text of each entry ("名称>" for all but the last).
    QStringList shownTexts() const;
    QWidget* entryAt(int index) const;
    QScrollArea* scrollArea() const { return _scroll; }
    void tap(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void scrollToEnd();

    QList<RvCrumb> _items;
    QColor _color;
    QColor _lastColor;
    std::function<void(int, const RvCrumb&)> _onTap;
    QScrollArea* _scroll;
    QList<QWidget*> _entries;
    QTimer* _later;
    QVariantAnimation* _scrolling;
    bool _shownOnce = false;
};
