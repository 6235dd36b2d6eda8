#pragma once
// The paged reader: a phone (PhoneShellContainer) whose screen shows the chapter title in bold, one
// page of the text and the footer "第 i / n 页". The text is cut into pages that exactly fill the
// page area (TextPaginator) on the turn after it is asked for; until the first pages exist a
// progress ring stands in the screen. Pages turn by a tap in the left or right third of the screen
// (300 ms, ease) or by dragging; a secondary click offers "定位本页位置", which hands the page to
// the locate callback.
//
// The inputs change while the reader lives. A new content is cut again one second after the last
// change (typing re-pages once it stops) and the reader then turns to the caret's page; a new caret
// alone jumps to its page at once; a new title shows at once. A new size or style is cut again
// after the same delay, so pages never spill over the footer of a resized pane.
#include "app/pages/my_book/book_reader/page_info.h"
#include "app/pages/my_book/book_reader/page_text_style.h"
#include "app/pages/my_book/book_reader/reader_geometry.h"

#include <QWidget>
#include <functional>

class PhoneShellContainer;
class QTimer;
class QVariantAnimation;

class NovelReaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepaginateDelayMs = 1000;
    static constexpr int kTurnMs = 300;
    static constexpr int kSettleMs = 500;
    static inline const QString kLocate = QStringLiteral("定位本页位置");

    // The content is read when the pages are cut, not at each change of it.
    using ContentSource = std::function<QString()>;
    struct Inputs {
        ContentSource content;
        QString title;
        PageTextStyle style;
        ReaderGeometry geometry;
        int caretOffset = 0;
        // The page shown (counted from 1) and the page count, after every change of page.
        std::function<void(int page, int count)> onPageChanged;
        std::function<void(const PageInfo&)> onLocate;
    };

    explicit NovelReaderView(Inputs inputs, QWidget* parent = nullptr);
    ~NovelReaderView() override;

    // The content source's text changed: the pages are cut again after the delay.
    void contentChanged();
    void setTitle(const QString& title);
    // Jumps to the caret's page (the earlier page on a boundary) unless new pages are on the way.
    void setCaretOffset(int offset);
    void setLook(const PageTextStyle& style, const ReaderGeometry& geometry);

    const PageInfos& pages() const { return _pages; }
    int currentIndex() const { return _current; }
    // The page view's position in pages (fractional while it moves).
    double position() const { return _position; }
    bool isTurning() const;
    bool isRepaginationPending() const;
    QTimer* repaginateTimer() const { return _repaginate; }
    const Inputs& inputs() const { return _inputs; }

    // The screen inside the phone, which takes the taps, drags and right clicks.
    QWidget* screen() const { return _screen; }
    // The rows of the screen's column, in the screen's coordinates.
    const ReaderColumn& column() const { return _column; }

    // Cuts the pages now and turns to the caret's page (what a request does on its turn).
    void paginateNow();
    // Turns to a page: with an animation of `ms` (0: at once); the index and the callback follow.
    void turnTo(int index, int ms);
    void previousPage();
    void nextPage();
    // The menu's entry on the page shown: hands that page to the locate callback.
    void locateCurrentPage();

Q_SIGNALS:
    void paginated();

private:
    friend class NovelReaderScreen;
    void requestPagination();
    void setCurrent(int index);
    void relayoutColumn();

    Inputs _inputs;
    PhoneShellContainer* _shell;
    QWidget* _screen;
    ReaderColumn _column;
    PageInfos _pages;
    int _current = 0;
    double _position = 0;
    QTimer* _repaginate;
    QVariantAnimation* _turn;
    bool _paginationRequested = false;
    bool _caretJumpQueued = false;
};
