#pragma once
// The privacy cover: an opaque layer over its parent showing a strongly blurred picture of what
// the parent showed when it was raised. The text under it is not drawn at all while it is up, so
// nothing of it can be read, not even through a faint or partly transparent layer.
#include <QImage>
#include "app/widgets/parent_cover.h"

#include <QWidget>

class PrivacyBlurCover : public ParentCover {
    Q_OBJECT
public:
    // Gaussian sigma of the blur in logical pixels: far wider than a stroke of the largest text,
    // so that no glyph keeps its shape.
    static constexpr double kSigma = 12;

    // Covers `parent` and follows its size; hidden until it covers it.
    explicit PrivacyBlurCover(QWidget* parent);

    // Takes the picture of the parent as it is now (on `ground`, where the parent draws nothing),
    // blurs it and shows it over the parent. uncover() takes it away.
    void cover(const QColor& ground);
    void uncover();
    bool isCovering() const { return !isHidden(); }

    // The picture blurred by `sigma` pixels. It is blurred at a quarter of its size, where the
    // same blur costs a sixteenth, and brought back smoothly; its edges are carried on outwards
    // first, so the borders do not fade.
    static QImage blurred(const QImage& sharp, double sigma);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _picture;
    QColor _ground;
};
