#pragma once
// The writing rooms as the chapter editor's side tab "pinzi" (拼字): the room page in its narrow
// form, in the panel's text colour.
struct AppContext;
class SideTabPanels;

void registerPinZiSideTab(SideTabPanels& panels, AppContext& app);
