#pragma once
// The outline viewer, read-only. SeeGangPage ("/SeeGangPage"): "《book》的大纲" with a search
// button, the folder path from "大纲分类", then the folders and items of the level (or, while a
// search word is set, the matching items of every folder). SeeGangDetailPage
// ("/SeeGangDetailPage"): one item's title and text, selectable, in the look of the chapter editor.
#include <QWidget>

class EditorLookText;
class FolderRowList;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class RvBreadCrumbs;
class RvEmptyView;
class RvHeadBar;
class RvPageBuilderBase;
class SeeGangController;
class SeeGangDetailController;

class SeeGangPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes one from its route's arguments.
    explicit SeeGangPage(SeeGangController* controller = nullptr, QWidget* parent = nullptr);

    SeeGangController* controller() const;
    RvHeadBar* headBar() const { return _head; }
    QWidget* searchButton() const { return _searchButton; }
    RvBreadCrumbs* crumbs() const { return _crumbs; }
    FolderRowList* list() const { return _list; }
    RvEmptyView* emptyView() const { return _empty; }

private:
    QWidget* buildView(SeeGangController& controller);
    void refresh(SeeGangController& controller);
    void buildHead(SeeGangController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QVBoxLayout* _headSlot = nullptr;
    RvHeadBar* _head = nullptr;
    int _headMode = -1;
    QWidget* _searchButton = nullptr;
    RvBreadCrumbs* _crumbs = nullptr;
    QStackedWidget* _stack = nullptr;
    FolderRowList* _list = nullptr;
    RvEmptyView* _empty = nullptr;
};

class SeeGangDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit SeeGangDetailPage(SeeGangDetailController* controller = nullptr, QWidget* parent = nullptr);

    SeeGangDetailController* controller() const;
    QLabel* countLabel() const { return _count; }
    QLabel* title() const { return _title; }
    EditorLookText* content() const { return _content; }
    QWidget* body() const { return _body; }

private:
    QWidget* buildView(SeeGangDetailController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QLabel* _count = nullptr;
    QLabel* _title = nullptr;
    EditorLookText* _content = nullptr;
    QWidget* _body = nullptr;
};
