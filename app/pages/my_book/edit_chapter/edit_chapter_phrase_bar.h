#pragma once
// The phrase bar of the writing column: the short phrases in a row that scrolls sideways, each
// inserted with a click, edited with a right click and deleted with a long press, and an add
// button at the right end. The bar only shows the phrases and reports what the author did; the
// editor's phrase operations answer its signals.
#include <QColor>
#include <QAbstractButton>
#include <QStringList>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class SidewaysScrollArea;
class QTimer;

// One phrase of the bar: its title, clicked, right-clicked or held.
class PhraseChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    PhraseChip(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void setTextColor(const QColor& color);

Q_SIGNALS:
    void rightClicked();
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor _color;
    QTimer* _hold;
    bool _held = false;
};

class EditChapterPhraseBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 38;
    static constexpr int kInset = 12;

    explicit EditChapterPhraseBar(QWidget* parent = nullptr);

    // The phrases' titles in order, the text colour and the page's background colour.
    void setPhrases(const QStringList& titles);
    void setColors(std::optional<QColor> text, std::optional<QColor> background);

    // "快捷键输入：Alt + n" for the first nine phrases, the mouse hint for the others.
    static QString tooltipFor(int index);
    // Fill of the bar for the page's background colour.
    static QColor fillFor(std::optional<QColor> background);

    QList<PhraseChip*> chips() const { return _chips; }
    QAbstractButton* addButton() const { return _add; }

Q_SIGNALS:
    void phraseTapped(int index);
    void phraseRightClicked(int index);
    void phraseLongPressed(int index);
    void addTapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SidewaysScrollArea* _scroll;
    QWidget* _row;
    QHBoxLayout* _rowLayout;
    QList<PhraseChip*> _chips;
    QAbstractButton* _add;
    QStringList _titles;
    QColor _text = Qt::black;
    QColor _fill;
};
