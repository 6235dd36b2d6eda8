#pragma once
// The shelf's and recent edits' menus: titled actions opened at a point of a widget (a right
// click) through the library's pop-up menu. Choosing an entry runs its action.
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

class QWidget;

struct MenuAction {
    QString title;
    std::function<void()> run;
};

void showMenuActions(QWidget* context, QPointF localPosition, const QList<MenuAction>& actions);
