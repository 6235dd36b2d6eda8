#pragma once
// The editor's side tab "阅读": the open chapter as a phone would show it, following the editor
// live. The phone is as wide as the pane allows (at most 300, 20 narrower than the pane) and
// scrolls both ways when the pane is smaller. It reads the editor through the ReadPreviewEditor
// the AppContext holds while an editor runs; with none it shows an empty chapter. "定位本页位置"
// selects the page's range in the editor on the next turn.
#include "app/pages/my_book/book_reader/novel_reader_view.h"

#include <QWidget>

struct AppContext;
class QScrollArea;

class ReadPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLineHeight = 2.0;
    static constexpr QRgb kTextDay = 0xFF131002;
    static constexpr QRgb kTextNight = 0xFFC9C9C9;

    explicit ReadPreview(AppContext& app, QWidget* parent = nullptr);

    // The page text style for a phone of this geometry in the current theme.
    static PageTextStyle pageStyle(const ReaderGeometry& geometry);
    // The debug line of a page change.
    static QString pageChangeLine(int page, int count);
    // Page turns are a diagnostic trace, off by default.
    static void tracePageChange(int page, int count);

    NovelReaderView* reader() const { return _reader; }
    QScrollArea* scrollArea() const { return _scroll; }
    // The theme or the custom font changed: the reader takes the new look.
    void refreshLook();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppContext& _app;
    QScrollArea* _scroll;
    NovelReaderView* _reader;
};

class SideTabPanels;
// Registers the side tab "read" (阅读).
void registerReadSideTab(SideTabPanels& panels, AppContext& app);
