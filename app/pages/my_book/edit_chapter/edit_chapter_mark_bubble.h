#pragma once
// Shows the editor's mark bubble on the window: when the caret comes to rest in a mark, the
// controller asks for it with the mark's text and the point 10 px above the caret; the text shows in
// white (size 14, at most 3 lines of at most 300 px, cut with an ellipsis) in a bubble of the accent
// colour whose tooltip is "修改标记", and a tap on it closes it and opens the edit-mark dialog. The
// controller's close request, and the page going, remove it.
#include <QObject>
#include <QPointer>
#include <QString>

class EditChapterController;
class QWidget;

class EditChapterMarkBubble : public QObject {
    Q_OBJECT
public:
    static inline const QString kToolTip = QStringLiteral("修改标记");
    static constexpr int kFontSize = 14;
    static constexpr int kMaxWidth = 300;
    static constexpr int kMaxLines = 3;

    // Lives as long as `owner` (the editor page).
    EditChapterMarkBubble(EditChapterController& controller, QObject* owner);
    ~EditChapterMarkBubble() override;

    // The bubble's content: the text as it is shown.
    static QWidget* contentFor(const QString& text);

private:
    QPointer<EditChapterController> _controller;
};
