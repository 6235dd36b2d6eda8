/*
 * Opens the data store and holds it for the whole process. create() finds the folder and returns a
 * holder but does not install it; setObjectBox does that and closes the one before. Only then may
 * objectBox() be used.
 */
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/utils/write_sp_util.h"
#include <QDir>

using namespace Qt::StringLiterals;

namespace object_box_detail {

// A static inside the function is built on first use, so the order in which other files initialise
// their globals does not matter.
std::shared_ptr<ObjectBox>& handle()
{
    static std::shared_ptr<ObjectBox> current;
    return current;
}

ObjectBox::SavePathProvider& provider()
{
    static ObjectBox::SavePathProvider current;
    return current;
}

// Makes spellings of one path equal: /a/b/../c/ and /a/c give the same key. Symbolic links are not
// resolved.
QString sameFolderKey(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace object_box_detail

using namespace object_box_detail;

platform::Result<QString> ObjectBox::defaultSavePath()
{
    return WriteSpUtil::getSavePath();
}

QString ObjectBox::dataFolderOf(const QString& savePath)
{
    return QDir(savePath).filePath(u"pennova-writer"_s);
}

void ObjectBox::setSavePathProvider(SavePathProvider p)
{
    provider() = std::move(p);
}

platform::Result<std::shared_ptr<ObjectBox>> ObjectBox::create()
{
    const platform::Result<QString> savePath = provider() ? provider()() : defaultSavePath();
    if (!savePath)
        return platform::Error{savePath.error()};
    const QString folder = dataFolderOf(*savePath);
    // A holder whose store was closed is not reused, even for the same folder.
    if (const auto& current = handle();
        current && current->store().isOpen() && sameFolderKey(current->store().directory()) == sameFolderKey(folder))
        return current;
    auto store = openStore(folder);
    if (!store)
        return platform::Error{store.error()};
    return std::make_shared<ObjectBox>(std::move(store).value());
}

ObjectBox& objectBox()
{
    assert(handle() && "the store is opened at start-up before any data access");
    return *handle();
}

bool hasObjectBox()
{
    return handle() != nullptr;
}

void setObjectBox(std::shared_ptr<ObjectBox> box)
{
    std::shared_ptr<ObjectBox> previous = std::exchange(handle(), std::move(box));
    // create() may return the holder already installed; without this comparison, setting it again
    // would close the store in use.
    if (previous && previous != handle())
        previous->store().close();
}
