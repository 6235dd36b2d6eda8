#pragma once
// The right-click menu of the chapter editor's main text: the standard items that apply (cut,
// copy, paste), "全选" whenever there is text, then the entries the editor adds.
#include <QMenu>

class QPlainTextEdit;

class WriterDesktopTextSelectionToolbar : public QMenu {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;

    // `cut` and `paste` are the field's own actions, which run its cut and paste hooks.
    WriterDesktopTextSelectionToolbar(QPlainTextEdit* field, const std::function<void()>& cut,
                                      const std::function<void()>& paste, QWidget* parent = nullptr);
};
