#pragma once
// The PIN field: six painted boxes over a hidden line edit that holds the typed characters (any
// characters: the code is what was typed). A click anywhere focuses the field; the box of the next
// character shows a blinking caret while the field has the focus; the sixth character completes
// the code and the field gives up the focus.
#include <QWidget>
#include <functional>

class QLineEdit;
class QVariantAnimation;

class NumberPasswordWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 44;
    static constexpr int kBoxHeight = 56;
    static constexpr int kGap = 4;

    explicit NumberPasswordWidget(int length = 6, QWidget* parent = nullptr);

    std::function<void(const QString& code)> onComplete;

    QLineEdit* field() const { return _field; }
    QString text() const;
    // Empties the field and gives it the focus (on the next turn, once it can take it).
    void clearAndFocus();
    // While input waits the field takes no characters.
    void setInputAllowed(bool allowed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onChanged(const QString& text);
    QRectF boxRect(int index) const;

    int _length;
    QLineEdit* _field;
    QVariantAnimation* _cursor;
    double _cursorOpacity = 1.0;
};
