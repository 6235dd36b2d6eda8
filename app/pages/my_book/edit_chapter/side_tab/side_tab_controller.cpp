/*
 * Passes the editor's jump requests on to the bound side bar, answering false when no bar is bound
 * or it lacks the tab.
 */
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_controller.h"

#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

void SideTabController::bind(SideTabContent* host) { _host = host; }

void SideTabController::release(SideTabContent* host)
{
    if (_host == host)
        _host = nullptr;
}

SideTabContent* SideTabController::host() const { return _host; }

bool SideTabController::jumpPreview()
{
    // Either preview id will do, and the one standing first in the strip is taken.
    return _host && _host->jumpToFirstOf({SideTabPanels::kPreviewLeft, SideTabPanels::kPreviewRight});
}

bool SideTabController::jumpToChapter() { return _host && _host->jumpToFirstOf({QStringLiteral("menu")}); }

bool SideTabController::jumpToGang() { return _host && _host->jumpToFirstOf({QStringLiteral("gang")}); }
