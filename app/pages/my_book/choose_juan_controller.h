#pragma once
// The volume picker's logic: lists one book's volumes (their counters recounted on the way) and
// closes the page with the volume the user picks.
#include "app/pages/my_book/choose_juan_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QVariant>

class ChooseJuanController : public RvPageController {
    Q_OBJECT
public:
    // bookId: the book whose volumes are offered.
    explicit ChooseJuanController(qint64 bookId = 0, QObject* parent = nullptr);

    ChooseJuanState state;

    void onRefresh();
    void onJuanChosen(const WriteJuanBox& volume);

Q_SIGNALS:
    // The page is done; the result holds the chosen WriteJuanBox.
    void closeRequested(const QVariant& result);

protected:
    void onInit() override;
};
