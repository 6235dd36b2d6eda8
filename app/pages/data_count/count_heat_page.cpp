/*
 * Shows the heat map in a scroll area and connects it to the controller in both directions. The
 * map fetches its days through one callback and reports a tap on the maximum through another. The
 * builder calls buildView for the view: the first call creates the widgets, and later calls only
 * pass on the current maximum.
 */
#include "app/pages/data_count/count_heat_page.h"

#include "app/pages/data_count/count_heat_controller.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/heat_map.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CountHeatPage::CountHeatPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"countHeatPage"_s);
    _builder = RvPageBuilder<CountHeatController>::fill(this, new CountHeatController, false,
                                                        [this](CountHeatController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

CountHeatController* CountHeatPage::controller() const
{
    // _builder is held by its base type, and the cast is valid because the constructor stores this
    // very builder type in it.
    return static_cast<RvPageBuilder<CountHeatController>*>(_builder)->controller();
}

QWidget* CountHeatPage::buildView(CountHeatController& controller)
{
    // The existing widget is returned again, so the map and its callbacks outlast a change of the
    // maximum.
    if (_view) {
        // A new maximum: the legend and every level again.
        _heatMap->setMaxQty(controller.state.maxQty);
        return _view;
    }
    // The callbacks hold a guarded pointer, so a map that outlives the controller gets an empty
    // list and its taps do nothing.
    QPointer<CountHeatController> c(&controller);
    HeatMap::Settings settings;
    settings.heatsOfDates = [c](QDate first, QDate last) {
        return c ? c->heatsOfDates(first, last) : QList<HeatOfDate>();
    };
    settings.maxQty = controller.state.maxQty;
    settings.onMaxQtyTap = [c] {
        if (c)
            c->setMaxQty();
    };
    _heatMap = new HeatMap(settings);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(_heatMap);
    column->addStretch(1);
    QScrollArea* scroll = makePageScrollArea(content);
    _view = scroll;
    return _view;
}
