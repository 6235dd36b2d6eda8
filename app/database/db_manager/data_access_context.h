#pragma once
// The neighbours that the data-access classes call, behind one small interface: the edit stamp,
// the few preferences they read, the time of the last cloud upload and the open chapter editor.
// (Clock and ids come from ToolsClock.) The program installs an implementation on the real helpers;
// tests install one with preferences held in memory and a fake editor.
#include <QString>
#include <QtGlobal>

class OpenChapterEditor;

class DataAccessContext {
public:
    virtual ~DataAccessContext() = default;

    // Writes the edit stamp now (the stamp that makes a backup upload due). Data access asks for it
    // through dao::stampEditTime, which holds it back until the transaction around it commits.
    virtual void updateEditTime() = 0;

    // Preferences: indent new chapters, history size, chapter order, default author, count display.
    virtual bool isFormatIndent() = 0;
    virtual qint64 historyMaxQty() = 0;
    virtual int chapterSortType() = 0;
    virtual QString author() = 0;
    virtual void setAuthor(const QString& author) = 0;
    // When the last backup was uploaded to the chosen cloud store (ms), 0 when never.
    virtual qint64 lastBackupTimeCloud() = 0;
    // 1: counts are shown as characters (charCount); anything else: as words (textCount).
    virtual int textCountShowType() = 0;
    // Whether the chapter tree is shown in reversed order.
    virtual bool bookOrderDesc() = 0;
    // Removes a preference (the write is not waited for).
    virtual void removePreference(const QString& key) = 0;

    // The open chapter editor, or null while none is open.
    virtual OpenChapterEditor* openChapterEditor() = 0;

    // The context every data-access operation uses: the installed one, else the program's own
    // (AppDataAccessContext). install() does not take ownership; null removes the installed one.
    static DataAccessContext& current();
    static void install(DataAccessContext* context);
};
