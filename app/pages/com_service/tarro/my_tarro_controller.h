#pragma once
// The pet page's logic: refreshes the pet's level, experience and food from the server (signing
// in at once when the first answer says the user has not today), the daily sign-in, feeding with a
// typed amount, the way to the daily tasks for more food, the help text and the custom head. Each
// level answer keeps the cached level (congratulating a rise of one) and the food the dark room
// reads; the pond is told of pellets and of the head picture.
//
// Answers are bound to this controller and checked against its close, and only the newest level
// refresh is applied, so a slow answer never overwrites a newer one or reaches a closed page.
#include "app/pages/com_service/tarro/my_tarro_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QString>
#include <optional>

struct AppContext;
struct TarroLevelResult;
class TarroController;

class MyTarroController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kWhyTitle = QStringLiteral("Tarro等级机制说明");
    static const QString kWhyText;

    explicit MyTarroController(AppContext& app, QObject* parent = nullptr);
    ~MyTarroController() override;

    MyTarroState state;
    // The pond's handle; the page hands it to its TarroView.
    TarroController& tarro() const { return *_tarro; }

    // Asks the server for the pet's state (overlay at once) and applies the newest answer.
    void getTarroLevel(bool isFirst = false);
    // Applies one successful level answer (what getTarroLevel does with it).
    void applyLevel(const TarroLevelResult& answer, bool isFirst);
    void doSign();
    // Asks for an amount and feeds it.
    void eatFood();
    // The sign-in button: signs in only when the user has not today.
    void onSignButton();
    // "投喂": feeds when there is food, else says how to get some.
    void onFeedButton();
    // "领取": the daily tasks (the login page when signed out); the level is refreshed on return.
    void onClaimButton();
    void showWhy();
    void chooseCustomHead();
    void confirmChooseCustomHead();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void goLogin();
    void feed(qint64 qty);
    // Wears the picture (none: the drawn head); a path that cannot be stored is told.
    void setTarroHead(const QString& path);

    AppContext& _app;
    TarroController* _tarro;
    quint64 _levelRequest = 0;
};
