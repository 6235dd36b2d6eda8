#pragma once
// The pieces the library's dialogs share: the rounded card that clips its content, plain-text
// labels, the button cells of the bottom row and the row itself, and the capped message area.
#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class RvInkWell;

// A card of a fixed width with a background colour and rounded corners that clip its content.
class RvDialogCard : public QWidget {
    Q_OBJECT
public:
    RvDialogCard(int width, const QColor& background, double radius, QWidget* parent = nullptr);
    QColor background() const { return _background; }
    double radius() const { return _radius; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor _background;
    double _radius;
};

class RvDialogParts {
public:
    // A label that shows text as it is (never as markup), in the given pixel size, weight and colour.
    static QLabel* label(const QString& text, int pixelSize, const QColor& color, QFont::Weight weight = QFont::Normal,
                         Qt::Alignment alignment = Qt::AlignCenter);
    // A button cell of the bottom row: centred 16-point text on a transparent ink well of the given height.
    static RvInkWell* button(const QString& text, const QColor& color, int height, std::function<void()> onTap);
    // The bottom row of a dialog: a divider across its top, then the button cells side by side,
    // equally wide, a vertical divider of their height between every two. The divider across takes
    // the theme's thickness unless one is given.
    static QWidget* buttonRow(const QList<RvInkWell*>& buttons, int height,
                              std::optional<double> dividerThickness = std::nullopt);
    // The message in a vertical scroll area whose height is capped; with dragScroll it follows the
    // desktop scroll configuration (dragged with the mouse, no scroll bar).
    static QScrollArea* messageArea(QLabel* message, int width, int maxHeight, bool dragScroll);
    // The optional title and the capped message of the message and confirm dialogs, added to the
    // dialog's column; returns the message area.
    static QScrollArea* addTitleAndMessage(QVBoxLayout* column, const QString& title, const QString& message,
                                           Qt::Alignment msgTextAlign, int width, int maxHeight, bool dragScroll);
    // The box of a dialog's text field: a 1-wide frame in the common divider colour around it.
    static QWidget* inputFrame(QWidget* field);
    // A frameless vertical scroll area around content that lets the card's background show through.
    static QScrollArea* scrollArea(QWidget* content);
    // A colour of the theme's dialog part, else the fallback.
    static QColor colorOr(const std::optional<QRgb>& value, const QColor& fallback);
    // The window the global overlay lies in is wider than tall.
    static bool isLandscape();
};
