#pragma once
// The QR login page ("/QrCodeLoginPage"): the instruction, the code to scan with the phone, and
// while the code is expired a faded code with the button that makes a new one.
#include <QWidget>

struct AppContext;
class QrCodeLoginController;
class QrCodeView;
class RvPageBuilderBase;
class VnSmallBtn;

class QrCodeLoginPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kInstruction =
        QStringLiteral("打开《Pennova》手机客户端，点击【设置】右上角的扫码按钮，扫描二维码");
    static inline const QString kRefresh = QStringLiteral("二维码已过期，刷新二维码");

    explicit QrCodeLoginPage(AppContext& context, QWidget* parent = nullptr);

    QrCodeLoginController* controller() const;
    QrCodeView* codeView() const { return _code; }
    VnSmallBtn* refreshButton() const { return _refresh; }

private:
    QWidget* buildView(QrCodeLoginController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QrCodeView* _code = nullptr;
    VnSmallBtn* _refresh = nullptr;
};
