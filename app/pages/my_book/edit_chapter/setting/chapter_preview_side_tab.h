#pragma once
// The pinned chapter panes as the editor's side tabs "预览" ("previewLeft" on the left bar,
// "previewRight" on the right): each is built for the registered editor controller while a
// chapter is pinned on its side, and takes the editor's new font size, theme and format whenever
// the bar's inputs change.
struct AppContext;
class SideTabPanels;

void registerChapterPreviewSideTabs(SideTabPanels& panels, AppContext& app);
