#pragma once
// The theme panel's logic, without a window: the text colour and the background of the current
// mode (a colour, a packaged or own picture, or an online picture, each excluding the others),
// the picture's opacity, the saved swatches and the server's pictures. Every change runs in one
// order: store the preferences, rebuild the panel, then tell the open editor (initTheme). The
// mode is asked at each change, so a panel made by day writes the night values once night falls.
// The values are read once, when the panel is made.
#include "app/database/tables/bg_color_box.h"
#include "app/database/tables/text_color_box.h"
#include "app/pages/my_book/edit_chapter/entity/online_bg_pic.h"
#include "platform/core/result.h"

#include <QColor>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct AppContext;
class QObject;

class ThemeSettingViewState {
public:
    enum class Kind { Text, Background };
    // A saved swatch of either kind, as the panel shows it.
    struct CustomColor {
        qint64 id = 0;
        QString colorString;
        qint64 colorValue = 0;
        // Drawn and applied from colorString.
        QColor color() const;
    };

    static constexpr QRgb kTextReset = 0xFF000000;
    static constexpr QRgb kBackgroundReset = 0xFFFFFFFF;
    static constexpr int kAlphaReset = 255;
    // Where the colour picker starts for a new text colour when the host gave no text colour.
    static constexpr QRgb kNewTextStart = 0xFF4CAF50;

    static const QList<QRgb>& presets(Kind kind);
    // "01.webp" … "20.webp".
    static QStringList builtInPictures();
    // The ratio keys of the mode: "leftOnlinePicRatio" / "rightOnlinePicRatio" + "Dark" or "Light".
    static QString leftRatioKey(bool night);
    static QString rightRatioKey(bool night);

    // `rebuild` redraws the panel; `isNight` answers the mode at each change (none: the
    // application's dark-mode flag).
    explicit ThemeSettingViewState(AppContext& app, std::function<void()> rebuild = {},
                                   std::function<bool()> isNight = {});

    // Asks the application's source (AppContext::onlineBgPics; none: nothing) for the server's
    // pictures: the cached list and then the fresh one each replace the list on the next turn of
    // the event loop and rebuild; nothing arrives once `context` is gone.
    void loadOnlinePics(QObject* context);

    QColor textColor() const { return _textColor; }
    // None while a picture or an online picture is in use, or after the picture reset left none.
    std::optional<QColor> bgColor() const { return _bgColor; }
    std::optional<QString> bgPic() const { return _bgPic; }
    std::optional<QString> onlinePic() const { return _onlinePic; }
    int picAlpha() const { return _picAlpha; }
    const QList<CustomColor>& customColors(Kind kind) const;
    const QList<OnlineBgPic>& onlinePics() const { return _onlinePics; }

    // Marks: a preset equal to the current colour of its kind; a saved swatch whose colorValue is it.
    bool isPresetSelected(Kind kind, QRgb preset) const;
    bool isCustomSelected(Kind kind, const CustomColor& color) const;
    bool isPictureSelected(const QString& name) const { return _bgPic == name; }
    bool isOnlinePicSelected(const OnlineBgPic& picture) const { return _onlinePic == picture.url; }

    void setTextColor(QRgb color);
    // A colour removes the picture and the online picture of the mode.
    void setBgColor(QRgb color);
    void apply(Kind kind, QRgb color) { kind == Kind::Text ? setTextColor(color) : setBgColor(color); }
    void resetTextColor() { setTextColor(kTextReset); }
    // White in both modes (the night default without a stored colour is black).
    void resetBgColor() { setBgColor(kBackgroundReset); }
    // A name removes the colour and the online picture; none removes only the picture, so an
    // online picture in use stays.
    void setBgPic(const std::optional<QString>& name);
    void resetBgPic() { setBgPic(std::nullopt); }
    void setOnlineBgPic(const OnlineBgPic& picture);
    // Tells the editor only while a picture or an online picture is shown.
    void setBgPicAlpha(int alpha);
    void resetBgPicAlpha() { setBgPicAlpha(kAlphaReset); }

    // The picture the author picked: copied into the cover folder and applied; the error is a
    // message for the author, and nothing is stored then.
    platform::Status chooseBgPic(const QString& pickedPath);

    void refreshCustomColor();
    // A new swatch (not applied); the same colour may be saved twice.
    platform::Status addCustomColor(Kind kind, QRgb color);
    // The swatch in its new colour, applied again when it was the current colour.
    platform::Status editCustomColor(Kind kind, const CustomColor& color, QRgb newColor);
    // No confirmation; the current colour stays even when it came from the swatch.
    platform::Status deleteCustomColor(Kind kind, const CustomColor& color);

private:
    bool night() const;
    void rebuild();
    void refreshEditor();

    AppContext& _app;
    std::function<void()> _rebuild;
    std::function<bool()> _isNight;
    QColor _textColor;
    std::optional<QColor> _bgColor;
    std::optional<QString> _bgPic;
    std::optional<QString> _onlinePic;
    int _picAlpha = kAlphaReset;
    QList<CustomColor> _customText;
    QList<CustomColor> _customBg;
    QList<OnlineBgPic> _onlinePics;
};
