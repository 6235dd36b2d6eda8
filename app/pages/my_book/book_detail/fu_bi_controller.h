#pragma once
// The logic of the marks tab: loading a book's marks with the search text, the done toggle,
// deleting, editing and locating a mark. With a chapter editor open, editing and locating go
// through it (it owns the caret and the highlights) and every change is told to it; without one
// the tab opens the edit dialog itself and locating opens the editor page on the mark.
#include "app/pages/my_book/book_detail/fu_bi_state.h"
#include "app/pages/my_book/book_detail/planning_tab_page.h"
#include "platform/core/result.h"

#include <functional>

class PlanningEditor;

class FuBiController : public PlanningTabController {
    Q_OBJECT
public:
    // Opens the chapter editor page on the chapter, locating the mark; `returned` runs when the
    // page is left. The program's route by default; tests give their own.
    using OpenEditor = std::function<void(qint64 chapterId, qint64 markId, std::function<void()> returned)>;

    // `editor`: the open chapter editor at the moment of a call (none: the tab opens its own dialog).
    explicit FuBiController(std::function<PlanningEditor*()> editor = {}, QObject* parent = nullptr);

    FuBiState state;
    OpenEditor openEditor;

    // Loads the marks (nothing while the book id is 0), then update().
    void refreshData() override;
    void setSearchText(const QString& text) override;

    platform::Status doneFuBi(FuBiBox mark);
    platform::Status deleteFuBi(const FuBiBox& mark);
    void editBiaoJi(const FuBiBox& mark);
    // The edit dialog opened by the tab itself.
    void editBiaoJi2(const FuBiBox& mark);
    void locationFuBi(const FuBiBox& mark);

private:
    void tellEditor() const;

};
