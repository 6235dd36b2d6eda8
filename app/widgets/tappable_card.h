#pragma once
// The look of a card that is a button (a services tile, a proposed name): the theme's card colour
// with rounded corners, a ring while it has keyboard focus, and the toolkit's hover and press
// shades over it.
class QAbstractButton;
class QPainter;

void paintTappableCard(QPainter& painter, const QAbstractButton& button, double radius, bool hovered);
