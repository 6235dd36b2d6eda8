#pragma once
// The statistics page, home module "3": a head bar whose middle chooses the tab, and the chosen
// tab's page as the body. Each tab's page is made anew when it is chosen, so it reads the records
// afresh, and goes (with its controller) when another tab replaces it. The tabs come from one
// table of index, label and page maker.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

struct AppContext;
class DataCountController;
class RvPageBuilderBase;
class VnSingleToggleButtons;

class DataCountPage : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        int index;  // the stored tab index: 0 calendar, 1 charts, 2 heat map, 3 year report
        QString label;
        std::function<QWidget*(AppContext&)> build;
    };
    // The offered tabs in the order of the toggle.
    static const QList<Tab>& tabs();
    // The position in tabs() of the tab shown for a stored index: that tab when offered, else the
    // calendar.
    static int shownTab(int storedIndex);

    explicit DataCountPage(AppContext& context, QWidget* parent = nullptr);

    DataCountController* controller() const;
    VnSingleToggleButtons* toggle() const { return _toggle; }
    // The shown tab's page.
    QWidget* tabPage() const { return _tabPage; }

private:
    QWidget* buildView(DataCountController& controller);

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    VnSingleToggleButtons* _toggle = nullptr;
    QPointer<QWidget> _tabPage;
};
