#pragma once
// A titled sheet around any view: a 48-high header with the title and a close button, a divider,
// then the content (at most 500 high), on a white background.
#include <QWidget>
#include <functional>

class QLabel;
class RvIconButton;

class RvBottomSheetView : public QWidget {
    Q_OBJECT
public:
    RvBottomSheetView(const QString& title, QWidget* content, std::function<void()> onClose, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return _title; }
    RvIconButton* closeButton() const { return _close; }
    QWidget* content() const { return _content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _title;
    RvIconButton* _close;
    QWidget* _content;
};
