#pragma once
// Registers the planning tabs as the editor's side tabs: "gang" (大纲), and, as their parts add
// them, "card" (卡片), "timeline" (时间轴), "mark" (标记) and the mind-map list
// "mindmap" (导图), with the notes "notes" (灵感).
struct AppContext;
class SideTabPanels;

void registerPlanningSideTabs(SideTabPanels& panels, AppContext& app);
