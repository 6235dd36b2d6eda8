#pragma once
// The right-click menu of the chapter editor's main text: the library menu's items, wider, with the
// entries the editor adds after them.
#include "lumenkit/widgets/textFiled/vn_selection_toolbar.h"

class QPlainTextEdit;

class WriterDesktopTextSelectionToolbar : public VnDesktopTextSelectionToolbar {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;

    // `cut` and `paste` are the field's own actions, which run its cut and paste hooks.
    WriterDesktopTextSelectionToolbar(QPlainTextEdit* field, const std::function<void()>& cut,
                                      const std::function<void()>& paste, QWidget* parent = nullptr);
};
