#pragma once
// One tab of the book tab strip: the book's name, cut with an ellipsis when it does not fit, and
// its close cross. A click on the tab selects it; a click on the cross closes it without selecting
// it. The selected tab has a light rounded ground, a heavier name and a fully opaque cross.
#include "app/widgets/custom_edit_titlte_bar/browser_tab.h"

#include <QAbstractButton>
#include <QColor>

class CloseButton;

class BrowserTabItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kTopGap = 3;
    static constexpr int kPadding = 8;
    static constexpr int kRadius = 6;
    static constexpr double kNameSize = 11.5;
    static constexpr QRgb kSelectedGround = 0x33FFFFFF; // white at 20 %

    // A tab narrower than its name (maximumWidth) cuts the name.
    BrowserTabItem(const BrowserTab& tab, bool selected, const QColor& color, QWidget* parent = nullptr);

    const BrowserTab& tab() const { return _tab; }
    bool isSelected() const { return _selected; }
    CloseButton* closeButton() const { return _close; }
    // The name as drawn (elided to the room the tab has).
    QString shownName() const;
    QFont nameFont() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int nameRoom() const;

    BrowserTab _tab;
    bool _selected;
    QColor _color;
    CloseButton* _close;
};
