/*
 * Shows the book form in a modal dialog, for a new or an existing book, and carries input between
 * its widgets and BookFormController. Typed texts reach the controller only when save() calls
 * takeTexts(), while a cover change goes to it at once and returns through coverChanged to
 * showCover(). The dialog's right button and submitting a single-line field both end in save(). It
 * closes the dialog only after the store succeeded, so a refused save leaves the typed texts in
 * place.
 */
#include "app/pages/my_book/book_form_dialog.h"

#include "app/config/global.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_form_controller.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "platform/desktop/desktop_services.h"
#include "platform/state/registry.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace book_form_dialog_detail {

// The clickable cover of the form.
class CoverButton : public QWidget {
public:
    explicit CoverButton(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), _onTap(std::move(onTap))
    {
        setFixedSize(BookFormView::kCoverWidth, BookFormView::kCoverHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(BookFormView::kPickTitle);
    }

    void setPicture(const QString& path)
    {
        // A file that cannot be decoded gives a null image, and the placeholder resource is drawn
        // in its place.
        QImage image(path);
        _picture = image.isNull() ? QImage(BookFormController::kPlaceholderCover) : image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        p.setClipPath(clip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is scaled to cover the whole button, and the clip cuts what overflows: a
        // square picture in a taller box takes the box's height and loses width.
        p.drawImage(RvImage::fittedRect(_picture.deviceIndependentSize(), QRectF(rect()), Qt::KeepAspectRatioByExpanding),
                    _picture);
        if (hasFocus()) {
            // With the clip still on, the ring's rounded edge would be cut. The inset of 1 keeps
            // the 2 wide pen inside the widget.
            p.setClipping(false);
            p.setPen(QPen(palette().highlight().color(), 2));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the cover does nothing, so a press can be abandoned by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            _onTap();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> _onTap;
    QImage _picture;
};

RvTextFiled* makeField(const QString& hint, const QString& text, bool multiline, std::function<void()> onSubmit)
{
    RvTextFiledOptions options;
    options.hintText = hint;
    options.initialText = text;
    options.multiline = multiline;
    if (multiline)
        options.maxLines = 8;
    // The submitted text is dropped because save() reads all four fields itself. An empty
    // onSubmit, as for the description, leaves the option unset.
    if (onSubmit)
        options.onSubmitted = [onSubmit = std::move(onSubmit)](const QString&) { onSubmit(); };
    return new RvTextFiled(options);
}

QLabel* rowLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // A fixed format keeps QLabel from detecting markup in the text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void showFormDialog(const QString& title, const QString& rightText, std::function<BookFormController*()> makeForm,
                    std::function<void()> onDismiss)
{
    // The options need a save callback before the view exists, so both lambdas share this holder.
    // The builder fills it, and the QPointer turns null when the view is destroyed, which makes a
    // late tap harmless.
    auto form = std::make_shared<QPointer<BookFormView>>();
    RvCustomDialogOptions options;
    options.title = title;
    options.rightBtnText = rightText;
    // The right button must not close the dialog by itself, as save() may be refused; it closes
    // the route on success.
    options.closeWhenTapRight = false;
    options.barrierDismissible = false;
    options.onRightTap = [form] {
        if (*form)
            (*form)->save();
    };
    options.onDismiss = std::move(onDismiss);
    // The form's card fills the dialog between the title and the buttons.
    options.expandContent = true;
    if (RvOverlayHost* overlay = RvOverlayHost::global(); overlay && overlay->host()) {
        // The size is capped by the host: in a 1200 by 600 host the dialog is 700 by 600. Without
        // a host the option defaults stay.
        options.width = std::min(overlay->host()->width(), 700);
        options.height = std::min(overlay->host()->height(), 650);
    }
    // makeForm runs only when the content is built, so an edited book is read from the store at
    // that moment.
    RvDialog::showCustomDialog([form, makeForm = std::move(makeForm)] {
        auto* view = new BookFormView(makeForm());
        *form = view;
        return static_cast<QWidget*>(view);
    }, options);
}

} // namespace book_form_dialog_detail

using namespace book_form_dialog_detail;

void addBookDialog(qint64 pid, std::function<void()> onDismiss)
{
    showFormDialog(u"新建作品"_s, u"保存"_s,
                   [pid] { return BookFormController::forNewBook(pid, Global::getCoverImagePath()); },
                   std::move(onDismiss));
}

void editBookDialog(qint64 bookId, std::function<void()> onDismiss)
{
    showFormDialog(u"修改作品信息"_s, u"确认"_s,
                   [bookId] { return BookFormController::forBook(bookId, Global::getCoverImagePath()); },
                   std::move(onDismiss));
}

BookFormView::BookFormView(BookFormController* controller, QWidget* parent) : QWidget(parent), _controller(controller)
{
    // The view takes ownership, so the controller goes with the form and its destructor deletes a
    // pick that was never saved.
    _controller->setParent(this);
    setObjectName(u"bookForm"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QWidget;
    outer->addWidget(RvDialogParts::scrollArea(card));

    auto save = [this] { this->save(); };
    _cover = new CoverButton([this] { onCoverTap(); });
    _name = makeField(u"必填"_s, _controller->name, false, save);
    _author = makeField(u"选填"_s, _controller->author, false, save);
    _label = makeField(u"选填"_s, _controller->label, false, save);
    _description = makeField(u"选填"_s, _controller->description, true, {});
    _description->setMinimumHeight(140);

    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Beside the cover, the single-line rows, each with its divider below.
    int row = 0;
    for (const auto& [title, field] : {std::pair{u"书名："_s, _name}, {u"作者："_s, _author}, {u"标签："_s, _label}}) {
        grid->addWidget(rowLabel(title), row, 1);
        grid->addWidget(field, row++, 2);
        grid->addWidget(new RvDivider, row++, 1, 1, 2);
    }
    // An empty row takes what the cover needs below the rows.
    grid->addWidget(_cover, 0, 0, row + 1, 1, Qt::AlignTop);
    // Three fields with dividers fill rows 0 to 5, so row is 6 here and the cover spans 0 to 6.
    // The description's label then takes row 7, its field row 8, and row 9 stretches to absorb
    // spare height.
    ++row;
    grid->addWidget(rowLabel(u"简介："_s), row++, 0, 1, 3);
    grid->addWidget(_description, row++, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    connect(_controller, &BookFormController::coverChanged, this, &BookFormView::showCover);
    showCover();
    setTabOrder(_name, _author);
    setTabOrder(_author, _label);
    setTabOrder(_label, _description);
    setTabOrder(_description, _cover);
    // Focus waits for the next event loop pass, since the view is not yet in its dialog while the
    // constructor runs. With _name as context the call is dropped if the field is gone.
    QTimer::singleShot(0, _name, [name = _name] { name->setFocus(); });
}

void BookFormView::showCover()
{
    // The cast holds because the constructor creates _cover as a CoverButton.
    static_cast<CoverButton*>(_cover)->setPicture(_controller->shownCover());
}

void BookFormView::takeTexts()
{
    _controller->name = _name->controller()->text();
    _controller->author = _author->controller()->text();
    _controller->label = _label->controller()->text();
    _controller->description = _description->controller()->text();
}

void BookFormView::save()
{
    // A submit that arrives when the form is no longer shown is ignored; for a new book each
    // successful save adds another row.
    if (!isVisible())
        return;
    takeTexts();
    const platform::Status saved = _controller->saveBook();
    if (!saved.ok()) {
        RvToast::showNormal(saved.error());
        return;
    }
    // An open detail page shows the edited book at once.
    if (!_controller->isNew()) {
        // The detail controller is found only while its page is registered; otherwise nothing
        // needs reloading.
        if (auto* detail = platform::state::Registry::instance().findOrNull<BookDetailController>())
            detail->getBookDetail();
    }
    RvModalRoute::closeRouteOf(this);
}

void BookFormView::onCoverTap()
{
    // A new book goes straight to the file picker, even to replace an earlier pick; the choice
    // between removing and replacing is offered only for an existing book with a cover.
    if (_controller->isNew() || !_controller->hasCover()) {
        pickCover();
        return;
    }
    // The list's answer may come after the form has closed, hence the guarded pointer.
    QPointer<BookFormView> self(this);
    RvDialog::showListDialog({u"删除封面"_s, u"更换封面"_s}, [self](int index, const QVariant&) {
        if (!self)
            return;
        if (index == 0)
            self->_controller->removeCover();
        else
            self->pickCover();
    });
}

void BookFormView::pickCover()
{
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs)
        return;
    QPointer<BookFormView> self(this);
    dialogs->openFile(kPickTitle, {u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s, u"bmp"_s, u"gif"_s}, this,
                      [self](std::optional<QString> path) {
                          // An absent path means that no file was chosen, and the cover stays as
                          // it was.
                          if (!self || !path)
                              return;
                          // Success needs no handling here, as the controller's coverChanged
                          // already repaints the cover.
                          const platform::Status copied = self->_controller->pickCover(*path);
                          if (!copied.ok())
                              RvToast::showNormal(copied.error());
                      });
}
