#pragma once
// The services home's controller: the tiles it offers (each opens a page of its own, a dialog or
// the user manual), the common tile height after the first row's layout, the sync icon the home
// controller turns during a run, and the request for the manual's address.
#include "app/network/entity/get_dic_by_type_entity.h"
#include "app/pages/com_service/com_service_state.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct ComServiceTile {
    QString title;
    QString description;
    // The route the tile leads to; empty for the manual, which the program always offers.
    QString route;
    std::function<void()> open;
};

class ComServiceController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kLessonDicType = QStringLiteral("pennovaLessonOfPC");

    explicit ComServiceController(QObject* parent = nullptr);

    ComServiceState state;
    VnRotateLogoController rotateController;

    void startRotate() { rotateController.start(); }
    void stopRotate() { rotateController.stop(); }

    // The twelve tiles in their order.
    QList<ComServiceTile> tiles();
    // The tiles whose page is part of the program (`hasPage` answers for a route).
    QList<ComServiceTile> shownTiles(const std::function<bool(const QString&)>& hasPage);
    // The wrap reports a row's new height; the first row's becomes every tile's height.
    void rowHeightChanged(int row, double height);

    // Asks the server for the manual's address and opens it in the browser with the dark-mode
    // flag; any other answer changes nothing (the request layer showed its message).
    void getLessonUrl();
    // The manual's title and address from the dictionary's rows: the first row's, each part
    // falling back to the built-in one.
    static std::pair<QString, QString> lessonOf(const QList<GetDicByTypeEntity>& rows);

protected:
    void onClose() override;
};
