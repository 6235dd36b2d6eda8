#pragma once
// Short messages over the window that vanish by themselves after one to five seconds. Exactly one
// toast is on screen at a time: a new one replaces the old one at once. Toasts lie above everything
// in the overlay host and let every click through.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class RvOverlayHost;

enum class RvToastGravity { top, center, bottom };

// The settings of the common toasts.
class RvToastConfig {
public:
    static RvToastConfig& instance();
    double fontSize = 16;
    double radius = 4;
    double bottomOffset = 134;

private:
    RvToastConfig() = default;
};

struct RvToastStyle {
    std::optional<QColor> background;
    std::optional<QPixmap> preIcon;
    std::optional<double> radius;
    QColor textColor = Qt::white;
    double fontSize = 16;
    std::optional<double> verticalOffset;
};

// The toast's view: a window-wide area that places the box at its edge or centre and paints it.
class ToastChild : public QWidget {
    Q_OBJECT
public:
    ToastChild(const QString& text, double offset, RvToastGravity gravity, const RvToastStyle& style,
               QWidget* parent = nullptr);

    QString text() const { return _text; }
    RvToastGravity gravity() const { return _gravity; }
    QColor background() const { return _background; }
    double radius() const { return _radius; }
    bool hasLeadingIcon() const { return !_icon.isNull(); }
    // Where the box stands within the area.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QRect textRect(int maxWidth) const;

    QString _text;
    double _offset;
    RvToastGravity _gravity;
    QColor _background;
    double _radius;
    QPixmap _icon;
    QColor _textColor;
    double _fontSize;
};

// The handle of one shown toast.
class RvToastView : public std::enable_shared_from_this<RvToastView> {
public:
    RvToastView(RvOverlayHost* overlay, ToastChild* entry);

    // Sets the showing flag, inserts the entry on top and schedules the dismissal.
    void show(int seconds);
    // Removes the entry when it is showing; a second call, or one after a replacement, does nothing.
    void dismiss();
    // A toast whose overlay went with its window is not showing, whatever its flag says.
    bool isShowing() const { return _showing && _entry; }
    ToastChild* entry() const { return _entry; }
    int seconds() const { return _seconds; }

private:
    QPointer<RvOverlayHost> _overlay;
    QPointer<ToastChild> _entry;
    bool _showing = false;
    int _seconds = 0;
};

class RvToast {
public:
    static void show(const QString& text, const QWidget* context, RvToastGravity gravity,
                     const RvToastStyle& style = {});
    static void show(const QString& text, RvOverlayHost* overlay, RvToastGravity gravity,
                     const RvToastStyle& style = {});
    // Distance of the toast from its edge: a given offset counts twice (no keyboard insets on a desktop).
    static double getVerticalOffset(RvToastGravity gravity, std::optional<double> offset);
    // Whole seconds on screen: ceil(min(0.8 + 0.06 × UTF-16 length, 5)).
    static int durationSeconds(const QString& text);

    // On the global overlay; a null text shows nothing.
    static void showNormal(const QString& text, RvToastGravity gravity = RvToastGravity::bottom);
    static void showSuccess(const QString& text);
    static void showError(const QString& text);
    static void showInCenter(const QWidget* context, const QString& text);

    // The last toast shown (it may have gone already).
    static std::shared_ptr<RvToastView> lastToast();
};
