#pragma once
// The vertical scrolling of a page's column: no frame, no sideways bar, and the page's own
// background showing through.
class QScrollArea;
class QWidget;

QScrollArea* makePageScrollArea(QWidget* content);
