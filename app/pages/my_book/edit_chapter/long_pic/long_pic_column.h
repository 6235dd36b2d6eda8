#pragma once
// The part of the long-picture page that becomes the picture: the editor's background colour
// (white when none) behind 20 on every side, the thin frame with its corner squares when the border
// is on, the title at 1.2 × the font size (30 from the sides, 15 above and below), the content in
// the editor's look with its ruled lines, and, when on, the watermark line below the frame.
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_state.h"

#include <QWidget>
#include <utility>

class EditorLookText;
class QLabel;
class ShareBorderBox;

class LongPicColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOuter = 20;

    explicit LongPicColumn(QWidget* parent = nullptr);

    void showState(const ExportLongPicState& state, const QString& waterText);

    QLabel* title() const { return _title; }
    EditorLookText* content() const { return _content; }
    QLabel* watermark() const { return _water; }
    ShareBorderBox* border() const { return _border; }
    QColor background() const { return _background; }
    // The title, content and watermark lines, [top, bottom) in the column's coordinates.
    QList<std::pair<int, int>> textLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _background = Qt::white;
    QLabel* _title;
    QWidget* _titleRow;
    EditorLookText* _content;
    ShareBorderBox* _border;
    QLabel* _water;
    QWidget* _waterRow;
};
