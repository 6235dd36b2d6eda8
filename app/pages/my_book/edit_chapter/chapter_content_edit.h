#pragma once
// The main editor's content field as the page shows it: the chapter field, scrolling itself, with
// the ruled lines, the attention mask and the match boxes painted in its viewport before the text,
// the title row as a child of the viewport sitting on the first paragraph's reserved room (so it
// scrolls away with the text), room under the last line so that it can be scrolled up to where
// the caret is kept while typing, and the margins around the text column as viewport margins, which
// are dimmed with the attention mask. Only the page's look lives here; typing is the field's.
#include "app/widgets/grid_line_box.h"
#include "app/widgets/writer_text_edit.h"

#include <QPointer>

class WriterDocumentLayout;

class ChapterContentEdit : public WriterTextEdit {
    Q_OBJECT
public:
    explicit ChapterContentEdit(VnWriterFormatter& formatter, QWidget* parent = nullptr);

    WriterDocumentLayout* documentLayout() const { return _layout; }

    // What is painted behind the text; rows and boxes are in content coordinates (0 at the top of
    // the first line, below the title row).
    void setBackdrop(const GridLineOptions& options);
    const GridLineOptions& backdrop() const { return _backdrop; }
    // Distance between ruled lines when the backdrop gives none: the field's line pitch, from the
    // first line as laid out.
    double linePitch() const;

    // The widget shown on the room above the first paragraph (null: none); the field keeps
    // `height` free for it.
    void setTitleRow(QWidget* row, double height);
    QWidget* titleRow() const { return _titleRow; }
    // Room under the last line, in pixels. The last line always stays in the view: on a view too
    // low for the room, the room is cut to what leaves one line showing.
    void setBottomPadding(double height);
    double bottomPadding() const { return _bottomPadding; }
    // The text column's margins at the left and right (outside them nothing is typed).
    void setSideMargins(int left, int right);
    QMargins sideMargins() const { return viewportMargins(); }
    // The margins are drawn on the attention mask.
    void setMarginsDimmed(bool dimmed);
    bool marginsDimmed() const { return _marginsDimmed; }

    // Viewport y of the first line's top (the content origin), as painted now.
    double contentOriginY() const;

    // Run when the field takes the keyboard focus.
    std::function<void()> onFocusIn;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void placeTitleRow();
    void placeMarginMasks();
    void applyBottomPadding();

    WriterDocumentLayout* _layout;
    GridLineOptions _backdrop;
    QPointer<QWidget> _titleRow;
    double _titleHeight = 0;
    double _bottomPadding = 0;
    bool _marginsDimmed = false;
    QWidget* _leftMask;
    QWidget* _rightMask;
};
