#pragma once
// The move page ("/MoveBookToPage"): head bar "移动到“…”" naming the target, the category path,
// the categories of the target level as rows (or the empty view) and a check button that moves
// the record there. The page closes itself when the controller is done.
#include "app/pages/my_book/folder_picker_parts.h"

#include <QWidget>

class MoveBookToController;
class RvPageBuilderBase;

class MoveBookToPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes one (for no record).
    explicit MoveBookToPage(MoveBookToController* controller = nullptr, QWidget* parent = nullptr);

    MoveBookToController* controller() const;
    RvAppBarTitle* title() const { return _parts.title; }
    RvBreadCrumbs* crumbs() const { return _parts.crumbs; }
    FolderRowList* list() const { return _parts.list; }
    RvEmptyView* emptyView() const { return _parts.empty; }
    QWidget* moveButton() const { return _parts.move; }

    static QString titleFor(const QString& toName);

private:
    QWidget* buildView(MoveBookToController& controller);
    void refresh(MoveBookToController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    FolderPickerParts _parts;
};
