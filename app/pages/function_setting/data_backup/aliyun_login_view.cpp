/*
 * Builds the QR login dialog and keeps it in step with AliYunLoginController. The controller emits
 * changed(), refresh() copies its state into the labels, the picture and the refresh button, and
 * the picture widget loads a new image only when the address differs. showDialog() wraps the
 * caller's callback so that a finished login is handed over before the dialog is closed. The view
 * owns the controller, and its polling is stopped both when the route closes and when the view is
 * destroyed.
 */
#include "app/pages/function_setting/data_backup/aliyun_login_view.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/close_dialog_button.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace aliyun_login_view {

constexpr int kSpinnerSize = 50;

QColor textColor()
{
    return ThemeUtils::isDarkMode() ? QColor(0xFFE0E0E0) : QColor(0xFF333333);
}

// A band across the dialog: centred plain text on a faint background.
QLabel* band(const QString& text, int pixelSize, const QColor& color, const QColor& background)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    // A fully transparent background is not filled at all, so the status band shows whatever lies
    // behind it.
    label->setAutoFillBackground(background.alpha() > 0);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    label->setContentsMargins(12, 8, 12, 8);
    return label;
}

} // namespace aliyun_login_view

namespace alv = aliyun_login_view;

// ---- The QR picture -------------------------------------------------------------------------------

AliYunQrPicture::AliYunQrPicture(int side, QWidget* parent) : QWidget(parent), _spin(new QTimer(this))
{
    setFixedSize(side, side);
    _spin->setInterval(50);
    // Each tick turns the ring by 30 degrees, so a full turn takes 12 ticks of 50 ms, about 600
    // ms.
    connect(_spin, &QTimer::timeout, this, [this] {
        _angle = (_angle + 30) % 360;
        update();
    });
    // The widget owns the effect, and setDimmed() casts graphicsEffect() back to this type without
    // a check, so no other effect may be installed here.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

AliYunQrPicture::~AliYunQrPicture()
{
    dropImage();
}

void AliYunQrPicture::dropImage()
{
    // A picture deleted while it loads reports "loaded" from its destructor; by then nothing here
    // may listen any more.
    if (_image) {
        disconnect(_image, nullptr, this, nullptr);
        delete _image;
        _image = nullptr;
    }
}

void AliYunQrPicture::setAddress(const QString& address)
{
    // refresh() passes the address again on every state change; without this check a status poll
    // would throw the picture away and load it anew.
    if (address == _address)
        return;
    _address = address;
    dropImage();
    _spin->stop();
    if (!address.isEmpty()) {
        RvImageOptions options;
        options.imageType = ImageType::http;
        options.width = width();
        options.height = height();
        options.fit = Qt::KeepAspectRatio;
        auto* image = new RvImage(address, options, this);
        image->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until it is shown.
        image->show();
        _image = image;
        // The picture may already be there when the constructor returns; only one that still shows
        // its placeholder needs the spinner.
        if (image->shown() == RvImage::Shown::Placeholder)
            _spin->start();
        connect(image, &RvImage::loaded, this, [this] {
            _spin->stop();
            update();
        });
    }
    update();
}

void AliYunQrPicture::setDimmed(bool dimmed)
{
    _dimmed = dimmed;
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(dimmed ? 0.1 : 1.0);
}

bool AliYunQrPicture::isLoading() const
{
    return _spin->isActive();
}

void AliYunQrPicture::paintEvent(QPaintEvent*)
{
    if (!isLoading())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(alv::textColor());
    pen.setWidthF(4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen is 4 wide and half of it falls outside the arc's rectangle, hence the inset of 2: at
    // a side of 200 the ring starts at 75 + 2 = 77 and measures 46.
    const QRectF ring((width() - alv::kSpinnerSize) / 2.0 + 2, (height() - alv::kSpinnerSize) / 2.0 + 2,
                      alv::kSpinnerSize - 4, alv::kSpinnerSize - 4);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus sign makes the
    // growing angle turn clockwise.
    painter.drawArc(ring, -_angle * 16, 270 * 16);
}

// ---- The view -------------------------------------------------------------------------------------

AliYunLoginView::AliYunLoginView(std::function<void(const AliYunLogin&)> onLogin, bool startNow, QWidget* parent)
    : QWidget(parent), _controller(new AliYunLoginController(std::move(onLogin), this))
{
    setObjectName(QStringLiteral("aliYunLoginView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(14);
    const QColor faint = ThemeUtils::isDarkMode() ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 10);
    column->addWidget(alv::band(kHint, 15, alv::textColor(), faint));
    _status = alv::band(QString(), 14, QColor(ThemeUtils::getLightColor()), QColor(Qt::transparent));
    column->addWidget(_status);
    _picture = new AliYunQrPicture(kPictureSize);
    column->addWidget(_picture, 0, Qt::AlignHCenter);
    QPointer<AliYunLoginController> controller(_controller);
    // The callback lives in the button, the controller in the view; the guarded pointer turns a
    // press into nothing once the controller is gone.
    _refresh = new RvSmallButton(QString(), false, [controller](bool) {
        if (controller)
            controller->refreshCode();
    });
    column->addWidget(_refresh, 0, Qt::AlignHCenter);
    connect(_controller, &AliYunLoginController::changed, this, &AliYunLoginView::refresh);
    // Connected and filled before the first request, so no change of state is missed and the
    // widgets start from the controller's initial state.
    refresh();
    if (startNow)
        _controller->refreshCode();
}

AliYunLoginView::~AliYunLoginView()
{
    _controller->close();
}

void AliYunLoginView::refresh()
{
    const AliYunLoginViewState& state = _controller->state;
    _status->setText(state.statusText());
    _picture->setAddress(state.qrCodeUrl);
    _picture->setDimmed(state.expired);
    _refresh->label()->setText(state.buttonText());
    _refresh->setVisible(state.expired);
}

void AliYunLoginView::showDialog(std::function<void(const AliYunLogin&)> onLogin, std::function<void()> onClosed)
{
    // The view this dialog holds; once it is gone a late login closes nothing.
    auto view = std::make_shared<QPointer<AliYunLoginView>>();
    auto handOver = [view, onLogin = std::move(onLogin)](const AliYunLogin& login) {
        // The login goes out first, as closing the route makes the dialog's own closing callbacks
        // run.
        if (onLogin)
            onLogin(login);
        if (*view)
            RvModalRoute::closeRouteOf(view->data());
    };
    RvCustomDialogOptions options;
    options.width = kDialogWidth;
    options.customBottomPadding = 0;
    options.customTopPadding = 0;
    options.isShowLeft = false;
    options.isShowRight = false;
    options.onDismiss = std::move(onClosed);
    RvDialog::showCustomDialog(
        [view, handOver] {
            auto* content = new QWidget;
            content->setFixedWidth(kDialogWidth);
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* loginView = new AliYunLoginView(handOver);
            *view = loginView;
            auto* close = new CloseDialogButton([content] { RvModalRoute::closeRouteOf(content); });
            auto* top = new QHBoxLayout;
            top->setContentsMargins(0, 4, 4, 0);
            top->addStretch(1);
            top->addWidget(close);
            column->addLayout(top);
            column->addWidget(loginView);
            return content;
        },
        options);
    // The poll ends the moment the dialog closes, not only when its view is deleted later.
    if (RvOverlayHost* overlay = RvOverlayHost::global(); overlay && *view) {
        // This relies on the builder above having run by the time showCustomDialog() returns;
        // otherwise the view pointer is still empty and the connection is skipped. The route just
        // opened is expected on top.
        if (RvModalRoute* route = overlay->topRoute())
            QObject::connect(route, &RvModalRoute::closed, view->data()->controller(), &AliYunLoginController::close);
    }
}
