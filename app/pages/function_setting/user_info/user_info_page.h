#pragma once
// The user info page ("/UserInfo"): the avatar, the profile rows with "修改" and "复制", the
// password and deletion rows, and "退出登陆". Every build reads the stored account afresh.
#include "app/pages/function_setting/user_info/user_info_controller.h"

#include <QMap>
#include <QWidget>

class RvDetailsItemView;
class RvHeadButton;
class RvPageBuilderBase;
class VnSmallBtn;

class UserInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit UserInfoPage(QWidget* parent = nullptr);

    UserInfoController* controller() const;
    // The row of a kind as shown now; null when the row is not shown.
    RvDetailsItemView* row(UserInfoRow::Kind kind) const { return _rows.value(int(kind), nullptr); }
    VnSmallBtn* modifyButton() const { return _modify; }
    VnSmallBtn* copyButton() const { return _copy; }
    QWidget* exitButton() const { return _exit; }
    RvHeadButton* whyButton() const { return _why; }

private:
    QWidget* buildView(UserInfoController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QMap<int, RvDetailsItemView*> _rows;
    VnSmallBtn* _modify = nullptr;
    VnSmallBtn* _copy = nullptr;
    QWidget* _exit = nullptr;
    RvHeadButton* _why = nullptr;
};
