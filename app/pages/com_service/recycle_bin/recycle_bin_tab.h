#pragma once
// One list of the recycle bin. The bin hands every list the same query (search text and refresh
// stamp); a list loads again only when the query differs from the one it last loaded with. A list
// off screen waits until it is next shown, so a keystroke in the search loads one list, not six.
#include <QString>
#include <QWidget>
#include <optional>

struct RecycleBinQuery {
    QString searchText;
    qint64 refreshStamp = 0;
    bool operator==(const RecycleBinQuery&) const = default;
};

class RecycleBinTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Keeps the query; loads now when the list is visible, else when it is next shown.
    void setQuery(const RecycleBinQuery& query);
    const RecycleBinQuery& query() const { return _query; }
    // The list's own changes (a restore, a purge, a page closed) load it again with the same query.
    void reload();

protected:
    virtual void load(const RecycleBinQuery& query) = 0;
    void showEvent(QShowEvent* event) override;

private:
    void loadIfStale();

    RecycleBinQuery _query;
    std::optional<RecycleBinQuery> _loaded;
};
