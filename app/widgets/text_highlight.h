#pragma once
// A read-only text that shows every exact occurrence of a keyword in a second style (the search
// word in list cells). Occurrences are found left to right, case-sensitive, without overlap. With a
// line limit, text that would run past the last line is cut there and the line ends in "…".
#include <QLabel>
#include <QList>
#include <QTextCharFormat>
#include <optional>

struct TextHighlightPiece {
    QString text;
    bool highlighted = false;
    bool operator==(const TextHighlightPiece&) const = default;
};

class TextHighlight : public QLabel {
    Q_OBJECT
public:
    // `style` and `highlightStyle` use the format's foreground, font families, font size and
    // weight. `maxLines` none: as many lines as the text needs; text past the last line is cut at
    // the overflow mode.
    TextHighlight(const QTextCharFormat& style, const QTextCharFormat& highlightStyle, const QString& text,
                  const QString& keyword, std::optional<int> maxLines = std::nullopt,
                  Qt::TextElideMode overflow = Qt::ElideRight, QWidget* parent = nullptr);

    // The text cut into plain and highlighted pieces (one plain piece for an empty keyword).
    static QList<TextHighlightPiece> pieces(const QString& text, const QString& keyword);

    const QString& fullText() const { return _text; }
    const QString& keyword() const { return _keyword; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The label's font in the text style (size, families, weight).
    QFont styleFont() const;
    QTextCharFormat _style;
    QTextCharFormat _highlightStyle;
    QString _text;
    QString _keyword;
    std::optional<int> _maxLines;
    Qt::TextElideMode _overflow;
};
