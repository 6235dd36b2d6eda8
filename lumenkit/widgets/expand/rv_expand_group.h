#pragma once
// A section with a clickable header that opens and closes a block of child views with a 150 ms
// ease-in height animation. The children are laid out once; the animation only clips them. The
// arrow (left: a triangle, right: a chevron) shows the new state as soon as the header is clicked.
// The open flag is kept in the page's storage under the owner's key, so a group made again (scrolled
// back into a list, rebuilt) opens as it was last clicked. With the focus on the group, Space or
// Enter toggles it.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;
class RvImage;
class RvInkWell;
class RvPageStorage;

enum class ArrowPosition { left, right };

struct RvExpandGroupOptions {
    bool expanded = false;
    ArrowPosition arrowPosition = ArrowPosition::left;
    bool hideArrow = false;
    std::optional<QColor> arrowColor;
    QColor headerBgColor = Qt::transparent;
    double headerPaddingVertical = 0;
    std::optional<double> headerPaddingHorizontal;   // none: 16
    double childPaddingLeft = 0;
    bool hideDivider = false;
    std::optional<QColor> dividerColor;
    std::function<void(bool)> onExpansionChanged;
    // Right-button click on the header, at a point of the header (for a context menu).
    std::function<void(QWidget*, QPointF)> onSecondaryTap;
    // Where the open flag is kept; none: it lives only as long as this group.
    RvPageStorage* storage = nullptr;
    QString storageKey;
};

class RvExpandGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;

    RvExpandGroup(QWidget* header, const QList<QWidget*>& children, const RvExpandGroupOptions& options,
                  QWidget* parent = nullptr);

    bool isOpen() const { return _open; }
    // The owner's rebuild: a value that differs from what it passed (or what a click wrote) jumps
    // to that state without animating.
    void setExpanded(bool expanded);
    // Toggles as a click on the header does.
    void toggle();
    // 0 closed … 1 open, eased, as shown now.
    double heightFactor() const { return _factor; }
    RvInkWell* headerSurface() const { return _header; }
    QWidget* childrenBlock() const { return _block; }
    // The arrow picture shown now (empty when hidden).
    QString arrowName() const { return _arrowName; }
    QWidget* leftArrow() const;
    QWidget* rightArrow() const;
    QVariantAnimation* animation() const { return _animation; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFactor(double controllerValue);
    void updateArrow();
    void placeBlock();

    RvExpandGroupOptions _options;
    bool _open;
    bool _ownerExpanded;
    double _factor = 0;
    RvInkWell* _header;
    RvImage* _left = nullptr;
    RvImage* _right = nullptr;
    QString _arrowName;
    QWidget* _clip;
    QWidget* _block;
    int _blockHeight = 0;
    QVariantAnimation* _animation;
};
