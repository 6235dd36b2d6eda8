#pragma once
// The application's thirteen colour themes (twelve light, one dark), registered with the widget
// library's theme manager under their ids.
#include <QRgb>
#include <QString>
#include <QStringList>
#include <vector>

struct LightTheme {
    QString id;
    QString name;
    QRgb primary;   // title bars
    QRgb accent;
};

class TesselStyleUtil {
public:
    static inline const QString themeBiliPink = QStringLiteral("themeBiliPink");
    static inline const QString themeSkyGray = QStringLiteral("themeSkyGray");
    static inline const QString themeGuTongZong = QStringLiteral("themeGuTongZong");
    static inline const QString themeOrange = QStringLiteral("themeOrange");
    static inline const QString themeGreen = QStringLiteral("themeGreen");
    static inline const QString themeBoHeQing = QStringLiteral("themeBoHeQing");
    static inline const QString themeYangCongFen = QStringLiteral("themeYangCongFen");
    static inline const QString themeTianYuanLv = QStringLiteral("themeTianYuanLv");
    static inline const QString themeDouShaFen = QStringLiteral("themeDouShaFen");
    static inline const QString themeBiYuLv = QStringLiteral("themeBiYuLv");
    static inline const QString themeDouKouZi = QStringLiteral("themeDouKouZi");
    static inline const QString themeDark = QStringLiteral("themeDark");

    // The light themes in the order of registration, the default one (RV_THEME_CONFIG_ID) first.
    static const std::vector<LightTheme>& lightThemes();

    // Registers the thirteen themes (the dark one last), replacing earlier registrations. The
    // divider is one physical pixel at the given device pixel ratio.
    static void themeData(double devicePixelRatio);
};
