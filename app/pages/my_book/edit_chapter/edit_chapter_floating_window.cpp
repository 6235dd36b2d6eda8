/*
 * Builds a small second editor beside the main one and keeps its look in step with the
 * controller's state. The constructor lays out the bar, name, field and zoom buttons, calls
 * refresh() for the first look, then hands the field to the controller; the destructor takes it
 * back. Taps and focus go out to the controller, and changes of zoom, colour or alignment come
 * back only when refresh() is called.
 */
#include "app/pages/my_book/edit_chapter/edit_chapter_floating_window.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/editor_text_look.h"
#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "app/widgets/writer_typing_state.h"
#include "lumenkit/widgets/gesture/rv_gesture_detector.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace edit_chapter_floating_window {

// Sizes at a zoom of 1; refresh() multiplies the two text sizes by floatingScale. kLeading is a
// share of the text size, so 13 gives 13 * 0.2 = 2.6 of line spacing.
constexpr double kNameSize = 14;
constexpr double kTextSize = 13;
constexpr double kLetterSpacing = 1.5;
constexpr double kLeading = 0.2;
constexpr int kBottomRoom = 40;
constexpr int kIconSide = 16;
constexpr QRgb kGrey = 0xFF9E9E9E;

// The drag handle: three short grey bars.
class DragBars : public QWidget {
public:
    DragBars() { setFixedSize(24, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kGrey));
        // The bars start at 3.5, 7.5 and 11.5 and are 1.6 high, so the last ends at 13.1, inside
        // the 16 px height.
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(4, 3.5 + i * 4, 16, 1.6), 0.8, 0.8);
    }
};

// The field notes its focus for the outline flag and the paste and cut marks, as the main one.
class FloatingEdit : public WriterTextEdit {
public:
    using WriterTextEdit::WriterTextEdit;
    std::function<void()> onFocusIn;
    // Free room under the last line.
    void setBottomRoom(int pixels) { setViewportMargins(0, 0, 0, pixels); }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The base class handles the focus first, so the field is already active when the callback
        // reaches the controller.
        WriterTextEdit::focusInEvent(event);
        if (onFocusIn)
            onFocusIn();
    }
};

VnHeadButton* iconButton(QWidget* icon, const QString& tip, std::function<void()> onTap)
{
    VnHeadButtonOptions options;
    options.tooltip = tip;
    options.size = QSize(24, 24);
    options.onTap = std::move(onTap);
    return new VnHeadButton(icon, options);
}

QWidget* svg(const QString& name)
{
    return new VnSvgImage(QStringLiteral("assets/images/svg/") + name, QColor::fromRgba(kGrey), kIconSide);
}

} // namespace edit_chapter_floating_window

using namespace edit_chapter_floating_window;
using namespace editor_text_look;

EditChapterFloatingWindow::EditChapterFloatingWindow(EditChapterController& controller, WriterTypingState& typing,
                                                     QWidget* parent)
    : QWidget(parent), _controller(&controller)
{
    setObjectName(QStringLiteral("floatingChapterWindow"));
    // 0 stands for no floating chapter. The id stays fixed for the window's life: the page
    // compares it with the state's and makes a new window for another chapter.
    _chapterId = controller.state.floatingChapter ? controller.state.floatingChapter->id : 0;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(2);

    // The callbacks copy this guarded pointer; it turns null when the controller is destroyed, and
    // a later tap then does nothing.
    QPointer<EditChapterController> c(&controller);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    const qint64 id = _chapterId;
    _toMain = iconButton(svg(QStringLiteral("ic_svg_open_in_full.svg")), kToMainTip, [c, id] {
        if (c)
            c->changeChapter(id);
    });
    // The page gives the same drag delegate to its RvFloatingView, which is how a drag on this
    // handle reaches the view around the window.
    _drag = new RvGestureDetector(new DragBars);
    _drag->setToolTip(kDragTip);
    _drag->setCursor(Qt::OpenHandCursor);
    RvFloatingViewDragDelegate* drag = &controller.floatingDrag();
    _drag->onDragStart = [drag](const RvDragStartDetails& d) { drag->onDragStart(d); };
    _drag->onDragUpdate = [drag](const RvDragUpdateDetails& d) { drag->onDragUpdate(d); };
    _drag->onDragEnd = [drag](const RvDragEndDetails& d) { drag->onDragEnd(d); };
    _drag->onDragCancel = [drag] { drag->onDragCancel(); };
    _close = iconButton(new RvGlyphIcon(RvGlyphIcon::Glyph::close, kIconSide - 4, QColor::fromRgba(kGrey)), kCloseTip,
                        [c] {
                            if (c)
                                c->closeFloating();
                        });
    top->addWidget(_toMain);
    // Equal stretches on both sides of the handle keep it centred between the two 24 px buttons.
    top->addStretch(1);
    top->addWidget(_drag);
    top->addStretch(1);
    top->addWidget(_close);
    column->addLayout(top);

    _name = new QLabel;
    _name->setTextFormat(Qt::PlainText);
    _name->setWordWrap(true);
    column->addWidget(_name);

    // The local keeps the derived type because onFocusIn and setBottomRoom() belong to
    // FloatingEdit, while _edit is a plain WriterTextEdit pointer.
    auto* edit = new FloatingEdit(controller.formatter());
    _edit = edit;
    _edit->setPlaceholderText(kHint);
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 38); border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // The document takes ownership of the layout; _layout is kept only so that refresh() can
    // change its line spacing.
    _layout = new WriterDocumentLayout(_edit->document());
    _edit->document()->setDocumentLayout(_layout);
    edit->setBottomRoom(kBottomRoom);
    // The typing state is captured by reference, so it must outlive the field.
    _edit->onBeforePaste = [&typing] { typing.isPasting = true; };
    _edit->onBeforeCut = [&typing] { typing.isCutting = true; };
    edit->onFocusIn = [c] {
        if (c)
            c->onFloatingFocused();
    };
    column->addWidget(_edit, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    _zoomOut = iconButton(svg(QStringLiteral("ic_svg_zoom_out.svg")), kZoomOutTip, [c] {
        if (c)
            c->zoomFloating(false);
    });
    _zoomIn = iconButton(svg(QStringLiteral("ic_svg_zoom_in.svg")), kZoomInTip, [c] {
        if (c)
            c->zoomFloating(true);
    });
    bottom->addWidget(_zoomOut);
    bottom->addWidget(_zoomIn);
    bottom->addStretch(1);
    column->addLayout(bottom);

    // Its own undo history: undoing in the window never touches the main editor's text.
    _undo = new MyUndoHistoryController(this);
    _field = new WriterTextEditField(_edit, _undo, this);
    // The layout and field must exist by now, since refresh() uses them. The controller receives
    // the field only after its fonts, colours and alignment are set.
    refresh();
    controller.attachFloatingField(_field);
}

EditChapterFloatingWindow::~EditChapterFloatingWindow()
{
    // When the page swaps windows, the old one is deleted later, after the new one has attached
    // its field. Without this comparison the old destructor would detach the new field.
    if (_controller && _controller->floatingField() == _field)
        _controller->attachFloatingField(nullptr);
}

void EditChapterFloatingWindow::refresh()
{
    if (!_controller)
        return;
    const EditChapterState& s = _controller->state;
    const double scale = s.floatingScale;
    const QColor text = s.textColor.value_or(Qt::black);
    // Without a hint colour of its own, the placeholder takes the text colour at 60 % opacity.
    const QColor hint = s.hintColor.value_or(ThemeUtils::withOpacity(text, 0.6));
    if (s.floatingChapter && _name->text() != s.floatingChapter->name)
        _name->setText(s.floatingChapter->name);
    // At a scale of 1.5 the name is 21 and the text below 19.5.
    QFont nameFont = textFont(font(), kNameSize * scale, true, 0);
    nameFont.setWeight(QFont::Bold);
    // The page calls refresh() at each build while the window stays, so fonts and palettes are set
    // only where they differ.
    setFontIfChanged(_name, nameFont);
    QPalette namePalette = _name->palette();
    namePalette.setColor(QPalette::WindowText, text);
    setPaletteIfChanged(_name, namePalette);

    const double size = kTextSize * scale;
    setFontIfChanged(_edit, textFont(font(), size, false, kLetterSpacing));
    setPaletteIfChanged(_edit, textPalette(_edit->palette(), text, hint));
    // The viewport is a widget of its own, on which the text is drawn, so it gets the colours too.
    setPaletteIfChanged(_edit->viewport(), textPalette(_edit->viewport()->palette(), text, hint));
    _layout->setLineSpacing(size * kLeading);
    _edit->setCaretHeight(size * kLineBoxFactor);
    QTextOption option = _edit->document()->defaultTextOption();
    // Justified wins when both flags are set; with neither, the text is left-aligned.
    const Qt::Alignment align = s.contentJustify ? Qt::AlignJustify : s.contentCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    // Setting the option lays the whole document out again, so an unchanged alignment is skipped.
    // Starting from the current option keeps its other settings.
    if (option.alignment() != align) {
        option.setAlignment(align);
        _edit->document()->setDefaultTextOption(option);
    }
}
