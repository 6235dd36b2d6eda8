#pragma once
// The long-picture page ("/ExportLongPicPage"): head bar "导出长图" with a menu that shows or hides
// the ruled lines, the watermark and the border of this picture, the preview of exactly what
// becomes the picture, and a check button that saves it.
#include <QWidget>

class ExportLongPicController;
class LongPicColumn;
class QScrollArea;
class RvPageBuilderBase;
class VnHeadButton;

class ExportLongPicPage : public QWidget {
    Q_OBJECT
public:
    // A null controller: the page makes one from its route's arguments.
    explicit ExportLongPicPage(ExportLongPicController* controller = nullptr, QWidget* parent = nullptr);

    ExportLongPicController* controller() const;
    LongPicColumn* column() const { return _column; }
    QScrollArea* preview() const { return _scroll; }
    VnHeadButton* moreButton() const { return _more; }
    QWidget* saveButton() const { return _save; }

private:
    QWidget* buildView(ExportLongPicController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    LongPicColumn* _column = nullptr;
    QScrollArea* _scroll = nullptr;
    VnHeadButton* _more = nullptr;
    QWidget* _save = nullptr;
};
