#pragma once
// A notice bar: a notice picture, the notice scrolling as a marquee, and a round close button on
// a lightly tinted background. Closing calls onClose only; removing the bar is the owner's business.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>

class RvInkWell;
class RvMarquee;

struct RvNoticeViewOptions {
    std::optional<QFont> font;          // none: 16 px
    std::optional<QColor> textColor;    // none: the accent colour
    std::optional<QColor> bgColor;      // none: the accent colour at 5 %
    std::optional<double> horizontalPadding; // none: 16
    QWidget* icon = nullptr;            // none: the notice picture
    QWidget* closeIcon = nullptr;       // none: the blue close picture
};

class RvNoticeView : public QWidget {
    Q_OBJECT
public:
    RvNoticeView(const QString& content, std::function<void()> onClose, const RvNoticeViewOptions& options = {},
                 QWidget* parent = nullptr);

    RvMarquee* marquee() const { return _marquee; }
    RvInkWell* closeButton() const { return _close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _bg;
    RvMarquee* _marquee;
    RvInkWell* _close;
};
