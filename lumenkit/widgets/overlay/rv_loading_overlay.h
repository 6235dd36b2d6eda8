#pragma once
// The application-wide loading overlay: a transparent mask over the whole window that swallows every
// click on what lies below, with a busy indicator and a status text in a dark box in the middle.
// Its progress form shows a ring filled to a fraction, with the percentage, instead of the
// turning indicator.
#include <QWidget>
#include <optional>

class QLabel;
class QTimer;

class RvLoadingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit RvLoadingOverlay(const QString& message, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
    // A fraction between 0 and 1 (clamped) switches to the progress form; none goes back to the
    // turning indicator.
    void setProgress(std::optional<double> fraction);
    std::optional<double> progress() const { return _progress; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRect boxRect() const;

    QLabel* _label;
    QTimer* _spin;
    int _angle = 0;
    std::optional<double> _progress;
};
