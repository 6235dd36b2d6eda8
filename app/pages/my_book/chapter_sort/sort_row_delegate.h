#pragma once
// The rows of the chapter, volume and outline sort pages: a list model of names with an optional
// icon and an optional preview of the text, and the delegate that paints a row on the theme's card
// colour: the icon (20), the name (14) and, below it, the preview (12, secondary colour, up to 4
// lines, cut with an ellipsis). A volume may hold
// thousands of chapters, so rows are painted, never made as widgets; the right end stays free for
// the drag list's handle.
#include <QAbstractListModel>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>
#include <vector>

class SortRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int PreviewRole = Qt::UserRole + 1;
    static constexpr int IconRole = Qt::UserRole + 2;
    struct Row {
        QString name;
        QString preview; // empty: the row shows its name only
        QString icon;    // an SVG asset drawn before the name; empty: none
        bool operator==(const Row&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;
    // New rows reset the model; the same rows as shown (a rebuild after a drop the model already
    // moved) leave it as it is, so the list does not measure thousands of rows again.
    void setRows(QList<Row> rows);
    // A drop: the row at `from` goes to its final index `to`.
    void moveRow(int from, int to);
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Row> _rows;
};

class SortRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPaddingH = 16;
    static constexpr int kPaddingV = 12;
    static constexpr int kHandleSpace = 48;
    static constexpr int kNameSize = 14;
    static constexpr int kPreviewSize = 12;
    static constexpr int kPreviewLines = 4;
    static constexpr int kIconSide = 20;
    static constexpr int kIconGap = 10;

    explicit SortRowDelegate(const QFont& base, QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The preview's lines laid out in `width`: at most kPreviewLines, the last one elided when the
    // text goes on.
    QStringList previewLines(const QString& text, int width) const;
    // How many lines that is, without laying out a text that certainly fills them all.
    int previewLineCount(const QString& text, int width) const;

private:
    int textWidth(const QStyleOptionViewItem& option, bool withIcon = false) const;
    bool fillsAllPreviewLines(const QString& text, int width) const;
    const QImage& icon(const QString& asset, double pixelRatio) const;

    QFont _nameFont;
    QFont _previewFont;
    int _nameHeight;
    int _previewLineHeight;
    // Laying out the previews is most of the cost of measuring thousands of rows, and a drop
    // measures the same texts at the same width again: the lines are kept per text for the width
    // laid out last.
    mutable int _laidOutWidth = -1;
    mutable QHash<QString, QStringList> _laidOut;
    mutable QHash<QString, QImage> _icons;
    // The preview font's advance of each character met so far (-1: not read yet).
    mutable std::vector<qint16> _advances;
};
