/*
 * Checks an installer's Authenticode signature and signer with WinVerifyTrust, and opens files
 * through the Windows shell. Verification has three steps in a fixed order: verify and keep the
 * state, read the signer from that state, then close it. Both the trust result and the signer's
 * name must match for success. The two methods are independent: open() does not verify anything,
 * so the caller has to call verifySignature() first.
 */
#include "platform/desktop/win_installer_runner.h"
#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
// windows.h first: the others build on its types; wincrypt before wintrust and softpub.
#include <windows.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>
#include <shellapi.h>

#ifdef _MSC_VER
#pragma comment(lib, "wintrust")
#pragma comment(lib, "crypt32")
#pragma comment(lib, "shell32")
#endif

namespace platform::desktop {

namespace win_installer_runner_detail {

// The simple name of the signer of the verified file, read from the state WinVerifyTrust kept.
QString signerOf(HANDLE stateData)
{
    // The provider, signer and certificate pointers lead into the verification state; they are not
    // freed here and must not be used after it is closed.
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
    if (!provider)
        return {};
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (!signer)
        return {};
    CRYPT_PROVIDER_CERT* cert = WTHelperGetProvCertFromChain(signer, 0);
    if (!cert || !cert->pCert)
        return {};
    wchar_t name[512] = {};
    const DWORD length = CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 512);
    // The length counts the terminating null, so 1 means no name was found. A seven-letter name
    // gives 8, and 7 characters are copied.
    return length > 1 ? QString::fromWCharArray(name, int(length) - 1) : QString();
}

} // namespace win_installer_runner_detail

Status WinInstallerRunner::verifySignature(const QString& path, const QString& signerName)
{
    if (signerName.trimmed().isEmpty())
        return Status::failure(QStringLiteral("没有设置安装包的签名者"));
    // Must outlive both WinVerifyTrust calls, as fileInfo only points to its characters.
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    // Revocation is checked for the whole chain, so a file with an intact signature can still
    // fail.
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // Verifying this way leaves the state open in hWVTStateData, where signerOf() reads it.
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG trust = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // Copied out as a string before the state is closed; it stays empty when verification failed.
    QString signer;
    if (trust == ERROR_SUCCESS)
        signer = win_installer_runner_detail::signerOf(data.hWVTStateData);
    // Closing is needed after a failed verification too, or its state would leak, so the result is
    // examined only afterwards.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The cast to unsigned shows a negative LONG as its usual eight hex digits, such as 0x800b0100
    // for a file without a signature.
    if (trust != ERROR_SUCCESS)
        return Status::failure(QStringLiteral("安装包的签名无效（0x%1）").arg(quint32(trust), 8, 16, QLatin1Char('0')));
    // The match is exact, including case and spaces.
    if (signer.compare(signerName, Qt::CaseSensitive) != 0)
        return Status::failure(QStringLiteral("安装包的签名者不是 %1").arg(signerName));
    return Status::success();
}

// Success means the shell accepted the request, not that the installer has finished.
Status WinInstallerRunner::open(const QString& path)
{
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    const auto code = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32.
    if (code <= 32)
        return Status::failure(QStringLiteral("无法打开安装包（%1）").arg(qint64(code)));
    return Status::success();
}

} // namespace platform::desktop
#endif
