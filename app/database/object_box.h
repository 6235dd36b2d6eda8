#pragma once
// The holder of the one open store, and the process-wide handle through which every data-access
// class reaches it:
//
//   auto box = ObjectBox::create();            // at start-up, and after the save path changed
//   if (box) setObjectBox(*box); else show box.error();
//   objectBox().store().box<WriteChapterBox>().put(chapter);
//
// The data folder is "pennova-writer" under the save path. The save path comes from a provider
// that can be replaced (tests inject a temporary folder); by default it is WriteSpUtil::getSavePath:
// the preference sp_key_of_save_path when set (the folder is created), else the Documents folder.
#include "platform/core/result.h"
#include "platform/objectstore/store.h"
#include <QString>
#include <functional>
#include <memory>

class ObjectBox {
public:
    explicit ObjectBox(std::unique_ptr<platform::objectstore::Store> store) : _store(std::move(store)) {}

    platform::objectstore::Store& store() const { return *_store; }

    // Opens the store in the data folder under the current save path. When the process-wide
    // handle already holds the store of that folder, that holder is returned (a folder is opened
    // once per process). Does not set the handle.
    static platform::Result<std::shared_ptr<ObjectBox>> create();

    // The data folder for a save path: the path with "pennova-writer" appended.
    static QString dataFolderOf(const QString& savePath);

    // Gives the save path (a folder, created when missing) or an error text for the user.
    using SavePathProvider = std::function<platform::Result<QString>()>;
    static void setSavePathProvider(SavePathProvider provider); // an empty one restores the default
    static platform::Result<QString> defaultSavePath();

private:
    std::unique_ptr<platform::objectstore::Store> _store;
};

// The process-wide handle. objectBox() may be called only once start-up has set it.
ObjectBox& objectBox();
bool hasObjectBox();
// Makes `box` the process-wide holder. The previous store is closed (nothing uses it afterwards),
// so its folder can be opened again later, for example when the user moves the data back.
void setObjectBox(std::shared_ptr<ObjectBox> box);
