#pragma once
// The four word-list pages of the editor, each a WordListPage over its controller: the
// auto-replace rules (its own controller, not registered), the global short phrases, one book's
// short phrases and the local sensitive words (their controllers registered by type; two copies
// of one page, which their routes allow, share the registered controller).
#include "app/pages/my_book/edit_chapter/word_lists/word_list_page_frame.h"

#include <QVariantMap>

struct AppContext;
class AutoReplaceController;
class MinGanWordManageController;
class ShortWordManageController;
class ShortWordOfBookManageController;

class AutoReplacePage : public WordListPage {
    Q_OBJECT
public:
    explicit AutoReplacePage(AppContext& app, QWidget* parent = nullptr);
    AutoReplaceController* controller() const;
};

class ShortWordManagePage : public WordListPage {
    Q_OBJECT
public:
    explicit ShortWordManagePage(AppContext& app, QWidget* parent = nullptr);
    ShortWordManageController* controller() const;
};

class ShortWordOfBookManagePage : public WordListPage {
    Q_OBJECT
public:
    // `routeArgs` may hold "bookId" and "bookName".
    ShortWordOfBookManagePage(AppContext& app, const QVariantMap& routeArgs, QWidget* parent = nullptr);
    ShortWordOfBookManageController* controller() const;
    // The grey line with the book's name.
    QWidget* bookLine() const { return _bookLine; }

private:
    QWidget* _bookLine = nullptr;
};

class MinGanWordManagePage : public WordListPage {
    Q_OBJECT
public:
    explicit MinGanWordManagePage(AppContext& app, QWidget* parent = nullptr);
    MinGanWordManageController* controller() const;
};
