#pragma once
// The panel of the default node styles of mind maps, shown as the mind-map page's side drawer: a
// header with a close cross and the title, a read-only preview of one node of each level, and a
// tab per level ("一级" … "五级以上") with rows for the text size, bold text and the text, border,
// connector (not for the root) and background colours. Every change is written to the preference
// of the theme in force, stamps the settings-change time (so a settings backup carries it), reloads
// the style cache and is reported through onChanged; a long press on a colour row resets it.
#include "app/database/tables/mind_map_node_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class MindMapView;
class RvTabBarPageView;
class VnSeekBar;
class VnSwitchButton;
class RvInkWell;

namespace MindMapSettings {

inline const QString kTextColor = QStringLiteral("text_color");
inline const QString kBorderColor = QStringLiteral("border_color");
inline const QString kLineColor = QStringLiteral("line_color");
inline const QString kBgColor = QStringLiteral("bg_color");
inline const QString kBold = QStringLiteral("bold");
inline const QString kFontSize = QStringLiteral("font_size");

// The preference of a level's property in the theme in force ("mind3_text_color_light").
QString prefKey(int level, const QString& property);

// Each stores the preference, stamps the settings-change time and reloads the style cache.
platform::Status setFontSize(int level, int size);
platform::Status setBold(int level, bool bold);
platform::Status setColor(int level, const QString& property, QRgb color);
// Removes the colour's preference: the level shows its built-in colour again.
platform::Status resetColor(int level, const QString& property);

// The preview's tree: "一级节点" with two "二级节点", the first of these with two "三级节点", and so on
// down to two "五级节点", all on the right and without an own style.
std::shared_ptr<MindMapNodeBox> initChild();

// The colour rows of a level's page, in order, as (label, property).
QList<std::pair<QString, QString>> colorRows(int level);

} // namespace MindMapSettings

class MindMapSettingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kPreviewWidth = 600;
    static constexpr int kPreviewHeight = 300;
    static constexpr double kPreviewScale = 0.85;
    static constexpr int kTabHeight = 400;

    MindMapSettingView(std::function<void()> onClose, std::function<void()> onChanged, QWidget* parent = nullptr);

    int previewVersion() const { return _previewVersion; }
    std::shared_ptr<MindMapNodeBox> previewRoot() const { return _previewRoot; }
    // The read-only preview canvas (600 × 300 at scale 0.85).
    MindMapView* preview() const { return _preview; }
    RvTabBarPageView* tabs() const { return _tabs; }
    QWidget* closeButton() const { return _close; }

    // A level's rows (1 … 5), as built: the size, bold and colour rows in order.
    QList<RvInkWell*> rows(int level) const;
    VnSeekBar* sizeBar(int level) const;
    VnSwitchButton* boldSwitch(int level) const;
    // The swatch colour a colour row shows now.
    QColor swatchColor(int level, const QString& property) const;

    // What the rows do (the row's gestures call these).
    void changeSize(int level, int size);
    void toggleBold(int level);
    void pickColorOf(int level, const QString& property);
    void applyColor(int level, const QString& property, QRgb color);
    void resetColorOf(int level, const QString& property);
    // The rows read the style cache again (it was reloaded elsewhere).
    void refreshRows();

private:
    struct LevelRows;
    QWidget* createPage(int level);
    void sizeRefresh(const platform::Status& stored);
    void colorRefresh(const platform::Status& stored);
    void rebuildPreview();

    std::function<void()> _onClose;
    std::function<void()> _onChanged;
    int _previewVersion = 1;
    std::shared_ptr<MindMapNodeBox> _previewRoot;
    QWidget* _previewSlot = nullptr;
    MindMapView* _preview = nullptr;
    QWidget* _close = nullptr;
    RvTabBarPageView* _tabs = nullptr;
    QList<std::shared_ptr<LevelRows>> _levels;
};
