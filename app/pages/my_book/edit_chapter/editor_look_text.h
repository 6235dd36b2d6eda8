#pragma once
// A text shown read-only in the look of the chapter editor (PageLook): its face, size and letter
// spacing, lines forced to the editor's line height, its alignment and colour, the editor's side
// margins with 20 below, and the ruled lines behind it at every multiple of the line height from
// its top. The long picture and the outline viewer show chapter and outline text in it.
#include "app/pages/my_book/edit_chapter/editor_text_look.h"

#include <QWidget>
#include <utility>

class GridLineBox;
class QLabel;
class SelectText;

class EditorLookText : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBottomPadding = 20;
    static constexpr double kGridOpacity = 0.35;

    explicit EditorLookText(QWidget* parent = nullptr);

    // atLeastWindowHigh: the ruled lines reach down to the window's height at least.
    void setLook(const editor_text_look::PageLook& look, bool showGrid, bool atLeastWindowHigh);
    void setText(const QString& text);

    SelectText* textView() const { return _text; }
    GridLineBox* grid() const { return _grid; }
    // Every laid-out text line as [top, bottom) in the coordinates of `relativeTo`.
    QList<std::pair<int, int>> textLines(const QWidget* relativeTo) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateGrid();

    editor_text_look::PageLook _look;
    bool _showGrid = false;
    bool _atLeastWindowHigh = false;
    QString _shown;
    SelectText* _text;
    QWidget* _inner;
    GridLineBox* _grid;
};

// A chapter or outline item shown whole as the editor shows it: the name above the text in the
// look's title face and colour (centred when the look says so, padded 30 at the sides and 15
// above and below, selectable), then the text in EditorLookText, whose ruled lines reach down to
// the window's bottom at least. The viewers put `body` in their scroll area.
struct EditorLookArticle {
    QLabel* title = nullptr;
    EditorLookText* content = nullptr;
    QWidget* body = nullptr;

    static EditorLookArticle make(const editor_text_look::PageLook& look, const QColor& ink);
};
