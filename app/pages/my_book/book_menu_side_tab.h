#pragma once
// The chapter tree as the editor's side tab "目录": a tree page in its side-tab presentation, on
// the side bar's book, highlighting the chapters open in the editor's panes and handing a tapped
// or pinned chapter to the editor.
struct AppContext;
class SideTabPanels;

void registerBookMenuSideTab(SideTabPanels& panels, AppContext& app);
