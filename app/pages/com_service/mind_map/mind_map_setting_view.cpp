/*
 * Builds the default-style panel and carries its edits. The constructor makes the preview first,
 * then one page per level, whose controls are kept in _levels for later refreshes. A gesture on a
 * row calls a method of the view, which passes the new value to MindMapSettings; there it is
 * stored under the key of the current theme, the change time is stamped and MindMapStyleConfig is
 * reloaded. The resulting status goes to sizeRefresh() or colorRefresh(), which update the rows
 * and the preview.
 */
#include "app/pages/com_service/mind_map/mind_map_setting_view.h"

#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/close_dialog_button.h"
#include "app/widgets/color_picker.h"
#include "app/widgets/vn_seek_bar.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Status;

namespace mind_map_setting_view_cpp {

const QStringList kTabTitles{u"一级"_s, u"二级"_s, u"三级"_s, u"四级"_s, u"五级以上"_s};

QColor textColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626));
}

QColor accentColor()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(ThemeUtils::getLightColor()));
}

// Stamps the settings-change time and reloads the cache after a stored preference.
Status afterStore(const Status& stored)
{
    // A failed store changes nothing else: no stamp, no reload.
    if (!stored.ok())
        return stored;
    const Status stamped = WriteSpUtil::setSettingUpdateTime(Tools::currentTimeMillis());
    // The reload runs even when stamping failed, because the preference is stored by then; the
    // caller still learns of the failed stamp.
    MindMapStyleConfig::instance().load(ThemeUtils::isDarkMode());
    return stamped;
}

QColor levelColor(int level, const QString& property)
{
    const MindMapStyleConfig& config = MindMapStyleConfig::instance();
    if (property == MindMapSettings::kTextColor)
        return config.getDefTextColor(level);
    if (property == MindMapSettings::kBorderColor)
        return config.getDefBorderColor(level);
    if (property == MindMapSettings::kLineColor)
        return config.getDefLineColor(level);
    // Any property other than the three above is taken as the background.
    return config.getDefBgColor(level);
}

// A round 24 × 24 swatch with a grey border at half opacity.
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QColor color, QWidget* parent = nullptr) : QWidget(parent), _color(color)
    {
        setFixedSize(24, 24);
    }
    QColor color() const { return _color; }
    void setColor(QColor color)
    {
        _color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border(Qt::gray);
        border.setAlphaF(0.5);
        p.setPen(QPen(border, 1));
        p.setBrush(_color);
        // The pen is 1 wide and centred on the outline, so half a pixel is taken off each side:
        // the ellipse spans 0.5 to 23.5 and its stroke 0 to 24.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor _color;
};

QLabel* rowLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColor());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setFixedWidth(90);
    return label;
}

// Puts a label and a control in one row that takes gestures. A stretched control gets the width
// left over; otherwise the spacer gets it and the control sits at the right edge. The title also
// becomes the row's object name.
RvInkWell* settingRow(const QString& title, QWidget* trailing, bool stretchTrailing)
{
    auto* body = new QWidget;
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(rowLabel(title));
    if (stretchTrailing) {
        layout->addWidget(trailing, 1);
    } else {
        layout->addStretch(1);
        layout->addWidget(trailing);
    }
    auto* row = new RvInkWell(body);
    row->setRadius(6);
    row->setPadding(16, 8);
    row->setObjectName(title);
    return row;
}

} // namespace mind_map_setting_view_cpp

using namespace mind_map_setting_view_cpp;

namespace MindMapSettings {

QString prefKey(int level, const QString& property)
{
    // The theme is asked at each call, so light and dark keep separate values and an edit touches
    // only the one in force.
    return MindMapStyleConfig::key(level, property) + (ThemeUtils::isDarkMode() ? u"_dark"_s : u"_light"_s);
}

Status setFontSize(int level, int size) { return afterStore(RvSpUtil::setInt(prefKey(level, kFontSize), size)); }

Status setBold(int level, bool bold) { return afterStore(RvSpUtil::setBool(prefKey(level, kBold), bold)); }

Status setColor(int level, const QString& property, QRgb color)
{
    return afterStore(RvSpUtil::setString(prefKey(level, property), Tools::colorToHex(color)));
}

Status resetColor(int level, const QString& property)
{
    return afterStore(RvSpUtil::setString(prefKey(level, property), QString()));
}

// Builds nine nodes with ids 1 to 9. Each level below the root adds two children to the first node
// of the level above: 2 and 3 under 1, 4 and 5 under 2, 6 and 7 under 4, 8 and 9 under 6.
std::shared_ptr<MindMapNodeBox> initChild()
{
    const QStringList names{u"一级节点"_s, u"二级节点"_s, u"三级节点"_s, u"四级节点"_s, u"五级节点"_s};
    qint64 nextId = 1;
    auto make = [&](int level, const std::shared_ptr<MindMapNodeBox>& parent) {
        auto node = std::make_shared<MindMapNodeBox>();
        node->id = nextId++;
        node->pid = parent ? parent->id : 0;
        node->content = names.value(level - 1);
        node->direction = u"right"_s;
        node->level = level;
        node->parent = parent;
        if (parent) {
            // Read before the append, so the first child gets 0 and the second 1.
            node->sortIndex = parent->children.size();
            parent->children.append(node);
        }
        return node;
    };
    auto root = make(1, nullptr);
    std::shared_ptr<MindMapNodeBox> branch = root;
    for (int level = 2; level <= 5; ++level) {
        auto first = make(level, branch);
        make(level, branch);
        branch = first;
    }
    return root;
}

QList<std::pair<QString, QString>> colorRows(int level)
{
    QList<std::pair<QString, QString>> rows{{u"文字颜色"_s, kTextColor}, {u"边框颜色"_s, kBorderColor}};
    // The root has no connector.
    if (level != 1)
        rows.append({u"连接线颜色"_s, kLineColor});
    rows.append({u"背景颜色"_s, kBgColor});
    return rows;
}

} // namespace MindMapSettings

// The controls of one level's page, kept so that they can be found and refreshed later. These are
// plain pointers: dropping a LevelRows does not delete the widgets.
struct MindMapSettingView::LevelRows {
    int level = 1;
    QList<RvInkWell*> rows;
    VnSeekBar* size = nullptr;
    VnSwitchButton* bold = nullptr;
    QList<std::pair<QString, ColorSwatch*>> swatches;
};

MindMapSettingView::MindMapSettingView(std::function<void()> onClose, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), _onClose(std::move(onClose)), _onChanged(std::move(onChanged))
{
    setObjectName(u"mindMapSettingView"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     QColor::fromRgba(RvThemeManager::getCommonConfig().pageBgColor.value_or(0xFFF5F5F5)));
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 4, 16, 4);
    headerRow->setSpacing(4);
    // The callbacks hold a guarded pointer: it turns null once the panel is destroyed, so a late
    // call does nothing.
    QPointer<MindMapSettingView> self(this);
    auto* close = new CloseDialogButton([self] {
        if (self && self->_onClose)
            self->_onClose();
    });
    auto* half = new QGraphicsOpacityEffect(close);
    half->setOpacity(0.5);
    close->setGraphicsEffect(half);
    _close = close;
    headerRow->addWidget(close);
    auto* title = new QLabel(u"思维导图默认样式设置"_s);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, textColor());
    title->setPalette(titlePalette);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    headerRow->addWidget(title, 1);
    column->addWidget(header);

    // The slot needs its layout before rebuildPreview() runs, which adds the view to that layout.
    _previewSlot = new QWidget;
    _previewSlot->setFixedSize(kPreviewWidth, kPreviewHeight);
    auto* slotLayout = new QVBoxLayout(_previewSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_previewSlot);
    rebuildPreview();

    RvTabBarPageViewOptions options;
    for (int level = 1; level <= 5; ++level) {
        TabDataEntity tab{kTabTitles.value(level - 1), 0, true, std::nullopt, std::nullopt};
        if (level == 1)
            tab.tag = u"root"_s;
        options.tabs.append(tab);
        // createPage() also registers the level's controls in _levels, so tabs, pages and _levels
        // share one order.
        options.pages.append(createPage(level));
    }
    options.indicatorSize = TabBarIndicatorSize::label;
    _tabs = new RvTabBarPageView(options);
    _tabs->setFixedHeight(kTabHeight);
    column->addWidget(_tabs);
    column->addStretch(1);
}

// Builds the rows of one level: text size, bold, then its colours, each starting with the value
// from the style cache. The handlers capture the level by value and go through the guarded
// pointer, since they run long after this method has returned.
QWidget* MindMapSettingView::createPage(int level)
{
    auto rows = std::make_shared<LevelRows>();
    rows->level = level;
    QPointer<MindMapSettingView> self(this);
    const MindMapStyleConfig& config = MindMapStyleConfig::instance();

    VnSeekBarConfig bar;
    bar.value = config.getDefFontSize(level);
    bar.min = 10;
    bar.max = 50;
    bar.color = accentColor();
    bar.onChanged = [self, level](int value) {
        if (self)
            self->changeSize(level, value);
    };
    rows->size = new VnSeekBar(bar);
    rows->rows.append(settingRow(u"文字大小"_s, rows->size, true));

    rows->bold = new VnSwitchButton(config.getDefBold(level));
    RvInkWell* boldRow = settingRow(u"文字加粗"_s, rows->bold, false);
    boldRow->setOnTap([self, level] {
        if (self)
            self->toggleBold(level);
    });
    rows->rows.append(boldRow);

    for (const auto& colorRow : MindMapSettings::colorRows(level)) {
        // A named copy: lambdas may not capture a structured binding on every compiler we build with.
        const auto& [label, boundProperty] = colorRow;
        const auto property = boundProperty;
        auto* swatch = new ColorSwatch(levelColor(level, property));
        RvInkWell* row = settingRow(label, swatch, false);
        row->setOnTap([self, level, property] {
            if (self)
                self->pickColorOf(level, property);
        });
        row->setOnLongPress([self, level, property] {
            if (self)
                self->resetColorOf(level, property);
        });
        rows->swatches.append({property, swatch});
        rows->rows.append(row);
    }

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    for (RvInkWell* row : rows->rows)
        column->addWidget(row);
    column->addStretch(1);
    _levels.append(rows);
    return page;
}

// Gives the rows in the order they are laid out, or an empty list for a level outside 1 to 5.
QList<RvInkWell*> MindMapSettingView::rows(int level) const
{
    for (const auto& rows : _levels)
        if (rows->level == level)
            return rows->rows;
    return {};
}

VnSeekBar* MindMapSettingView::sizeBar(int level) const
{
    for (const auto& rows : _levels)
        if (rows->level == level)
            return rows->size;
    return nullptr;
}

VnSwitchButton* MindMapSettingView::boldSwitch(int level) const
{
    for (const auto& rows : _levels)
        if (rows->level == level)
            return rows->bold;
    return nullptr;
}

// Gives an invalid colour when the level has no such row, as for the connector colour of level 1.
QColor MindMapSettingView::swatchColor(int level, const QString& property) const
{
    for (const auto& rows : _levels)
        if (rows->level == level)
            for (const auto& [p, swatch] : rows->swatches)
                if (p == property)
                    return swatch->color();
    return {};
}

void MindMapSettingView::changeSize(int level, int size) { sizeRefresh(MindMapSettings::setFontSize(level, size)); }

void MindMapSettingView::toggleBold(int level)
{
    // The new value is the opposite of the cached style, not of what the switch shows;
    // refreshRows() then sets the switch to match the cache.
    sizeRefresh(MindMapSettings::setBold(level, !MindMapStyleConfig::instance().getDefBold(level)));
}

// The picker starts from the colour now in force. Its answer arrives through the callback, by
// which time the panel may be gone, hence the guarded pointer and the copied level and property.
void MindMapSettingView::pickColorOf(int level, const QString& property)
{
    QPointer<MindMapSettingView> self(this);
    pickColor(levelColor(level, property).rgba(), [self, level, property](QRgb color) {
        if (self)
            self->applyColor(level, property, color);
    });
}

void MindMapSettingView::applyColor(int level, const QString& property, QRgb color)
{
    colorRefresh(MindMapSettings::setColor(level, property, color));
}

void MindMapSettingView::resetColorOf(int level, const QString& property)
{
    colorRefresh(MindMapSettings::resetColor(level, property));
}

// Used after a size or bold change: both can alter the measure of the text, so the preview gets a
// new tree to be laid out again. A failure is shown but does not end the method, since the
// preference may be stored and the cache reloaded even though the time stamp failed.
void MindMapSettingView::sizeRefresh(const Status& stored)
{
    if (!stored.ok())
        RvToast::showNormal(stored.error());
    // After a successful store the cache is already reloaded here, so the listener can read the
    // new styles.
    if (_onChanged)
        _onChanged();
    ++_previewVersion;
    refreshRows();
    rebuildPreview();
}

// Colours leave the sizes of the boxes as they are, so a repaint of the existing preview is
// enough: no new tree and no new preview version.
void MindMapSettingView::colorRefresh(const Status& stored)
{
    if (!stored.ok())
        RvToast::showNormal(stored.error());
    if (_onChanged)
        _onChanged();
    refreshRows();
    if (_preview)
        _preview->update();
}

// Pulls the bold states and swatch colours from the style cache, so the cache must be reloaded
// before this runs.
void MindMapSettingView::refreshRows()
{
    const MindMapStyleConfig& config = MindMapStyleConfig::instance();
    for (const auto& rows : _levels) {
        rows->bold->setValue(config.getDefBold(rows->level));
        for (const auto& [property, swatch] : rows->swatches)
            swatch->setColor(levelColor(rows->level, property));
    }
}

void MindMapSettingView::rebuildPreview()
{
    // A new tree each time: the preview lays it out with the styles now in force and centres it.
    _previewRoot = MindMapSettings::initChild();
    // Only the first call, from the constructor, makes the view; later calls reuse it and replace
    // its tree.
    if (!_preview) {
        _preview = new MindMapView;
        _preview->setObjectName(u"mindMapPreview"_s);
        _preview->setEditable(false);
        _preview->setViewScale(kPreviewScale);
        _previewSlot->layout()->addWidget(_preview);
    }
    _preview->setRoot(_previewRoot);
}
