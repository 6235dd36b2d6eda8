/*
 * Builds a reader of fixed width over a chapter's text and shows it in a custom dialog. show sizes
 * the card and hands the dialog a builder that calls makeReader, whose locate callback needs the
 * finished reader to find the route to close.
 */
#include "app/pages/my_book/book_reader/read_chapter_dialog.h"

#include "app/pages/my_book/book_reader/novel_reader_view.h"
#include "app/pages/my_book/book_reader/phone_shell_container.h"
#include "app/pages/my_book/book_reader/read_preview.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace read_chapter_dialog {

NovelReaderView* makeReader(const QString& content, const QString& title, std::function<void(int, int)> locate)
{
    // The reader closes its own dialog; it is known once made.
    auto self = std::make_shared<QPointer<NovelReaderView>>();
    NovelReaderView::Inputs inputs;
    inputs.content = [content] { return content; };
    inputs.title = title;
    inputs.geometry = ReaderGeometry::ofWidth(kPhoneWidth);
    inputs.style = ReadPreview::pageStyle(inputs.geometry);
    inputs.caretOffset = 0;
    inputs.onPageChanged = &ReadPreview::tracePageChange;
    // This callback is built before the reader exists, so it captures a shared holder that is
    // filled after construction. The QPointer in it reads null once the reader is destroyed.
    inputs.onLocate = [self, locate = std::move(locate)](const PageInfo& page) {
        if (*self)
            RvModalRoute::closeRouteOf(*self);
        if (!locate)
            return;
        // The range is copied because `page` is only borrowed for this call. The timer has no
        // context object, so it does not depend on the reader surviving.
        QTimer::singleShot(0, [locate, start = page.start, end = page.end] { locate(start, end); });
    };
    auto* reader = new NovelReaderView(std::move(inputs));
    *self = reader;
    return reader;
}

void show(const QString& content, const QString& title, std::function<void(int start, int end)> locate)
{
    RvCustomDialogOptions options;
    options.isShowLeft = false;
    options.isShowRight = false;
    options.customTopPadding = kPadding;
    options.customBottomPadding = kPadding;
    // 300 + 4 + 8 + 2 * 16 = 344 pixels.
    options.width = kPhoneWidth + PhoneShellContainer::kShadowOffset + PhoneShellContainer::kShadowBlur + 2 * kPadding;
    RvDialog::showCustomDialog([content, title, locate = std::move(locate)] { return makeReader(content, title, locate); },
                               options);
}

} // namespace read_chapter_dialog
