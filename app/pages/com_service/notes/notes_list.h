#pragma once
// The notes as the page shows them: a list model over the loaded notes, a delegate that paints a
// note's cell (its colour at 45 %, a thin border, the content with the search text marked, the pin
// and, while searching, the book's name) and the view, a grid of cells at most 400 wide and 150
// high on the full page or a list of cells as high as their text in a side panel. A click opens
// the note, a press held for half a second asks for its list of actions, a right click for its
// menu.
//
// Notes may be many, so cells are painted, not made as widgets, and each note's laid-out text is
// kept until the note, the search text, the width or the look changes.
#include "app/database/tables/note_box.h"
#include "app/widgets/batched_list_view.h"

#include <QAbstractListModel>
#include <QCache>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <functional>
#include <memory>

class QTimer;

class NotesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setNotes(const QList<NoteBox>& notes);
    const NoteBox* noteAt(const QModelIndex& index) const;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_notes.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<NoteBox> _notes;
};

// A note's content laid out for a cell: at most `maxLines` lines broken anywhere, the last cut
// with "…" when the text runs on; search matches larger and in red; a done note faded and struck
// through.
struct NoteTextLook {
    QFont font; // plain text; matches are one pixel larger
    QColor color;
    QColor highlight = QColor(0xFFFF0000);
    bool done = false;
    int maxLines = 15;
};

struct NoteTextBlock {
    std::shared_ptr<QTextLayout> layout;
    int height = 0;
    int lines = 0;
};

NoteTextBlock layoutNoteText(const QString& text, const QString& keyword, const NoteTextLook& look, int width);

class NoteCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 400;
    static constexpr int kCellHeight = 150;
    static constexpr int kGap = 16;
    static constexpr int kRadius = 8;
    static constexpr int kPadH = 16;
    static constexpr int kPadV = 12;
    static constexpr int kTextSize = 14;
    static constexpr int kMaxLines = 15;

    explicit NoteCellDelegate(bool side, QObject* parent = nullptr);

    bool isSide() const { return _side; }
    // The grid's cell width (full page), set by the view at each resize.
    void setCellWidth(int width) { _cellWidth = width; }
    int cellWidth() const { return _cellWidth; }
    void setSearchText(const QString& text);
    // The cell's rounded box inside the item rectangle.
    QRect cellRect(const QRect& item) const;
    // Forgets every laid-out text (the theme changed).
    void clearCache() { _texts.clear(); }
    int cachedTexts() const { return _texts.size(); }

    // The cell's ground: the note's colour, or the theme's card colour when it cannot be read, at 45 %.
    static QColor fillOf(const NoteBox& note);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    NoteTextLook lookOf(const NoteBox& note) const;
    const NoteTextBlock& textOf(const NoteBox& note, int width, int maxLines) const;
    const QImage& pinImage(double ratio) const;

    bool _side;
    int _cellWidth = kMaxCellWidth;
    QString _searchText;
    mutable QCache<QString, NoteTextBlock> _texts{4000};
    mutable QImage _pin;
    mutable QColor _pinInk;
    mutable double _pinRatio = 0;
};

class NotesListView : public BatchedListView {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    static constexpr int kBottomRoom = 80;

    NotesListView(NotesModel* model, NoteCellDelegate* delegate, QWidget* parent = nullptr);

    NoteCellDelegate* cellDelegate() const { return _delegate; }
    // Lays the grid out for the width (full page).
    void fitGrid();

Q_SIGNALS:
    void noteClicked(const QModelIndex& index);
    void noteLongPressed(const QModelIndex& index);
    void noteMenuRequested(const QModelIndex& index, QPoint viewportPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    NoteCellDelegate* _delegate;
    QTimer* _longPress;
    QPersistentModelIndex _pressed;
    QPoint _pressAt;
    bool _longPressed = false;
};
