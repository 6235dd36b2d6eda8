#include "app/widgets/writer_desktop_text_selection_toolbar.h"

#include <QIcon>
#include <QPlainTextEdit>

WriterDesktopTextSelectionToolbar::WriterDesktopTextSelectionToolbar(QPlainTextEdit* field,
                                                                     const std::function<void()>& cut,
                                                                     const std::function<void()>& paste,
                                                                     QWidget* parent)
    : QMenu(parent)
{
    setFixedWidth(kWidth);
    const bool editable = !field->isReadOnly();
    const bool hasSelection = field->textCursor().hasSelection();
    if (editable && hasSelection)
        addAction(QIcon::fromTheme(QStringLiteral("edit-cut")), QStringLiteral("剪切"), this, cut);
    if (hasSelection)
        addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("复制"), field,
                  &QPlainTextEdit::copy);
    if (editable && field->canPaste())
        addAction(QIcon::fromTheme(QStringLiteral("edit-paste")), QStringLiteral("粘贴"), this, paste);
    if (!field->document()->isEmpty())
        addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QStringLiteral("全选"), field,
                  &QPlainTextEdit::selectAll);
}
