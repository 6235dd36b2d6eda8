#pragma once
// "/About": the logo, name, version and welcome of the product, and a card of four rows (the users'
// chat group, the mobile application, recommending the product, the update log) above the
// maker's notice.
#include <QWidget>

class AboutController;
class QLabel;
class RvDetailsItemView;
class RvPageBuilderBase;

class AboutPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("关于");
    static inline const QString kWelcome = QStringLiteral(
        "欢迎使用《Pennova》App，这是一款适用于写小说的码字软件，提供各种主题设置、辅助编辑功能，让您写作丝般顺滑，"
        "如鱼得水，如果您觉得好用，不妨动动您发财的小手指，推荐给好友，一起快乐码字吧～");
    static inline const QString kNotice = QStringLiteral("Copyright © 2023-2026 Pennova. All Rights Reserved.");

    explicit AboutPage(QWidget* parent = nullptr);

    AboutController* controller() const;
    QLabel* versionLabel() const { return _version; }
    // The card's rows in order.
    QList<RvDetailsItemView*> rows() const { return _rows; }

private:
    QWidget* buildView(AboutController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QLabel* _version = nullptr;
    QList<RvDetailsItemView*> _rows;
};
