#pragma once
// The chapter tree's loaded volumes and chapters as an item model for a tree view: volumes at the
// top level with their chapters below, or, while the book hides its volumes, every chapter of
// every volume as one flat level. The rows read the controller's state as it stands; the model
// follows the controller's updates: a load resets it, and any other update (a count from the
// editor, a check in batch mode, a renumbering) emits dataChanged only for the rows whose shown
// name, count or check changed. The count display is read once and followed through the held
// settings' signal: a change emits dataChanged for every chapter row (their count texts, and so
// their sizes, change), never a preference read per row.
#include "app/database/tables/write_juan_box.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QVector>

class AppSettings;
class BookMenuController;

class BookMenuTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, IdRole, CountRole, CheckedRole, ExpandRole };
    // Folder: an outline folder of the outline list, which paints its rows with the same delegate.
    enum class Kind { Juan, Chapter, Folder };

    // Null settings: the stored count display, read once now.
    BookMenuTreeModel(BookMenuController* controller, const AppSettings* settings, QObject* parent = nullptr);

    // Follows the controller's last update (see the file comment).
    void sync();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

    bool flat() const { return _flat; }
    Kind kindOf(const QModelIndex& index) const;
    // The loaded record behind a row, null for another kind of row (or a stale index).
    const WriteJuanBox* juanAt(const QModelIndex& index) const;
    const WriteChapterBox* chapterAt(const QModelIndex& index) const;
    // Rows by record id; invalid when not loaded (a volume has no row while volumes are hidden).
    QModelIndex indexOfJuan(qint64 juanId) const;
    QModelIndex indexOfChapter(qint64 chapterId) const;
    // 1: counts as characters, anything else as words.
    qint64 countShowType() const { return _countShowType; }

private:
    // Where a row's record stands in the controller's juanList.
    struct Place {
        int juan = 0;
        int chapter = -1; // -1: the volume itself
    };
    // What a row shows, to tell which rows an update changed.
    struct Shown {
        qint64 id = 0;
        QString name;
        qint64 charCount = 0;
        qint64 textCount = 0;
        bool checked = false;
        bool operator==(const Shown&) const = default;
    };
    // Reads the rows' places and shown values from the controller's state.
    void capture(QVector<Place>& places, QVector<Shown>& shown) const;
    const WriteJuanBox* juanRecord(int juan) const;
    const WriteChapterBox* chapterRecord(int juan, int chapter) const;
    QModelIndex indexOfPlace(int at) const;
    Place placeOf(const QModelIndex& index) const;
    void setCountShowType(qint64 type);

    QPointer<BookMenuController> _controller;
    bool _flat = false;
    bool _reloaded = true;
    // Rows in display order (volume, its chapters, next volume …; chapters alone when flat).
    QVector<Place> _places;
    QVector<Shown> _shown;
    // Per volume, the position of its own row in _places (tree form only).
    QVector<int> _juanStart;
    qint64 _countShowType = 1;
};
