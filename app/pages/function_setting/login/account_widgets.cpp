/*
 * Builds the shared parts of the account forms and closes their pages. A page fills a formColumn
 * with inputRow rows, and formBody sets that content under the logo with the consent row at the
 * foot. The factories return widgets without a parent, which the layout they are added to then
 * adopts. Consent is read and written through the page's controller, and its closeRequested signal
 * leads through closeOnRequest to closeRoute, which pops the navigator.
 */
#include "app/pages/function_setting/login/account_widgets.h"

#include "app/config/web_pages.h"
#include "app/pages/function_setting/login/account_page_controller.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_count_down_button.h"
#include "lumenkit/widgets/button/rv_underline_button.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "platform/state/navigator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace account_widgets_detail {

QColor accountMainTextColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

QLabel* accountLabel(const QString& text, int pixelSize, const QColor& color, bool bold = false)
{
    auto* l = new QLabel(text);
    // Plain text keeps Qt from reading markup into the string.
    l->setTextFormat(Qt::PlainText);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    if (bold)
        font.setWeight(QFont::Bold);
    l->setFont(font);
    QPalette palette = l->palette();
    // The colour goes in through the palette, as WindowText is the role a QLabel draws its text
    // with.
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

// The logo on its white rounded square.
class LogoBox : public QWidget {
public:
    explicit LogoBox(int side) : _side(side) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(box, Qt::white);
        // The logo takes 70 % of the box and is centred: a side of 60 gives 42 with 9 pixels
        // around it, a side of 80 gives 56 with 12.
        const double inner = _side * 0.7;
        // The device pixel ratio is passed along so that the image can be rendered for the
        // screen's real pixels.
        const QImage logo = VnSvgImage::render(AccountWidgets::kLogo, std::nullopt, inner, devicePixelRatioF());
        painter.drawImage(QRectF((_side - inner) / 2, (_side - inner) / 2, inner, inner), logo);
    }

private:
    int _side;
};

} // namespace account_widgets_detail

using namespace account_widgets_detail;

AccountFilledButton::AccountFilledButton(const QString& text, const QColor& fill, const QString& iconPath,
                                         QWidget* parent)
    : QAbstractButton(parent), _fill(fill), _iconPath(iconPath)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
}

void AccountFilledButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = _fill;
    // Pressed is tested before hover, because the mouse is normally over the button while it is
    // held down.
    if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(108);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(box, fill);
    // The dashed frame, 3 pixels inside the edge, shows keyboard users where the focus is.
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DashLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 4, 4);
    }
    const QFontMetrics metrics(font());
    const int iconSide = _iconPath.isEmpty() ? 0 : 20;
    const int gap = iconSide ? 8 : 0;
    // Icon, gap and text are centred as one block. With a text 64 pixels wide on a 300 pixel
    // button, the block is 20 + 8 + 64 = 92, so the icon starts at 104 and the text at 132;
    // without an icon the text starts at 118.
    const int contentWidth = iconSide + gap + metrics.horizontalAdvance(text());
    int x = (width() - contentWidth) / 2;
    if (iconSide) {
        const QImage icon = VnSvgImage::render(_iconPath, QColor(Qt::white), iconSide, devicePixelRatioF());
        painter.drawImage(QRectF(x, (height() - iconSide) / 2.0, iconSide, iconSide), icon);
        x += iconSide + gap;
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void AccountFilledButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are handled here and go no further; other keys, Space among them, are left
    // to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Measures the top-level window, not the widget itself. A null widget or a window without a size
// counts as wide, and so does not a square one, since width must exceed height.
bool AccountWidgets::isWide(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    if (window && window->width() > 0 && window->height() > 0)
        return window->width() > window->height();
    return true;
}

QWidget* AccountWidgets::logoHeader(bool wide)
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, wide ? 20 : 40, 0, wide ? 16 : 30);
    column->setSpacing(wide ? 8 : 12);
    column->addWidget(new LogoBox(wide ? 60 : 80), 0, Qt::AlignHCenter);
    column->addWidget(accountLabel(QStringLiteral("Pennova"), 26, accountMainTextColor(), true), 0, Qt::AlignHCenter);
    column->addWidget(accountLabel(kSlogan, 14, QColor(0xFF999999)), 0, Qt::AlignHCenter);
    return header;
}

// box must not be null: it receives the check box, so that the page can reach it after the row is
// built.
QWidget* AccountWidgets::consentRow(AccountPageController& controller, VnCheckBox** box)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 16);
    line->setSpacing(0);
    VnCheckBoxOptions options;
    options.labelColor = QColor(0xFF999999);
    // The box is to follow the value it is given, as the consent it shows is stored outside it.
    options.followValue = true;
    // The click callback can outlive the controller, so it checks this pointer first.
    QPointer<AccountPageController> c(&controller);
    auto* check = new VnCheckBox(controller.isAgreePrivacy(), QStringLiteral("已阅读并同意"), [c](bool value) {
        if (c)
            c->agreePrivacy(value);
    }, options);
    *box = check;
    auto* link = new RvUnderlineButton(kPrivacyLink, [] { openPrivacyPolicy(); }, QColor(0xFF3A559B), 14,
                                       Qt::AlignLeft);
    line->addStretch(1);
    line->addWidget(check);
    line->addWidget(link);
    line->addStretch(1);
    return row;
}

QWidget* AccountWidgets::formBody(QWidget* parentPage, QWidget* content, QWidget* bottom)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header's size is chosen once, when the body is built; resizing the window later does not
    // change it.
    column->addWidget(logoHeader(isWide(parentPage)));
    column->addWidget(content, 0, Qt::AlignHCenter);
    // The stretch takes the spare height and pushes the bottom row to the foot. bottom may be
    // null, content may not.
    column->addStretch(1);
    if (bottom)
        column->addWidget(bottom);
    return body;
}

// The width includes the side margins: a form of 400 leaves 400 - 48 = 352 for its rows. column
// must not be null.
QWidget* AccountWidgets::formColumn(int width, QVBoxLayout** column)
{
    auto* form = new QWidget;
    form->setFixedWidth(width);
    *column = new QVBoxLayout(form);
    (*column)->setContentsMargins(24, 0, 24, 0);
    (*column)->setSpacing(12);
    return form;
}

AccountFilledButton* AccountWidgets::accentButton(const QString& text)
{
    return new AccountFilledButton(
        text, QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF3A559B)));
}

RvCountDownButton* AccountWidgets::codeButton(std::function<void()> send)
{
    return new RvCountDownButton(30, QStringLiteral("获取验证码"), [send = std::move(send)](RvCountDownButton* button) {
        button->startTimer();
        send();
    });
}

RvTextFiled* AccountWidgets::textField(RvTextEditingController* controller, const QString& hint, bool obscure)
{
    RvTextFiledOptions options;
    options.controller = controller;
    options.hintText = hint;
    options.obscureText = obscure;
    return new RvTextFiled(options);
}

QWidget* AccountWidgets::inputRow(const QString& iconPath, RvTextFiled* field, QWidget* trailing)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    line->addWidget(new VnSvgImage(iconPath, QColor(0xFF999999), 20));
    // Only the field stretches, so it takes the width the icon and the trailing control leave.
    line->addWidget(field, 1);
    if (trailing)
        line->addWidget(trailing);
    column->addLayout(line);
    column->addWidget(new RvDivider(0.5));
    return row;
}

PasswordEyeButton::PasswordEyeButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by Tab only, so a mouse click on the eye leaves the cursor in the password
    // field.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("显示密码"));
}

// Changes icon, tooltip and echo mode together. Because nextCheckState is empty, a click does not
// toggle the button, so the page must call this with the new state. Without a field only the
// button changes.
void PasswordEyeButton::showPassword(bool shown, QLineEdit* field)
{
    setChecked(shown);
    setToolTip(shown ? QStringLiteral("隐藏密码") : QStringLiteral("显示密码"));
    if (field)
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

void PasswordEyeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString icon = isChecked() ? QStringLiteral("assets/images/svg/ic_svg_eye.svg")
                                     : QStringLiteral("assets/images/svg/ic_svg_eye_off.svg");
    const QImage image = VnSvgImage::render(icon, QColor(hasFocus() ? 0xFF595959 : 0xFF999999), 20, devicePixelRatioF());
    // The offset of 6 centres the 20 pixel icon in the 32 pixel button: (32 - 20) / 2.
    painter.drawImage(QRectF(6, 6, 20, 20), image);
}

void AccountWidgets::openPrivacyPolicy()
{
    RouteMap::goWebPage(WebPages::kPrivacyPolicyTitle, ThemeUtils::wrapUrlWithDarkMode(WebPages::privacyPolicyUrl()));
}

void AccountWidgets::closeRoute(QWidget* page)
{
    auto* navigator = platform::state::Navigator::root();
    if (!navigator)
        return;
    int index = -1;
    for (int i = 0; i < navigator->depth(); ++i)
        if (navigator->routeAt(i)->page == page)
            index = i;
    // Covers both a page that was not found (-1) and the bottom route (0), which is never popped
    // here.
    if (index < 1)
        return;
    // Popping until the depth equals the index removes the page and what lies above it: with depth
    // 5 and index 2, routes 4, 3 and 2 go and two remain.
    while (navigator->depth() > index)
        navigator->pop();
}

// The page is the connection's context, so a close request still waiting when the page is
// destroyed is dropped and closeRoute never sees a dead pointer.
void AccountWidgets::closeOnRequest(QWidget* page, AccountPageController* controller)
{
    // Queued: the page goes with its route, which must not happen inside its controller's call.
    QObject::connect(controller, &AccountPageController::closeRequested, page, [page] { closeRoute(page); },
                     Qt::QueuedConnection);
}
