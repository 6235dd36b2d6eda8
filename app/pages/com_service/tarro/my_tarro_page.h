#pragma once
// The pet page ("/MyTarro", head bar "我的Tarro" with the ranking, help and more buttons): a panel
// with the level and its stage, the experience bar and the food with the sign-in, "领取" and "投喂"
// buttons, above the pond where the pet swims. The page is built once and refreshed in place on
// each update of its controller, so the pond's animation runs on undisturbed.
#include <QWidget>

struct AppContext;
class MyTarroController;
class QLabel;
class RvOutlineButton;
class RvHeadButton;
class RvHorizontalProgressBar;
class RvPageBuilderBase;
class TarroView;

class MyTarroPage : public QWidget {
    Q_OBJECT
public:
    explicit MyTarroPage(AppContext& app, QWidget* parent = nullptr);

    MyTarroController* controller() const;

    QLabel* levelLabel() const { return _level; }
    QLabel* experienceLabel() const { return _experience; }
    QLabel* foodLabel() const { return _food; }
    RvHorizontalProgressBar* experienceBar() const { return _bar; }
    RvOutlineButton* signButton() const { return _sign; }
    RvOutlineButton* claimButton() const { return _claim; }
    RvOutlineButton* feedButton() const { return _feed; }
    // Ranking, help and more, in this order.
    QList<RvHeadButton*> headButtons() const { return _headButtons; }
    TarroView* pond() const { return _pond; }

private:
    QWidget* buildView(MyTarroController& controller);
    QWidget* makeView(MyTarroController& controller);
    void refresh(MyTarroController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QLabel* _level = nullptr;
    QLabel* _experience = nullptr;
    QLabel* _food = nullptr;
    RvHorizontalProgressBar* _bar = nullptr;
    RvOutlineButton* _sign = nullptr;
    RvOutlineButton* _claim = nullptr;
    RvOutlineButton* _feed = nullptr;
    QList<RvHeadButton*> _headButtons;
    TarroView* _pond = nullptr;
};
