#pragma once
// The live figures of the editor: the status items of the title bar (chapter progress ring, save
// indicator, save text, clock) and the one-text status bar under the writing column. Both are kept
// by the page across rebuilds; each binds to the reactive values it shows and redraws alone, so a
// key never rebuilds the page. Which items are present is decided at each rebuild (refresh()).
#include "app/widgets/char_glyph_line.h"

#include <QColor>
#include <QWidget>
#include <optional>

class CircleProgressView;
class DarkRoomProgressRing;
class EditChapterController;
class QLabel;
class RealtimeDateTimeText;
class SaveStatusIndicator;
struct WriterTypingState;

class EditChapterStatusItems : public QWidget {
    Q_OBJECT
public:
    EditChapterStatusItems(EditChapterController& controller, QWidget* parent = nullptr);

    // Present items and colours from the state, at a rebuild.
    void refresh();

    CircleProgressView* progressRing() const { return _progress; }
    DarkRoomProgressRing* darkRoomRing() const { return _darkRoom; }
    SaveStatusIndicator* indicator() const { return _indicator; }
    QLabel* saveLabel() const { return _saveText; }
    RealtimeDateTimeText* clock() const { return _clock; }

private:
    void showProgress();
    void showSaveState();

    EditChapterController& _controller;
    CircleProgressView* _progress;
    DarkRoomProgressRing* _darkRoom;
    SaveStatusIndicator* _indicator;
    QLabel* _saveText;
    RealtimeDateTimeText* _clock;
    std::optional<QColor> _textColor;
    std::pair<QRgb, QRgb> _ringColors{0, 0};
};

// The status bar: the figures the author chose, in one text of at most two lines cut with an
// ellipsis, on a dark band in attention mode while the content can scroll.
class EditChapterStatusBar : public QWidget {
    Q_OBJECT
public:
    EditChapterStatusBar(EditChapterController& controller, WriterTypingState& typing, QWidget* parent = nullptr);

    // Colours, size and band from the state, at a rebuild; `canScroll`: the content can scroll.
    void refresh(bool canScroll);
    const QString& text() const { return _text; }
    bool hasBand() const { return _band; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showText();
    QFont textFont() const;

    EditChapterController& _controller;
    WriterTypingState& _typing;
    QString _text;
    QColor _color;
    bool _band = false;
    CharGlyphLine _line;
};
