/*
 * Hosts the paged reader in a scroll area and wires it to the chapter editor found through the app
 * context. The callbacks look the editor up again each time they run, so they cope with it being
 * absent. Editor changes reach the reader through the watchers, while width and theme changes go
 * through refreshLook, which recomputes geometry and text style together.
 */
#include "app/pages/my_book/book_reader/read_preview.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/book_reader/read_preview_editor.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "app/utils/theme_utils.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// With info as the lowest level enabled by default, the qCDebug lines of this category are dropped
// until a logging rule turns them on.
Q_LOGGING_CATEGORY(lcReadPreview, "pennova.reader", QtInfoMsg)

namespace read_preview {

QString editorTitle(const AppContext& app) { return app.readPreviewEditor ? app.readPreviewEditor->title() : QString(); }

} // namespace read_preview

PageTextStyle ReadPreview::pageStyle(const ReaderGeometry& geometry)
{
    // The colour is resolved at the moment of the call, so a style already handed to a reader
    // keeps its old colour until refreshLook passes a new one.
    return PageTextStyle::reading(geometry.fontSize, kLineHeight,
                                  QColor::fromRgba(ThemeUtils::isDarkMode() ? kTextNight : kTextDay));
}

QString ReadPreview::pageChangeLine(int page, int count)
{
    return QStringLiteral("当前页：%1 / 总页数：%2").arg(page).arg(count);
}

void ReadPreview::tracePageChange(int page, int count) { qCDebug(lcReadPreview).noquote() << pageChangeLine(page, count); }

ReadPreview::ReadPreview(AppContext& app, QWidget* parent) : QWidget(parent), _app(app), _scroll(new QScrollArea(this))
{
    // The pane has not been laid out yet, so this width is provisional; resizeEvent replaces the
    // geometry when the width changes.
    const ReaderGeometry geometry = ReaderGeometry::forAvailableWidth(width());
    NovelReaderView::Inputs inputs;
    // The content is read from whichever editor runs when the pages are cut.
    AppContext* context = &app;
    // The lambda holds a plain pointer to the context, which therefore has to outlive the reader.
    inputs.content = [context] { return context->readPreviewEditor ? context->readPreviewEditor->content() : QString(); };
    inputs.title = read_preview::editorTitle(app);
    inputs.caretOffset = app.readPreviewEditor ? app.readPreviewEditor->caretOffset() : 0;
    inputs.style = pageStyle(geometry);
    inputs.geometry = geometry;
    inputs.onPageChanged = &tracePageChange;
    inputs.onLocate = [context](const PageInfo& page) {
        // On the next turn, once the menu has closed.
        QTimer::singleShot(0, [context, start = page.start, end = page.end] {
            if (context->readPreviewEditor)
                context->readPreviewEditor->selectRange(start, end);
        });
    };
    _reader = new NovelReaderView(std::move(inputs));

    _scroll->setFrameShape(QFrame::NoFrame);
    // setWidget turns on the reader's autoFillBackground, so switching it off has to come after
    // this call.
    _scroll->setWidget(_reader);
    // The reader keeps its own size instead of being stretched to the viewport, which is what lets
    // the scroll bars appear in a small pane.
    _scroll->setWidgetResizable(false);
    // The scroll area fills its widget's ground; the pane's own shows around the phone instead.
    _reader->setAutoFillBackground(false);
    _scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);

    if (ReadPreviewEditor* editor = app.readPreviewEditor) {
        QPointer<NovelReaderView> reader(_reader);
        // Only the editor present at construction is watched. The QPointer guards the callbacks
        // against a reader that is already gone.
        editor->watch(_reader, {
            .title = [reader, context] {
                if (reader)
                    reader->setTitle(read_preview::editorTitle(*context));
            },
            .content = [reader] {
                if (reader)
                    reader->contentChanged();
            },
            .caret = [reader, context] {
                if (reader && context->readPreviewEditor)
                    reader->setCaretOffset(context->readPreviewEditor->caretOffset());
            },
        });
    }
}

void ReadPreview::refreshLook()
{
    const ReaderGeometry geometry = ReaderGeometry::forAvailableWidth(width());
    _reader->setLook(pageStyle(geometry), geometry);
}

void ReadPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The geometry depends on the width alone, so a change of height only alters how much of the
    // phone is visible and needs no new look.
    if (event->size().width() != event->oldSize().width())
        refreshLook();
}

void registerReadSideTab(SideTabPanels& panels, AppContext& app)
{
    // The factory captures `app` by reference, so `app` must still exist whenever a panel is
    // created.
    panels.add(
        QStringLiteral("read"), [&app](const SideTabInputs&) -> QWidget* { return new ReadPreview(app); },
        [](QWidget* panel, const SideTabInputs&) {
            if (auto* preview = qobject_cast<ReadPreview*>(panel))
                preview->refreshLook();
        });
}
