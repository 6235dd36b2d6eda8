#pragma once
// The colours and fonts of the writing-room page. In the editor's side panel the panel hands its
// text colour, and every text, frame, tile and bubble derives from it; on the full page the
// theme's colours apply and tiles and bubbles are opaque.
#include <QColor>
#include <QFont>
#include <optional>

struct PinZiLook {
    std::optional<QColor> panelTextColor;

    static PinZiLook of(std::optional<QColor> panelTextColor) { return PinZiLook{panelTextColor}; }

    QColor text() const;
    // The text colour at 80 % and 60 %.
    QColor secondary80() const;
    QColor secondary() const;
    // Frames: the text colour at 10 %.
    QColor frame() const;
    // A room tile's ground: white (black in dark mode), at 40 % over a panel.
    QColor tile() const;
    // A chat bubble's ground: white (black in dark mode), at 30 % over a panel.
    QColor bubble() const;

    static QFont font(double size, bool bold = false);
    // The frame of the goal, people, chat and input boxes: 1 wide, radius 8.
    static constexpr double kFrameRadius = 8;

    static inline const QColor kGreen = QColor(0xFF73D13D);
    static inline const QColor kOrange = QColor(0xFFFAAD14);
    static inline const QColor kRed = QColor(0xFFEC403B);
    static inline const QColor kStatusOrange = QColor(0xFFFF9F0A);
};
