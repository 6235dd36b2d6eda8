#pragma once
// The read-only view of a trashed chapter or outline item (route "/TrashChapter", argument
// "chapterId"), shown as the editor shows text: the editor's colours, face, size, spacing and
// paddings, its title and content alignment and its ruled lines. The head bar shows the count and,
// while the record exists, the menu of "复制全文", "恢复到分卷" (or "恢复到作品") and "永久删除".
#include <QWidget>

class EditorLookText;
class QLabel;
class RvHeadButton;
class RvPageBuilderBase;
class TrashChapterController;

class TrashChapterPage : public QWidget {
    Q_OBJECT
public:
    // No controller: one for the current route's "chapterId".
    explicit TrashChapterPage(TrashChapterController* controller = nullptr, QWidget* parent = nullptr);

    TrashChapterController* controller() const;
    QLabel* countLabel() const { return _count; }
    QLabel* titleLabel() const { return _title; }
    EditorLookText* content() const { return _content; }
    // Null when the record does not exist.
    RvHeadButton* moreButton() const { return _more; }
    // Runs the menu entry of the value ("0" copy, "1" restore, "2" delete for good).
    void chooseMore(const QString& value);

private:
    QWidget* buildView(TrashChapterController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QLabel* _count = nullptr;
    QLabel* _title = nullptr;
    EditorLookText* _content = nullptr;
    RvHeadButton* _more = nullptr;
};
