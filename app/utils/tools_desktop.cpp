// The helpers of Tools that reach the desktop: opening a file with its program under the window's
// loading overlay, and the clipboard. They belong to the screens' side; records, DAOs and requests
// never call them.
#include "app/extention/extension.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

void Tools::openInFinder(const QString& path)
{
    RvDialog::showLoading();
    // Neither open reports anything when the system cannot do it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(StringExt::filePath(path)));
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    RvDialog::closeLoading();
}

void Tools::copyString(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
