#pragma once
// The outline move page ("/MoveGangToPage"): head bar naming the target ("移动到《书》的“文件夹”"),
// the book drop-down, the folder path, the folders of the target as rows (or the empty view) and
// a check button that moves the row there. The page closes itself when the controller is done.
#include "app/pages/my_book/folder_picker_parts.h"

#include <QVariantMap>
#include <QWidget>

class ChooseBookDropView;
class MoveGangToController;
class RvPageBuilderBase;

class MoveGangToPage : public QWidget {
    Q_OBJECT
public:
    explicit MoveGangToPage(const QVariantMap& routeArgs, QWidget* parent = nullptr);

    MoveGangToController* controller() const;
    RvAppBarTitle* title() const { return _parts.title; }
    ChooseBookDropView* books() const { return _books; }
    RvBreadCrumbs* crumbs() const { return _parts.crumbs; }
    FolderRowList* list() const { return _parts.list; }
    RvEmptyView* emptyView() const { return _parts.empty; }
    QWidget* moveButton() const { return _parts.move; }

private:
    QWidget* buildView(MoveGangToController& controller);
    void refresh(MoveGangToController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    ChooseBookDropView* _books = nullptr;
    FolderPickerParts _parts;
};
