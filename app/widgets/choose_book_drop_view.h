#pragma once
// The book drop-down of the mind-map list, the notes page, the relation-graph dialogs and the
// outline move page: a box (16 from the sides, 10 × 5 inside, corner radius 4, filled with the
// given background, else clear; a thin divider-coloured border unless compact) around a drop-down
// over the given books, each shown as 《name》 but the entry "未关联作品", which shows without them.
// Choosing an entry shows the first book of the list with its id and hands it to the callback.
// The owner's rebuild gives the selection anew (setSelected).
#include "app/database/tables/write_book_box.h"
#include "platform/core/result.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

template <class Record>
class RecordDropMenu;

class ChooseBookDropView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNoBook = QStringLiteral("未关联作品");

    using OnChanged = std::function<void(const std::optional<WriteBookBox>& book)>;

    ChooseBookDropView(const QList<WriteBookBox>& books, const std::optional<WriteBookBox>& selected,
                       OnChanged onChanged, bool compact = false, std::optional<QColor> background = std::nullopt,
                       QWidget* parent = nullptr);

    // The owner's selection at a rebuild.
    void setSelected(const std::optional<WriteBookBox>& book);
    // The book shown now (none before one is chosen or given).
    std::optional<WriteBookBox> shown() const;
    RecordDropMenu<WriteBookBox>* menu() const { return _menu; }
    bool isCompact() const { return _compact; }

    // The first entry of every list of books: "未关联作品", id 0.
    static WriteBookBox noBook();
    // An entry's text: the name in 《》, "未关联作品" as it is.
    static QString label(const WriteBookBox& book);
    // The entry of the books with the id, else the first (the list is never empty: it starts with
    // "未关联作品").
    static WriteBookBox pick(const QList<WriteBookBox>& books, qint64 id);
    // Loads the drop-down's books into `books`: noBook(), then the shelf with the newest first.
    // When nothing is selected yet, `selected` becomes pick(books, bookId). A failed load changes
    // neither and returns its error.
    static platform::Status loadChoice(QList<WriteBookBox>& books, std::optional<WriteBookBox>& selected,
                                       qint64 bookId);
    // Keeps the drop-down in `row`'s layout in step with its owner: the books it shows (`keys`
    // remembers them) only take the selection; other books make a new drop-down in place of
    // `current`, since one holds the books it was made with. Returns the drop-down shown.
    static ChooseBookDropView* syncIn(QWidget* row, ChooseBookDropView* current, QStringList& keys,
                                      const QList<WriteBookBox>& books, const std::optional<WriteBookBox>& selected,
                                      OnChanged onChanged, bool compact = false,
                                      std::optional<QColor> background = std::nullopt);

private:
    RecordDropMenu<WriteBookBox>* _menu = nullptr;
    bool _compact;
};
