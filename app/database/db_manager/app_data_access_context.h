#pragma once
// The data-access context of the running program: the edit stamp and the clock through Tools,
// the preferences through WriteSpUtil, the last cloud upload through AccountUtils, and the open
// chapter editor through a lookup that the editor installs (none until then).
#include "app/database/db_manager/data_access_context.h"

#include <functional>

class AppDataAccessContext : public DataAccessContext {
public:
    static AppDataAccessContext& instance();

    void updateEditTime() override;
    bool isFormatIndent() override;
    qint64 historyMaxQty() override;
    int chapterSortType() override;
    QString author() override;
    void setAuthor(const QString& author) override;
    qint64 lastBackupTimeCloud() override;
    int textCountShowType() override;
    bool bookOrderDesc() override;
    void removePreference(const QString& key) override;
    OpenChapterEditor* openChapterEditor() override;

    // The editor page installs a lookup of its registered controller; an empty one removes it.
    void setOpenEditorLookup(std::function<OpenChapterEditor*()> lookup) { _editorLookup = std::move(lookup); }

private:
    std::function<OpenChapterEditor*()> _editorLookup;
};
