/*
 * Presents the controller's volumes and chapters as a two-level tree, or as one flat list while
 * volumes are hidden. It copies no records: _places maps each row to positions in the controller's
 * lists, _shown keeps the values last announced, and _juanStart holds where each volume sits in
 * _places. After the controller's state changes, sync() compares it with these and either resets
 * the model or reports single rows, while data() reads the live records through the places.
 */
#include "app/pages/my_book/book_menu_tree_model.h"

#include "app/config/app_settings.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/utils/write_sp_util.h"

using namespace Qt::StringLiterals;

BookMenuTreeModel::BookMenuTreeModel(BookMenuController* controller, const AppSettings* settings, QObject* parent)
    : QAbstractItemModel(parent), _controller(controller),
      _countShowType(settings ? settings->textCountShowType() : WriteSpUtil::getTextCountShowType())
{
    // Only marks the load; the rows change at the next sync(), which then resets even if it finds
    // the same rows.
    if (controller)
        connect(controller, &BookMenuController::treeLoaded, this, [this] { _reloaded = true; });
    if (settings)
        connect(settings, &AppSettings::textCountShowTypeChanged, this, &BookMenuTreeModel::setCountShowType);
    sync();
}

void BookMenuTreeModel::setCountShowType(qint64 type)
{
    if (type == _countShowType)
        return;
    _countShowType = type;
    // Every chapter row's count text changes; a volume's "N章" does not.
    if (_flat) {
        if (!_places.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(_places.size()) - 1, 0), {CountRole});
        return;
    }
    // A dataChanged range must lie under one parent, so each volume with chapters gets its own
    // signal.
    for (int juanRow = 0; juanRow < _juanStart.size(); ++juanRow) {
        const QModelIndex juan = index(juanRow, 0);
        if (const int chapters = rowCount(juan); chapters > 0)
            Q_EMIT dataChanged(index(0, 0, juan), index(chapters - 1, 0, juan), {CountRole});
    }
}

// The pointer is borrowed from the controller's list and must not be kept across a change to it.
// Positions are checked against the live list, so a place left from an earlier sync gives null
// instead of reading past the end.
const WriteJuanBox* BookMenuTreeModel::juanRecord(int juan) const
{
    if (!_controller || juan < 0 || juan >= _controller->state.juanList.size())
        return nullptr;
    return &_controller->state.juanList.at(juan);
}

const WriteChapterBox* BookMenuTreeModel::chapterRecord(int juan, int chapter) const
{
    const WriteJuanBox* record = juanRecord(juan);
    if (!record || !record->chapters || chapter < 0 || chapter >= record->chapters->size())
        return nullptr;
    return &record->chapters->at(chapter);
}

// Fills both lists in step, one entry per row in display order, with chapter -1 marking a volume
// row. A volume without a chapter list still gets its own row in tree form. The expand flag is not
// captured, so a change to it alone makes sync() emit nothing.
void BookMenuTreeModel::capture(QVector<Place>& places, QVector<Shown>& shown) const
{
    if (!_controller)
        return;
    const bool flat = _controller->state.hideJuan;
    const QList<WriteJuanBox>& juans = _controller->state.juanList;
    for (int j = 0; j < juans.size(); ++j) {
        const WriteJuanBox& juan = juans.at(j);
        if (!flat) {
            places.append({j, -1});
            shown.append({juan.id, juan.name, juan.chapterCount, 0, false});
        }
        if (!juan.chapters)
            continue;
        for (int c = 0; c < juan.chapters->size(); ++c) {
            const WriteChapterBox& chapter = juan.chapters->at(c);
            places.append({j, c});
            shown.append({chapter.id, chapter.name, chapter.charCount, chapter.textCount, chapter.isCheck});
        }
    }
}

void BookMenuTreeModel::sync()
{
    QVector<Place> places;
    QVector<Shown> shown;
    places.reserve(_places.size());
    shown.reserve(_shown.size());
    capture(places, shown);
    const bool flat = _controller && _controller->state.hideJuan;
    // Rows count as the same only if the form, the number of rows, and every id and position
    // match. A renamed chapter passes and is reported below as one changed row; an added, removed
    // or moved one leads to a reset.
    bool sameRows = !_reloaded && flat == _flat && places.size() == _places.size();
    for (qsizetype i = 0; sameRows && i < places.size(); ++i) {
        sameRows = shown[i].id == _shown[i].id && places[i].juan == _places[i].juan &&
                   places[i].chapter == _places[i].chapter;
    }
    if (!sameRows) {
        beginResetModel();
        _reloaded = false;
        _flat = flat;
        _places = std::move(places);
        _shown = std::move(shown);
        _juanStart.clear();
        // Flat places have no volume entries, so _juanStart stays empty in that form.
        for (int i = 0; i < _places.size(); ++i) {
            if (_places[i].chapter < 0)
                _juanStart.append(i);
        }
        endResetModel();
        return;
    }
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i] == _shown[i])
            continue;
        _shown[i] = shown[i];
        const QModelIndex changed = indexOfPlace(i);
        Q_EMIT dataChanged(changed, changed);
    }
}

// Tree form: a volume row has internal id 0, a chapter row the position of its volume + 1.
// Flat form: every row is a chapter at the top level, placed by _places.
QModelIndex BookMenuTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (_flat) {
        return !parent.isValid() && row < _places.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    }
    if (!parent.isValid())
        return row < _juanStart.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || row >= rowCount(parent))
        return {};
    // Adding 1 keeps 0 free for volumes: chapters of the volume in row 1 carry id 2, and parent()
    // subtracts 1 to get back to row 1.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex BookMenuTreeModel::parent(const QModelIndex& child) const
{
    if (_flat || !child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int BookMenuTreeModel::rowCount(const QModelIndex& parent) const
{
    if (_flat)
        return parent.isValid() ? 0 : int(_places.size());
    if (!parent.isValid())
        return int(_juanStart.size());
    if (parent.internalId() != 0 || parent.row() >= _juanStart.size())
        return 0;
    // A volume's chapters fill the places up to the next volume, or to the end for the last one.
    // With volumes of 2 and 1 chapters, _places has 5 entries and _juanStart is {0, 3}, giving 3 -
    // 0 - 1 = 2 and 5 - 3 - 1 = 1.
    const int start = _juanStart[parent.row()];
    const int end = parent.row() + 1 < _juanStart.size() ? _juanStart[parent.row() + 1] : int(_places.size());
    return end - start - 1;
}

// The inverse of indexOfPlace(). An invalid or out-of-range index gives {-1, -1}, which juanAt()
// and chapterAt() both turn into null.
BookMenuTreeModel::Place BookMenuTreeModel::placeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return {-1, -1};
    if (_flat)
        return index.row() < _places.size() ? _places[index.row()] : Place{-1, -1};
    if (index.internalId() == 0)
        return index.row() < _juanStart.size() ? _places[_juanStart[index.row()]] : Place{-1, -1};
    const int juanRow = int(index.internalId() - 1);
    const int at = juanRow < _juanStart.size() ? _juanStart[juanRow] + 1 + index.row() : -1;
    return at >= 0 && at < _places.size() ? _places[at] : Place{-1, -1};
}

QModelIndex BookMenuTreeModel::indexOfPlace(int at) const
{
    if (at < 0 || at >= _places.size())
        return {};
    if (_flat)
        return createIndex(at, 0, quintptr(0));
    // The volume row at or before `at`.
    const auto after = std::upper_bound(_juanStart.cbegin(), _juanStart.cend(), at);
    // With _juanStart {0, 3}, place 4 has no later volume, so this is 2 - 1 = 1; the chapter is
    // row 4 - 3 - 1 = 0 under volume row 1.
    const int juanRow = int(after - _juanStart.cbegin()) - 1;
    if (juanRow < 0)
        return {};
    const int start = _juanStart[juanRow];
    return at == start ? createIndex(juanRow, 0, quintptr(0)) : createIndex(at - start - 1, 0, quintptr(juanRow + 1));
}

// An invalid index also answers Chapter, so check validity first where it matters.
BookMenuTreeModel::Kind BookMenuTreeModel::kindOf(const QModelIndex& index) const
{
    return !_flat && index.isValid() && index.internalId() == 0 ? Kind::Juan : Kind::Chapter;
}

const WriteJuanBox* BookMenuTreeModel::juanAt(const QModelIndex& index) const
{
    const Place place = placeOf(index);
    return place.chapter < 0 ? juanRecord(place.juan) : nullptr;
}

const WriteChapterBox* BookMenuTreeModel::chapterAt(const QModelIndex& index) const
{
    const Place place = placeOf(index);
    return place.chapter >= 0 ? chapterRecord(place.juan, place.chapter) : nullptr;
}

// Finds nothing in flat form, where no volume has a row.
QModelIndex BookMenuTreeModel::indexOfJuan(qint64 juanId) const
{
    for (int at : _juanStart) {
        if (_shown[at].id == juanId)
            return indexOfPlace(at);
    }
    return {};
}

// A linear scan over the ids of the last sync(), so a chapter loaded since then is not found until
// the next one.
QModelIndex BookMenuTreeModel::indexOfChapter(qint64 chapterId) const
{
    for (int at = 0; at < _places.size(); ++at) {
        if (_places[at].chapter >= 0 && _shown[at].id == chapterId)
            return indexOfPlace(at);
    }
    return {};
}

// A row whose record is gone matches neither branch and answers with an empty value. Volumes give
// nothing for CheckedRole, and chapters nothing for ExpandRole.
QVariant BookMenuTreeModel::data(const QModelIndex& index, int role) const
{
    if (const WriteJuanBox* juan = juanAt(index)) {
        switch (role) {
        case Qt::DisplayRole: return juan->name;
        case KindRole: return int(Kind::Juan);
        case IdRole: return juan->id;
        case CountRole: return QString(QString::number(juan->chapterCount) + u"章"_s);
        case ExpandRole: return juan->expand;
        default: return {};
        }
    }
    if (const WriteChapterBox* chapter = chapterAt(index)) {
        switch (role) {
        case Qt::DisplayRole: return chapter->name;
        case KindRole: return int(Kind::Chapter);
        case IdRole: return chapter->id;
        case CountRole: return RecordHelpers::getCount(*chapter, _countShowType);
        case CheckedRole: return chapter->isCheck;
        default: return {};
        }
    }
    return {};
}
