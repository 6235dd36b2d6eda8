#pragma once
// The editor page's strip of open books, bound to the editor controller: a tab switches to its
// book, its cross closes the book, and a secondary click opens the book picker, whose choice is
// opened as a book. refresh() shows the controller's tabs at every rebuild of the page.
#include "app/widgets/custom_edit_titlte_bar/browser_tab_bar.h"

class EditChapterController;

class EditChapterBookTabs : public BrowserTabBar {
    Q_OBJECT
public:
    explicit EditChapterBookTabs(EditChapterController& controller, QWidget* parent = nullptr);

    void refresh();

    // "右键点击可切换作品，当前作品《name》".
    static QString tooltipFor(const QString& bookName);

private:
    static Callbacks callbacksFor(EditChapterController& controller);

    EditChapterController& _controller;
};
