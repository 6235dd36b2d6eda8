#pragma once
// Registers the editor's settings panels as side tabs: "theme" (主题), "format" (排版) and "other" (其他).
struct AppContext;
class SideTabPanels;

void registerSettingsSideTabs(SideTabPanels& panels, AppContext& app);
