#pragma once
// The sync icon of the pages with a sync button: it turns while a sync runs (one turn every 1.5 s)
// and carries a small dot while a sync is due. Each page's controller keeps a
// VnRotateLogoController; the logo attaches itself to it, and start()/stop() reach the logo only
// while it is attached and shown. stop() keeps the angle, and start() goes on from it.
#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class VnRotateLogo;
class VnSvgImage;

class VnRotateLogoController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void start();
    void stop();
    VnRotateLogo* logo() const { return _logo; }

private:
    friend class VnRotateLogo;
    QPointer<VnRotateLogo> _logo;
};

class VnRotateLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 1500;

    VnRotateLogo(VnRotateLogoController* controller, std::optional<QColor> iconColor = std::nullopt,
                 bool showDot = false, std::optional<QColor> dotColor = std::nullopt, QWidget* parent = nullptr);
    ~VnRotateLogo() override;

    // Rebuilt with another controller: the old one lets go of this logo.
    void setController(VnRotateLogoController* controller);
    void setShowDot(bool show);
    bool showDot() const { return _showDot; }

    bool isRunning() const { return _running; }
    // Turned part of a full turn, 0 … 1.
    double turn() const { return _turn; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class VnRotateLogoController;
    void start();
    void stop();

    QPointer<VnRotateLogoController> _controller;
    QColor _iconColor;
    bool _showDot;
    QColor _dotColor;
    std::unique_ptr<VnSvgImage> _icon;
    QImage _rendered;
    QVariantAnimation _animation;
    double _turn = 0;
    bool _running = false;
};
