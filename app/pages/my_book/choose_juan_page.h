#pragma once
// The volume picker ("/ChooseJuanPage"): head bar "选择分卷" and one row per volume of the book
// (folder picture, name, count at the right), or the empty view. A row closes the page with its
// volume.
#include <QWidget>

class ChooseJuanController;
class FolderRowList;
class QStackedWidget;
class RvEmptyView;
class RvPageBuilderBase;

class ChooseJuanPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes one (for no book).
    explicit ChooseJuanPage(ChooseJuanController* controller = nullptr, QWidget* parent = nullptr);

    ChooseJuanController* controller() const;
    FolderRowList* list() const { return _list; }
    RvEmptyView* emptyView() const { return _empty; }

private:
    QWidget* buildView(ChooseJuanController& controller);
    void refresh(ChooseJuanController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QStackedWidget* _stack = nullptr;
    FolderRowList* _list = nullptr;
    RvEmptyView* _empty = nullptr;
};
