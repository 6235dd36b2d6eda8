#pragma once
// A wrapping row of colour swatches with one of them chosen: the notes page's colour filter (the
// first entry, none, stands for every colour and reads "所有" while another is chosen) and the
// colour row of the note dialog. Swatches are painted, rounded squares of one size, the chosen one
// carrying a check mark. Click a swatch, or move the choice with the arrow keys, to choose it.
#include <QColor>
#include <QList>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class NoteSwatchRow : public QWidget {
    Q_OBJECT
public:
    using Entry = std::optional<QString>; // a colour text; none: every colour

    struct Look {
        int size = 24;
        int gap = 20; // between swatches in a row
        int rowGap = 5; // between rows
        QMargins margins{16, 12, 16, 12};
        int checkSize = 16;
        std::optional<QColor> border; // none: no border
        // The check's colour on a swatch (white unless a light ground needs black).
        std::function<QColor(const Entry&)> checkColor;
        QColor allLabelColor = Qt::black;
        QColor fallback = Qt::white; // the fill of a colour text that cannot be read
    };

    NoteSwatchRow(QList<Entry> entries, Entry chosen, Look look, std::function<void(const Entry&)> onChoose,
                  QWidget* parent = nullptr);

    static inline const QString kAll = QStringLiteral("所有");

    const Entry& chosen() const { return _chosen; }
    void setChosen(const Entry& entry);
    const QList<Entry>& entries() const { return _entries; }
    // Where the swatch stands at the current width.
    QRect swatchRect(int index) const;
    int indexAt(QPoint point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int perRow(int width) const;
    void choose(int index);

    QList<Entry> _entries;
    Entry _chosen;
    Look _look;
    std::function<void(const Entry&)> _onChoose;
};
