#pragma once
// What a host gives a side list of a book that lives both in the book detail page and in the
// chapter editor's side bars (the chapter tree and the planning tabs: outline, setting cards,
// marks, timelines). The book detail page gives the book id only; the editor's side tab gives
// every field it has. A tab takes its side-panel form from what it is given: the chapter tree and
// the outline when onChapterTap is given, the other tabs when textColor is given; in that form it
// draws in textColor on a transparent background and adds the side-panel menu items.
//
// A tab is a widget made with a host (`Tab(PlanningTabHost)`) that takes a new one with
// `setHost(PlanningTabHost)`: another book id reloads it after the next frame, other fields only
// redraw it. The tab loads after its first frame.
#include <QColor>
#include <functional>
#include <optional>

struct AppContext;
class AppSettings;
class PlanningEditor;
struct SideTabInputs;

struct PlanningTabHost {
    qint64 bookId = 0;
    // The records open in the editor's main area, right and left pinned panes and floating window;
    // rows showing one of them are highlighted.
    std::optional<qint64> editChapterId;
    std::optional<qint64> fixRightChapterId;
    std::optional<qint64> fixLeftChapterId;
    std::optional<qint64> floatingChapterId;
    // Opens a record in the editor's main area; needSave: store the open one first.
    std::function<void(qint64 chapterId, bool needSave)> onChapterTap;
    std::function<void(qint64 chapterId)> onOpenFloating;
    std::function<void(qint64 chapterId)> onOpenRight;
    std::function<void(qint64 chapterId)> onOpenLeft;
    // The record in the editor's main area went away: the editor shows no chapter.
    std::function<void()> onNoChapter;
    // The editor's text colour; the theme's when absent.
    std::optional<QColor> textColor;
    // The open chapter editor, looked up at each call (none while no editor runs); both hosts give
    // it, since the book detail page stays alive below the editor.
    std::function<PlanningEditor*()> planningEditor;
    // The application's held settings, which a tab reads once and follows through their signals
    // (the chapter tree: the count display). Both hosts give them; none: the stored preference is
    // read once, when the tab is made.
    const AppSettings* settings = nullptr;
};

// The host of a side tab of the editor: its inputs, and the open editor's "no chapter" through
// the application's planning editor while one is installed.
PlanningTabHost planningTabHostOf(const SideTabInputs& inputs);
PlanningTabHost planningTabHostOf(const SideTabInputs& inputs, AppContext& app);
// The book detail page's host of a tab: the book id, and the open editor while one runs.
PlanningTabHost planningDetailHostOf(qint64 bookId, AppContext& app);
