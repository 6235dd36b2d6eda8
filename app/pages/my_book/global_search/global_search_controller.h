#pragma once
// The global search: searches the stored works for a word in seven categories, all books or one,
// and keeps the history of searched words. Books, volumes, timelines, relation graphs and mind
// maps are read at once; chapters and outline items (the long part: their texts) are read in
// slices of a few milliseconds, in their final order, the event loop turning between slices, so
// the first hits show while the rest is read and the window stays live. A newer search drops the
// slices of the older one. The tab rule (the first category with hits, while the selected tab is
// 0) decides once every category before the one picked is complete. The search only reads.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/global_search/global_search_state.h"
#include "lumenkit/page/rv_page_controller.h"

class GlobalSearchController : public RvPageController {
    Q_OBJECT
public:
    // The time one slice aims at; the rows a slice reads follow what the last one took.
    static constexpr int kSliceMs = 4;
    static constexpr int kFirstSliceRows = 64;

    GlobalSearchController(qint64 bookId, const QString& bookName, QObject* parent = nullptr);

    GlobalSearchState state;

    // Rows per slice fixed at `rows` (tests); 0 sizes slices by time again.
    void setSliceRows(int rows) { _fixedRows = rows; }
    bool isSearching() const { return _searching; }

    void updateSearchRecord();
    // Searches the current search text (an empty one shows the history, freshly read).
    void search();
    // The field's text after a pause, its clear button, a tapped history word.
    void searchFor(const QString& text);
    void clearHistory();
    void selectTab(int tab);

    void openBook(const WriteBookBox& book);
    void openVolume(const WriteJuanBox& volume);
    void openChapter(const WriteChapterBox& chapter);
    void goTimelineDetails(const TimeLineBox& timeline);
    void openRelation(const RelationBox& relation);
    void openMindMap(const MindMapBox& map);

    // The book tile's menu.
    void editBook(const WriteBookBox& book);
    void moveTo(const WriteBookBox& book);
    void topBook(const WriteBookBox& book);
    void deleteBook(const WriteBookBox& book);

Q_SIGNALS:
    // A search has read everything (tests wait on it).
    void searchFinished();
    void closeRequested();

protected:
    void onInit() override;

private:
    // Reads the next slice of chapters, then of outline items, of search `generation`.
    void nextSlice(quint64 generation);
    void finish();
    void applyTabRule();
    bool reportFailure(const platform::Status& status);
    std::function<void()> searchAgain();

    quint64 _generation = 0;
    bool _searching = false;
    int _fixedRows = 0;
    int _sliceRows = kFirstSliceRows;
    WriteChapterDao::SearchSlices _chapterSlices;
    WriteChapterDao::SearchSlices _outlineSlices;
};
