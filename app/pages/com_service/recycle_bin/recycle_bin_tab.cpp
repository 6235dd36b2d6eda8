/*
 * Puts off a list's loading until it is visible, by comparing the query it holds with the one last
 * loaded.
 */
#include "app/pages/com_service/recycle_bin/recycle_bin_tab.h"

void RecycleBinTab::setQuery(const RecycleBinQuery& query) {
    _query = query;
    if (isVisible())
        loadIfStale();
}

void RecycleBinTab::reload() {
    // Recorded before load runs, so a failed load is not repeated just because the list is shown
    // again.
    _loaded = _query;
    load(_query);
}

void RecycleBinTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    loadIfStale();
}

void RecycleBinTab::loadIfStale() {
    // An empty _loaded differs from any query, so the first showing loads.
    if (_loaded != _query)
        reload();
}
