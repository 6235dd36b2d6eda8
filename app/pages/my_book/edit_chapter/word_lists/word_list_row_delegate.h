#pragma once
// Paints the rows of a word-list page inside one card (corners of radius 8, 16 in from the list's
// sides), with or without dividers, and says where a row's controls are for the page's taps.
// A text row shows its text (14, at most three lines, cut with an ellipsis); a rule row shows,
// left to right, its switch, the typed text aligned right, "=>" in the accent colour and the
// replacement with its caret bar. In batch mode a check box stands at the row's end, where the
// drag handle stands otherwise (the list paints the handle, so that end stays free).
//
// Lists may be long, so rows are painted, not made as widgets; the switch and the check box are
// pictures of the real controls.
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <memory>

class CursorText;

class WordListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind { text, rule };

    static constexpr int kMargin = 16;
    static constexpr int kPaddingH = 16;
    static constexpr int kPaddingV = 12;
    static constexpr int kGap = 8;
    static constexpr int kEndSpace = 28;
    static constexpr int kTextSize = 14;
    static constexpr int kHeaderSize = 13;
    static constexpr int kRadius = 8;
    static constexpr int kCheckSize = 16;
    static constexpr int kTextLines = 3;
    static inline const QString kArrow = QStringLiteral("=>");

    WordListRowDelegate(Kind kind, bool dividers, const QFont& base, QObject* parent = nullptr);
    ~WordListRowDelegate() override;

    Kind kind() const { return _kind; }
    // The check boxes show in batch mode.
    void setBatchMode(bool on) { _batch = on; }
    bool batchMode() const { return _batch; }
    // How far the list's drag handle stands in from a row's end.
    static int handleOffset() { return kMargin + kPaddingH; }

    // Where a row's parts stand in a row rectangle (the same columns at every height).
    struct Geometry {
        QRect card;
        QRect check;       // at the end, batch mode only
        QRect switchArea;  // rules: the switch's column
        QRect text;        // the text, or a rule's typed text
        QRect arrow;       // rules: "=>"
        QRect replacement; // rules
    };
    Geometry geometry(const QRect& row) const;
    // The switch's own rectangle in a rule row (where a click turns it).
    QRect switchRect(const QRect& row) const;

    // The header above a rule list, in the same columns: "是否启用", "输入文字A", "替换为", "文字B".
    QWidget* makeRuleHeader() const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int switchColumn() const;
    int arrowColumn() const;
    QStringList textLines(const QString& text, int width, int maxLines) const;
    CursorText& cursorText(const QString& text, qint64 caret, int width) const;
    QPixmap controlPicture(bool isSwitch, bool on, double pixelRatio) const;

    Kind _kind;
    bool _dividers;
    bool _batch = false;
    QFont _textFont;
    QFont _headerFont;
    int _lineHeight;
    mutable std::unique_ptr<CursorText> _cursorText;
    mutable QString _cursorLook;
    // The switch and the check box as drawn, by their value, colours and pixel ratio.
    mutable QHash<QString, QPixmap> _pictures;
};
