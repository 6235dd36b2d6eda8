#pragma once
// The content of the cloud drive's authorisation dialog: the hint, the status of the QR code, the
// code's picture (dimmed once expired) and, while expired, the button that asks for a new code.
// The logic lives in AliYunLoginController; the view shows its state whenever it changes.
#include "app/pages/function_setting/data_backup/aliyun_login_controller.h"

#include <QWidget>

class QLabel;
class RvSmallButton;
class AliYunQrPicture;

class AliYunLoginView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("使用手机版阿里云盘扫码授权登录");
    static constexpr int kPictureSize = 200;
    static constexpr int kDialogWidth = 450;

    // Asks for a QR code at once (unless startNow is false: tests drive the controller themselves).
    explicit AliYunLoginView(std::function<void(const AliYunLogin&)> onLogin, bool startNow = true,
                             QWidget* parent = nullptr);
    ~AliYunLoginView() override;

    AliYunLoginController* controller() const { return _controller; }
    QLabel* statusLabel() const { return _status; }
    RvSmallButton* refreshButton() const { return _refresh; }
    AliYunQrPicture* picture() const { return _picture; }

    // Opens the dialog (450 wide, the close cross, no buttons). A finished login goes to onLogin
    // (the host stores it) and then closes this dialog, if it is still open, and no other one; a
    // login that finishes after the dialog closed is handed over all the same. onClosed runs after
    // the dialog closed, however it closed.
    static void showDialog(std::function<void(const AliYunLogin&)> onLogin, std::function<void()> onClosed);

private:
    void refresh();

    AliYunLoginController* _controller;
    QLabel* _status;
    AliYunQrPicture* _picture;
    RvSmallButton* _refresh;
};

// The QR picture's place: empty until an address is known, then the picture loaded through the
// network picture cache with a turning indicator while it loads; drawn at 10 % once expired.
class AliYunQrPicture : public QWidget {
    Q_OBJECT
public:
    explicit AliYunQrPicture(int side, QWidget* parent = nullptr);
    ~AliYunQrPicture() override;

    void setAddress(const QString& address);
    QString address() const { return _address; }
    void setDimmed(bool dimmed);
    bool isDimmed() const { return _dimmed; }
    // The picture is still on its way.
    bool isLoading() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dropImage();

    QString _address;
    QWidget* _image = nullptr;
    QTimer* _spin;
    int _angle = 0;
    bool _dimmed = false;
};
