#pragma once
// Paints the rows of the chapter tree and of the outline list in their two presentations (the book
// detail page's tab, and the editor's side tab with smaller text and highlighted rows) and
// hit-tests them: a volume header (arrow, folder, name, "N章", more button), a chapter or outline
// item row (book icon or, in batch mode, a check box; name; count; more button) and an outline
// folder row (folder, name, count, more button). Names take up to two lines and are cut with an
// ellipsis. A book may hold thousands of chapters, so nothing here is a widget and sizing a row
// seldom shapes its name: a name whose characters' own advances (read once per character) clearly
// fit the row takes one line, one that clearly does not takes two, and only the names near the
// width are shaped, once per text and font, their advances kept, so a relayout of the whole tree
// (every reload resets it, a width or count-display change re-sizes every row) shapes no name
// again. The counts' advances are kept the same way. A renamed row or a new count text is a new
// text; a font change drops them all; the width is applied at each call. The more button is
// hit-tested in editorEvent.
#include "app/utils/char_advances.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>

class BookMenuRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Sizes of the two presentations.
    struct Metrics {
        int namePixels;
        int countPixels;
        int iconSide;
        int chapterIndent; // left edge of a chapter row's icon under a volume header
        int paddingV;
        int paddingRight;
    };
    static constexpr Metrics kDetail{14, 13, 20, 45, 12, 8};
    static constexpr Metrics kSideTab{13, 11, 18, 20, 8, 10};
    // Chapter rows of a book that hides its volumes.
    static constexpr int kFlatIndent = 20;
    static constexpr int kArrowLeft = 6;
    static constexpr int kArrowSide = 16;
    static constexpr int kMoreSide = 28;
    static constexpr int kGap = 8;

    // Where the parts of one row go.
    struct Geometry {
        QRect arrow; // volume header only
        QRect icon;  // folder, book or check box
        QRect name;
        QRect count;
        QRect more;  // empty when the row has no more button
    };

    // Names and counts in the application's font at the presentation's pixel sizes.
    explicit BookMenuRowDelegate(bool sideTab, QObject* parent = nullptr);

    // The font rows are drawn in changed (the application's): names and counts are measured anew.
    void setBaseFont(const QFont& base);

    bool sideTab() const { return _sideTab; }
    // Colour of names, counts and icons.
    void setTextColor(const QColor& color) { _text = color; }
    void setBatchMode(bool on) { _batch = on; }
    // Chapters open in one of the editor's panes (side tab only).
    void setHighlighted(QSet<qint64> ids) { _highlighted = std::move(ids); }
    const QSet<qint64>& highlighted() const { return _highlighted; }
    // The width rows are laid out in (the view's viewport); heights follow it.
    void setRowWidth(int width) { _rowWidth = width; }
    // Rows carry a more button in the detail presentation outside batch mode.
    bool showsMore() const { return !_sideTab && !_batch; }

    // A left click released on a row (anywhere but its more button); a double click counts once.
    std::function<void(const QModelIndex&)> onTap;
    // A click on a row's more button, with the button's bottom-left corner in the view's viewport.
    std::function<void(const QModelIndex&, QPoint)> onMore;

    Geometry geometry(const QRect& row, const QModelIndex& index) const;
    // How many lines the name takes in `width`: one when its shaped advance fits, else two.
    int nameLineCount(const QString& name, int width) const;
    // The name's lines as painted in `width`.
    QStringList nameLines(const QString& name, int width) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    using Advances = QHash<QString, int>;
    // The text's advance in the metrics' font, measured once.
    static int advance(Advances& kept, const QFontMetrics& metrics, const QString& text);
    // Whether the name's shaped advance is at most `width`, shaping it only when its characters
    // do not tell.
    bool nameFits(const QString& name, int width) const;
    // The SVG asset tinted and rendered once per colour, side and pixel ratio.
    const QImage& icon(const QString& asset, const QColor& color, double pixelRatio) const;

    bool _sideTab;
    Metrics _m;
    QFont _nameFont;
    QFont _countFont;
    QFontMetrics _nameMetrics;
    QFontMetrics _countMetrics;
    CharAdvances _nameChars;
    // The metrics' heights, asked of every row.
    int _nameHeight;
    int _countHeight;
    mutable Advances _nameAdvances;
    mutable Advances _countAdvances;
    QColor _text;
    bool _batch = false;
    QSet<qint64> _highlighted;
    int _rowWidth = 0;
    bool _skipRelease = false;
    mutable QHash<QString, QImage> _icons;
};
