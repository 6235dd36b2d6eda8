#pragma once
// The global font page's logic: the server's font list ("noteFonts"), downloading a font into the
// fonts folder, applying a downloaded or a local font, going back to the built-in one and removing
// a downloaded file. The preference keeps the font's file name, which other devices read; the
// program draws with the family the toolkit gave the loaded font (Global::fontFamilyOf).
//
// A name from a server row is used only as a plain file name. A font is loaded before its name is
// stored, so a file the toolkit cannot read never replaces the font in use. A download leaves a
// file only when it arrived whole, and gives up after a stall so its blocking overlay always goes.
#include "app/pages/function_setting/global_font/global_font_state.h"
#include "lumenkit/network/file_preview_http.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QUrl>

class GlobalFontController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kDicType = QStringLiteral("noteFonts");
    static inline const QString kDefaultFontName = QStringLiteral("楷体");
    static inline const QString kBadRow = QStringLiteral("字体资源异常，请换个字体下载");
    static inline const QString kDownloaded = QStringLiteral("下载成功！");
    static inline const QString kDownloadFailed = QStringLiteral("字体下载失败，请稍后重试");
    static inline const QString kUnreadable = QStringLiteral("字体文件无法识别，请换个字体");
    static inline const QString kDownloading = QStringLiteral("字体下载中...");
    static inline const QString kDeleteAsk = QStringLiteral("确定删除该字体本地缓存吗？");
    static inline const QString kPickTitle = QStringLiteral("选择字体");
    static inline const QStringList kPickExtensions{QStringLiteral("ttf"), QStringLiteral("otf")};

    struct Options {
        // A download that receives nothing for this long fails.
        int stallTimeoutMs = FilePreviewHttp::kStallTimeoutMs;
    };

    explicit GlobalFontController(QObject* parent = nullptr);
    explicit GlobalFontController(Options options, QObject* parent = nullptr);

    GlobalFontState state;

    void getFonts();
    void fillFonts(QList<GetDicByTypeEntity> rows);
    // Marks each row downloaded when the fonts folder holds a file of its (plain) file name.
    static void updateFontsExist(QList<GetDicByTypeEntity>& rows);
    // The row's button: applies a downloaded row, else downloads it (not applying it).
    void downloadFonts(int index);
    void applyFont(const GetDicByTypeEntity& row);
    // Picks a .ttf or .otf file, copies it into the fonts folder and applies it.
    void chooseLocalFont();
    // Back to the built-in font; downloaded files stay.
    void resetFont();
    // Offers to delete a downloaded row's file, unless it is the font in use.
    void onLongPress(int index);

    bool isDownloading() const { return _downloading; }

    // The font name the program draws with now: the stored name while its font is loaded; none
    // when the built-in font is used.
    static QString currentFontName();
    // What the pages show for the current font: its file name, or the built-in one's name and
    // "(默认)".
    static QString currentFontText();
    // The row's file name when it is a plain one; empty otherwise.
    static QString fileNameOf(const GetDicByTypeEntity& row);
    // A transfer's error text fit for the log: the address appears without its query.
    static QString logText(const QUrl& url, const QString& error);

protected:
    void onInit() override;

private:
    void afterDownload(const QUrl& url, const platform::Result<std::optional<QString>>& result);
    void afterLocalPick(const QString& path);
    // Stores the name of a font that is loaded, tells the root application and rebuilds.
    void useLoadedFont(const QString& fontName);

    Options _options;
    bool _downloading = false;
};
