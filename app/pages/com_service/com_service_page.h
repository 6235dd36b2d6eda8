#pragma once
// The services home, the page of home module "2": a head bar with the sync button, then the
// tiles of the services and writing aids in rows of equal height (one column when the area is
// narrower than two tiles). A tile shows only when what it opens is part of the program.
#include <QWidget>

struct AppContext;
class ComServiceController;
class ComServiceTileButton;
class RvPageBuilderBase;

class ComServicePage : public QWidget {
    Q_OBJECT
public:
    explicit ComServicePage(AppContext& context, QWidget* parent = nullptr);

    ComServiceController* controller() const;
    QList<ComServiceTileButton*> tiles() const;

private:
    QWidget* buildView(ComServiceController& controller);
    bool hasPage(const QString& route) const;

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _wrap = nullptr;
    QStringList _routesWithPages;
};
