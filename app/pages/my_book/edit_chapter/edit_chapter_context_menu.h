#pragma once
// The editor's own entries in the content field's right-click menu, after the field's standard
// ones (cut, copy, paste, and "全选", which the menu itself appends while the text is not empty and
// not all selected): "新建标记" for a selection of six characters or more, and "编辑卡片" while the
// caret rests, with nothing selected, in a highlighted card name. Only the main content field gets
// them; every other field keeps the plain menu.
#include <QString>

class EditChapterController;
class QMenu;
class WriterTextEdit;

class EditChapterContextMenu {
public:
    static inline const QString kAddMark = QStringLiteral("新建标记");
    static inline const QString kEditCard = QStringLiteral("编辑卡片");
    // A mark needs more than five characters (UTF-16 units) of text.
    static constexpr int kMinMarkLength = 6;

    // Makes `field` build its menu with the editor's entries (for as long as both live).
    static void install(EditChapterController& controller, WriterTextEdit& field);
    // Adds the entries that apply to `field`'s selection now to `menu`.
    static void extend(EditChapterController& controller, WriterTextEdit& field, QMenu* menu);
};
