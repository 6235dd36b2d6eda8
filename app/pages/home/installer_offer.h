#pragma once
// The rules an update answer must pass before anything is downloaded or opened: the version name
// becomes part of a file name, so it is a short run of letters, digits, ".", "_" and "-" without
// ".."; the installer comes over https (plain http only from this machine, and only where the
// caller allows it, for tests); a page is opened only when it is an http(s) address. Also the
// installer's place in the temporary folder and the SHA-256 of a file.
#include "app/pages/com_service/name_helper/entity/check_update_result.h"
#include "platform/core/result.h"

#include <QString>

struct InstallerOffer {
    QString versionName; // as offered; "1.0.0" when none
    QString url;         // the installer's address
    QString path;        // where the installer is kept: folder + name + "_" + code + "_.exe"
    QString note;        // the release notes, empty when none

    // The installer of the answer, or why none may be downloaded.
    static platform::Result<InstallerOffer> of(const CheckUpdateResult& result, const QString& folder,
                                               bool allowLoopbackHttp);

    static bool isSafeVersionName(const QString& name);
    static bool isInstallerAddress(const QString& url, bool allowLoopbackHttp);
    // The temporary folder's "installer" subfolder, with its trailing separator.
    static QString defaultFolder();
    // Lower-case hex SHA-256 of the file's bytes.
    static platform::Result<QString> sha256Of(const QString& path);
};
