#pragma once
// The small pieces the editor's settings panels are built from: rows of controls, the small
// outlined buttons, a tappable area, headings and the panel's scrolling column of cards.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class RvOutlineButton;

namespace setting_panel_parts {

constexpr QRgb kDefaultText = 0xFF262626;

QString css(const QColor& color);
// A one-line label in a colour (pixel size 14 unless given).
QLabel* label(const QString& text, const QColor& color, int pixelSize = 14);
// Children side by side, each left-aligned in its share (stretch 1 unless given).
QWidget* row(const QList<QWidget*>& children, const QList<int>& stretches = {});
// "恢复默认", "修改" and the like.
RvOutlineButton* smallButton(const QString& text, std::function<void()> onTap);
// The panel's column: 12 around and between the items, scrolling vertically, filling `panel`.
void fillPanel(QWidget* panel, const QList<QWidget*>& items);

// A plain area that runs `onTap` on a left click released inside it.
class TapArea : public QWidget {
public:
    explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
};

} // namespace setting_panel_parts
