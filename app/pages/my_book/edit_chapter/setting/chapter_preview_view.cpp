/*
 * Builds the pinned chapter pane: a title row with a close button over a text edit that has its
 * own document layout. The constructor wires the widgets to the controller and hands it the text
 * field. From then on refresh() copies the controller's state into the widgets, while
 * eventFilter() reports focus and height the other way. After construction the controller is
 * reached only through guarded pointers that are checked first, since either side may be destroyed
 * before the other.
 */
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_view.h"

#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/editor_text_look.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_controller.h"
#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "app/widgets/writer_typing_state.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace editor_text_look;

namespace chapter_preview_view {

constexpr int kCloseIconSize = 16;
constexpr int kCloseButtonSize = 28;
constexpr int kSidePadding = 12;

// Grey at 60 %, whatever the theme.
QColor closeIconColor() { return QColor(128, 128, 128, 153); }

} // namespace chapter_preview_view

using namespace chapter_preview_view;

VnWriterFormatter& chapterPreviewFormatter(EditChapterController& editor) { return editor.formatter(); }

ChapterPreviewPane::ChapterPreviewPane(ChapterPreviewController& controller, VnWriterFormatter& formatter,
                                       WriterTypingState& typing, QWidget* parent)
    : QWidget(parent), _controller(&controller)
{
    setObjectName(QStringLiteral("chapterPreviewPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSidePadding, 8, 0, 0);
    layout->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 4, 0);
    titleRow->setSpacing(4);
    _title = new QLabel;
    // Plain text keeps a chapter name that contains tags from being rendered as rich text.
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    titleRow->addWidget(_title, 1);
    _closeIcon = new RvGlyphIcon(RvGlyphIcon::Glyph::close, kCloseIconSize, closeIconColor());
    // The lambdas below hold this guarded pointer instead of the reference, so a click or a sync
    // signal that comes after the controller is gone does nothing.
    QPointer<ChapterPreviewController> guard(&controller);
    _close = new RvIconButton(_closeIcon, kCloseButtonSize, [guard] {
        if (guard)
            guard->cancelFixSizeBar();
    }, false, kCloseTip);
    _close->setToolTip(kCloseTip);
    titleRow->addWidget(_close, 0, Qt::AlignTop);
    layout->addLayout(titleRow);

    _edit = new WriterTextEdit(formatter);
    _layout = new WriterDocumentLayout(_edit->document());
    // QPlainTextEdit needs a layout derived from QPlainTextDocumentLayout. The document takes this
    // one over; _layout is kept so that refresh() can set the line spacing and bottom padding on
    // it.
    _edit->document()->setDocumentLayout(_layout);
    _edit->document()->setDocumentMargin(0);
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _edit->setCenterOnScroll(false);
    _edit->setPlaceholderText(kHint);
    _edit->setAutoFillBackground(false);
    _edit->viewport()->setAutoFillBackground(false);
    // The flags are raised before the edit changes the text. The typing state is captured by
    // reference, so it has to outlive the pane.
    _edit->onBeforePaste = [&typing] { typing.isPasting = true; };
    _edit->onBeforeCut = [&typing] { typing.isCutting = true; };
    // The thumb is always shown and can be dragged.
    _edit->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 90); border-radius: 5px; min-height: 60px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    layout->addWidget(_edit, 1);
    // Focus arrives at the edit itself, but the height of the visible text changes on its
    // viewport, so the filter sits on both.
    _edit->installEventFilter(this);
    _edit->viewport()->installEventFilter(this);

    _field = new WriterTextEditField(_edit, &controller.undoHistory(), this);
    controller.attachField(_field);
    // After a sync the pane reads its chapter again.
    if (auto* home = RouteEx::findOrNull<HomeController>())
        connect(home, &HomeController::editPageDataRefreshNeeded, this, [guard] {
            if (guard)
                guard->refreshData();
        });
}

ChapterPreviewPane::~ChapterPreviewPane()
{
    // The controller may outlive the pane by a turn of the event loop; it must not reach the field.
    if (_controller && _controller->field() == _field)
        _controller->attachField(nullptr);
}

bool ChapterPreviewPane::eventFilter(QObject* watched, QEvent* event)
{
    if (_controller) {
        if (watched == _edit && event->type() == QEvent::FocusIn)
            _controller->onFocusIn();
        else if (watched == _edit->viewport() && event->type() == QEvent::Resize)
            _controller->reportPaneHeight(double(_edit->viewport()->height()));
    }
    // The events are only observed: the base class result lets them go on to the edit and its
    // viewport.
    return QWidget::eventFilter(watched, event);
}

// Can be called as often as the controller rebuilds: the title, fonts, palettes and alignment are
// set only when they differ from what the widgets already have. Colours and spacings that the
// state leaves unset get defaults here.
void ChapterPreviewPane::refresh()
{
    if (!_controller)
        return;
    const ChapterPreviewState& s = _controller->state;
    const double size = _controller->fontSize();
    const QColor text = s.textColor.value_or(Qt::black);
    // Without a hint colour of its own the placeholder uses the text colour at 60 %.
    const QColor hint = s.hintColor.value_or(ThemeUtils::withOpacity(text, 0.6));
    const double spacing = s.charSpacing.value_or(0);

    const QString name = s.chapter ? s.chapter->name : QString();
    if (_title->text() != name)
        _title->setText(name);
    setFontIfChanged(_title, textFont(font(), size * kLineBoxFactor, false, spacing));
    QPalette titlePalette = _title->palette();
    titlePalette.setColor(QPalette::WindowText, text);
    setPaletteIfChanged(_title, titlePalette);

    setFontIfChanged(_edit, textFont(font(), size, false, spacing));
    setPaletteIfChanged(_edit, textPalette(_edit->palette(), text, hint));
    setPaletteIfChanged(_edit->viewport(), textPalette(_edit->viewport()->palette(), text, hint));
    _layout->setLineSpacing(s.lineSpacing.value_or(0));
    // Half the pane's height: a height of 600 gives 300 of room under the last line. Until a
    // height is known there is none.
    _layout->setBottomPadding(s.paneHeight ? *s.paneHeight / 2 : 0);
    // The caret keeps the line's own height while the field is empty, so that it matches the hint.
    _edit->setCaretHeight(s.empty ? std::nullopt : std::optional<qreal>(size * kLineBoxFactor));
    QTextOption option = _edit->document()->defaultTextOption();
    // Justified text wins over centred text when both are set; with neither the text is
    // left-aligned.
    const Qt::Alignment align = s.justifyContent ? Qt::AlignJustify : s.centerContent ? Qt::AlignHCenter : Qt::AlignLeft;
    // Setting the default option makes the document lay itself out again, so it is left alone
    // while the alignment stays the same.
    if (option.alignment() != align) {
        option.setAlignment(align);
        _edit->document()->setDefaultTextOption(option);
    }
    // With no chapter there is nothing to type into, so the field only accepts input while one is
    // held.
    _edit->setReadOnly(!s.chapter);
}
