#pragma once
// The painted cards of a chapter list of the recycle bin: the name on one line, up to three lines
// of the text's start, and a grey footer with the count on the left and the time it went into the
// bin on the right. Card heights follow the preview's lines; they are measured once per width and
// laid out in batches, so a bin of thousands of cards shows its first ones at once.
#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"
#include "app/widgets/card_row_list.h"

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>

class QTextLayout;

// The rows as loaded, each given its preview when the row is first asked for: the previews of a
// stretch of rows are read at once, so the list reads those of the cards it lays out or paints
// and no others until it gets to them.
class ChapterTrashModel : public CardRowModel<ChapterTrashRow> {
    Q_OBJECT
public:
    static constexpr int RowRole = Qt::UserRole + 1;
    // Rows whose previews are read together (the list lays its cards out in batches of this size).
    static constexpr int kPreviewStretch = 16;
    // Reads the previews of chapters by id; without one the rows keep the previews they came with.
    using PreviewReader = std::function<QHash<qint64, QString>(const QList<qint64>&)>;

    using CardRowModel::CardRowModel;

    void setPreviewReader(PreviewReader reader) { _readPreviews = std::move(reader); }
    // New rows; their previews are read again as they are asked for.
    void setRows(const QList<ChapterTrashRow>& rows);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    // Reads the previews of the stretch of rows that holds `row`.
    void readStretchOf(int row) const;

    PreviewReader _readPreviews;
    mutable QHash<qint64, QString> _previews;
    mutable QSet<int> _readStretches;
};

class ChapterTrashDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kSide = 16;    // the card's margin at the sides
    static constexpr int kGap = 12;     // above each card
    static constexpr int kPadding = 12; // inside the card
    static constexpr int kPreviewLines = 3;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Forgets the measured heights (new rows).
    void clearHeights() { _heights.clear(); }
    // The card of a row drawn in `rowRect`.
    static QRect cardRect(const QRect& rowRect);

private:
    // The preview laid out at `width`, cut to three lines; the number of lines.
    static int layoutPreview(QTextLayout& layout, const QString& text, const QFont& font, double width);
    int previewLines(const ChapterTrashRow& row, const QFont& font, int width) const;

    mutable QHash<qint64, std::pair<int, int>> _heights; // id → (width, lines)
};

class ChapterTrashList : public CardRowList {
    Q_OBJECT
public:
    explicit ChapterTrashList(QWidget* parent = nullptr);

    ChapterTrashModel* rowModel() const { return _model; }
    void setRows(const QList<ChapterTrashRow>& rows);
    QRect cardRect(int row) const override;

private:
    ChapterTrashModel* _model;
    ChapterTrashDelegate* _delegate;
};
