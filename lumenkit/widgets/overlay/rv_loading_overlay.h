#pragma once
// The application-wide loading overlay: a transparent mask over the whole window that swallows every
// click on what lies below, with a busy indicator and a status text in a dark box in the middle.
#include <QWidget>

class QLabel;
class QTimer;

class RvLoadingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit RvLoadingOverlay(const QString& message, QWidget* parent = nullptr);

    QString message() const;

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
};
