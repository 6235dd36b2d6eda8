/*
 * Links the controller's mark signals to the shared bubble popup. A request builds a label through
 * contentFor() and shows it at the given anchor; a close request, or this object's end, closes the
 * popup.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_mark_bubble.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/text_lines.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/global_pop.h"

#include <QLabel>

EditChapterMarkBubble::EditChapterMarkBubble(EditChapterController& controller, QObject* owner)
    : QObject(owner), _controller(&controller)
{
    connect(&controller, &EditChapterController::markBubbleRequested, this,
            [this](QPoint anchor, const QString& text, const FuBiBox& mark) {
                // The tap comes after this handler has returned, so it keeps its own guarded
                // pointer and a copy of the mark.
                QPointer<EditChapterController> editor = _controller;
                showBubblePopup(QColor::fromRgba(ThemeUtils::getLightColor()), contentFor(text), anchor,
                                [editor, mark] {
                                    // The bubble closes first, so it is not left over the dialog.
                                    closeBubblePopup();
                                    if (editor)
                                        editor->editBiaoJi(mark);
                                },
                                kToolTip);
            });
    connect(&controller, &EditChapterController::closeBubbleRequested, this, [] { closeBubblePopup(); });
}

// The page is left: its bubble goes with it.
EditChapterMarkBubble::~EditChapterMarkBubble() { closeBubblePopup(); }

QWidget* EditChapterMarkBubble::contentFor(const QString& text)
{
    auto* label = new QLabel;
    // A mark's title and note are the author's text, never markup.
    label->setTextFormat(Qt::PlainText);
    // The label and TextLines::fit() must use the same font, or the line breaks measured here
    // would not match the drawn text.
    QFont font = label->font();
    font.setPixelSize(kFontSize);
    label->setFont(font);
    label->setText(TextLines::fit(text, font, kMaxWidth, kMaxLines, QTextOption::WrapAtWordBoundaryOrAnywhere)
                       .lines.join(QLatin1Char('\n')));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}
