#include "app/config/store_start_check.h"

#include "platform/objectstore/store_file_check.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
namespace store = platform::objectstore;

StoreStartCheck::StoreStartCheck(Ask ask, Clock now, store::FolderWriteCheck canWrite)
    : _ask(std::move(ask)), _now(std::move(now)), _canWrite(std::move(canWrite))
{
}

QString StoreStartCheck::question(const QString& finding, const QString& keptPath)
{
    return u"数据文件已损坏，无法打开（%1）。\n\n"
           "Pennova 不会改动或删除它，会把它另存为：\n%2\n\n"
           "您可以用新的空白数据开始，或者退出，稍后设法修复或从备份恢复。"_s
        .arg(finding, QDir::toNativeSeparators(keptPath));
}

QString StoreStartCheck::missingSavePathNotice(const QString& savePath)
{
    return u"找不到存放数据的文件夹：%1\n\n"
           "Pennova 已新建这个文件夹，并用空白数据开始。如果您的写作数据已移到别处，"
           "请退出 Pennova，把“pennova-writer”文件夹放回这里后再打开。"_s
        .arg(QDir::toNativeSeparators(savePath));
}

std::optional<QString> StoreStartCheck::chosenFolderProblem(const QString& chosenSavePath)
{
    const QString shown = QDir::toNativeSeparators(chosenSavePath);
    if (!QFileInfo(chosenSavePath).isDir())
        return u"找不到您选择的数据存储目录：%1\n\n"
               "Pennova 不会用空白数据代替它。如果它在移动硬盘或网络位置上，请先接上，再打开 Pennova。"_s
            .arg(shown);
    if (!QFileInfo(QDir(chosenSavePath).filePath(u"pennova-writer"_s)).isDir())
        return u"您选择的数据存储目录里没有“pennova-writer”文件夹：%1\n\n"
               "Pennova 不会在这里用空白数据开始。请把“pennova-writer”文件夹放回这个目录后再打开 Pennova。"_s
            .arg(shown);
    return std::nullopt;
}

platform::Result<QString> StoreStartCheck::run(const QString& folder)
{
    const QString savePath = QFileInfo(QDir::cleanPath(folder)).path();
    if (!QFileInfo::exists(savePath))
        return _ranBefore ? missingSavePathNotice(savePath) : QString();
    if (QFileInfo(folder).isDir() && _canWrite && !_canWrite(folder))
        return platform::Error{store::unwritableFolderText(QDir::cleanPath(folder))};

    const store::StoreFileHealth health = store::checkStoreFile(folder);
    if (health.state != store::StoreFileHealth::State::Damaged)
        return QString();

    const QString stamp = _now().toString(u"yyyyMMdd-HHmmss"_s);
    const QString shownName = QDir(folder).filePath(u"data-damaged-%1.db"_s.arg(stamp));
    const Choice choice = _ask(question(health.detail, shownName));
    const auto how = choice == Choice::StartFresh ? store::KeepAside::Move : store::KeepAside::Copy;
    auto kept = store::keepStoreFileAside(folder, stamp, how);
    if (!kept)
        return platform::Error{u"数据文件已损坏，%1。原文件保持原样。"_s.arg(kept.error())};
    if (choice == Choice::StartFresh)
        return QString();
    return platform::Result<QString>::failure(
        u"数据文件已损坏，原文件保持原样，另存了一份：%1"_s.arg(QDir::toNativeSeparators(*kept)));
}
