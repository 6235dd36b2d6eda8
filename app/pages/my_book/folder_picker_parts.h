#pragma once
// The body both move pages (a book to a shelf category, an outline row to an outline folder)
// are made of: a head bar with the target in its title, an optional widget above the path (the
// book drop-down), the path of folders walked, the folders of the target as rows (the empty view
// when there are none) and a floating check button that moves the record there.
#include <QList>
#include <QString>
#include <functional>

struct FolderRow;
class FolderRowList;
class QStackedWidget;
class QWidget;
class RvAppBarTitle;
class RvBreadCrumbs;
class RvEmptyView;

struct FolderPickerParts {
    QWidget* view = nullptr; // the whole page
    RvAppBarTitle* title = nullptr;
    RvBreadCrumbs* crumbs = nullptr;
    QStackedWidget* stack = nullptr;
    FolderRowList* list = nullptr;
    RvEmptyView* empty = nullptr;
    QWidget* move = nullptr;

    struct Actions {
        std::function<void(int crumbIndex)> onCrumb;
        std::function<void(int row)> onRow;
        std::function<void()> onMove;
    };
    static FolderPickerParts build(const QString& title, Actions actions, QWidget* above = nullptr);
    // Shows these folders, or the empty view without any.
    void showRows(const QList<FolderRow>& rows);
};
