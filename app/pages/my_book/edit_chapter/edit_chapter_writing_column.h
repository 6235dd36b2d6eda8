#pragma once
// The writing column, the middle pane of the editor page: the strip of open chapter tags, the
// phrase bar, the search bar, the chapter's content field with the title row at its top, and the
// status bar; with no chapter open, only the empty view. The phrase and search actions are
// reported as signals for the editor's phrase and search operations. The page keeps one column
// for its whole life and refresh() brings it to the state at every rebuild, so the content field
// (its scroll, undo and input method) is never made again. The column writes the measurements the
// controller scrolls by into the state.
#include <QPointer>
#include <QWidget>

class ChapterContentEdit;
class EditChapterController;
class EditChapterPhraseBar;
class EditChapterSearchBar;
class EditChapterStatusBar;
class MaskBox;
class QLineEdit;
class QStackedLayout;
class RvEmptyView;
class TagSelector;
class WriterTextEditField;
struct WriterTypingState;

class EditChapterWritingColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitlePadding = 30;

    // Makes the content field and hands it to the controller (before the controller starts).
    EditChapterWritingColumn(EditChapterController& controller, WriterTypingState& typing, QWidget* parent = nullptr);
    // Gives the content field back to the controller before it goes.
    ~EditChapterWritingColumn() override;

    void refresh();

    ChapterContentEdit* contentEdit() const { return _content; }
    QLineEdit* titleField() const { return _title; }
    QWidget* titleRow() const { return _titleRow; }
    TagSelector* tagStrip() const { return _tags; }
    MaskBox* tagStripBox() const { return _tagBox; }
    EditChapterPhraseBar* phraseBar() const { return _phrases; }
    EditChapterSearchBar* searchBar() const { return _search; }
    // The phrases the bar shows now: the book's own while its switch is on, else the global ones.
    QStringList phraseTitles() const;
    EditChapterStatusBar* statusBar() const { return _statusBar; }
    RvEmptyView* emptyView() const { return _empty; }
    bool showsChapter() const;
    // The attention dimming of the column is on.
    bool isDimmed() const;

Q_SIGNALS:
    // Index into the phrases the bar shows (phraseTitles()).
    void phraseTapped(int index);
    void phraseEditRequested(int index);
    void phraseDeleteRequested(int index);
    void addPhraseRequested();
    void searchRequested(const QString& text);
    void previousMatchRequested();
    void nextMatchRequested();
    void searchCloseRequested();
    void replaceCurrentRequested(const QString& replacement);
    void replaceAllRequested(const QString& replacement);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFormat();
    // The measured match boxes, attention lines and match count, alone (after a key).
    void applyMatchBoxes();
    void applyMeasurements();
    void applyBottomRoom();
    void showTitle();
    void applySearchFocus();

    EditChapterController& _controller;
    // The controller is deleted after the page that made this column; checked when giving the field back.
    QPointer<EditChapterController> _guard;
    QStackedLayout* _stack;
    RvEmptyView* _empty;
    QWidget* _editing;
    MaskBox* _tagBox;
    TagSelector* _tags;
    MaskBox* _phraseBox;
    EditChapterPhraseBar* _phrases;
    EditChapterSearchBar* _search;
    // Which search field takes the focus once the bar is shown (set by the controller's request).
    enum class SearchFocus { none, search, replace };
    SearchFocus _searchFocus = SearchFocus::none;
    ChapterContentEdit* _content;
    WriterTextEditField* _field;
    QWidget* _titleRow;
    QLineEdit* _title;
    EditChapterStatusBar* _statusBar;
};
