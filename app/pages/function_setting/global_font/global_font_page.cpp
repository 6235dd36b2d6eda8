/*
 * Builds the font page once and then updates it in place. The constructor hands buildView to the
 * page builder; its first run lays out the widgets and later runs only go through refresh. refresh
 * compares the controller's fonts with the keys of the rows on screen and calls rebuildRows when
 * they differ, so a changed download mark only rewrites a button's text. Clicks and long presses
 * travel to the controller as row indexes.
 */
#include "app/pages/function_setting/global_font/global_font_page.h"

#include "app/pages/function_setting/global_font/global_font_controller.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/dialog/rv_dialog_parts.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace global_font_page_detail {

constexpr int kPreviewHeight = 25;
constexpr int kPreviewMaxWidth = 360;

QColor themeText(std::optional<QRgb> colour, QRgb fallback)
{
    return QColor::fromRgba(colour.value_or(fallback));
}

// The preview picture at the row's height, as wide as its proportions make it.
RvImage* preview(const QString& address)
{
    RvImageOptions options;
    options.imageType = ImageType::http;
    options.height = kPreviewHeight;
    options.fit = Qt::KeepAspectRatio;
    auto* image = new RvImage(address, options);
    // A 25 by 25 square holds the place until the picture's size is known, so the row keeps its
    // height when the picture arrives.
    image->setFixedSize(kPreviewHeight, kPreviewHeight);
    // The width follows the picture's proportions: 200 by 50 gives 200 * 25 / 50 = 100 pixels,
    // while 2000 by 50 would give 1000 and is held at 360. A height of zero leaves the square as
    // it is and keeps the division valid.
    auto fit = [image] {
        const QSize natural = image->sizeHint();
        if (natural.height() > 0)
            image->setFixedWidth(std::clamp(natural.width() * kPreviewHeight / natural.height(), 1, kPreviewMaxWidth));
    };
    QObject::connect(image, &RvImage::loaded, image, fit);
    fit();
    return image;
}

// The null characters keep the fields apart, so "ab" with "c" and "a" with "bc" give different
// keys. isDownloaded is not part of the key, which is why a new mark alone does not force a
// rebuild.
QString builtKey(const GetDicByTypeEntity& row)
{
    return row.dicName.value_or(QString()) + QChar(0) + row.dicNote.value_or(QString()) + QChar(0)
           + row.dicNote3.value_or(QString());
}

} // namespace global_font_page_detail

using namespace global_font_page_detail;

GlobalFontPage::GlobalFontPage(GlobalFontController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("globalFontPage"));
    _builder = RvPageBuilder<GlobalFontController>::fill(this, controller ? controller : new GlobalFontController, true,
                                                         [this](GlobalFontController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

// The cast relies on _builder having been filled by RvPageBuilder for this same controller type in
// the constructor.
GlobalFontController* GlobalFontPage::controller() const
{
    return static_cast<RvPageBuilder<GlobalFontController>*>(_builder)->controller();
}

bool GlobalFontPage::showsEmptyView() const
{
    return _stack && _stack->currentWidget() == _empty;
}

QWidget* GlobalFontPage::buildView(GlobalFontController& controller)
{
    // A later build returns the same widget tree, so the pointers the accessors hand out for the
    // label and the top buttons stay the same.
    if (_view) {
        refresh(controller);
        return _view;
    }
    const auto& theme = RvThemeManager::getCommonConfig();
    // The button callbacks hold a guarded pointer and do nothing once the controller is gone.
    QPointer<GlobalFontController> c(&controller);

    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 14, 16, 6);
    topRow->setSpacing(8);
    _current = RvDialogParts::label(QString(), 15, themeText(theme.mainTextColor, 0xFF262626), QFont::Normal,
                                    Qt::AlignLeft | Qt::AlignVCenter);
    _current->setTextFormat(Qt::PlainText);
    topRow->addWidget(_current, 1);
    _reset = new VnSmallBtn(kReset, [c](bool) { if (c) c->resetFont(); });
    _pick = new VnSmallBtn(kPickLocal, [c](bool) { if (c) c->chooseLocalFont(); });
    topRow->addWidget(_reset);
    topRow->addWidget(_pick);

    _empty = new RvEmptyView;
    _listPage = new QWidget;
    _listColumn = new QVBoxLayout(_listPage);
    _listColumn->setContentsMargins(0, 0, 0, 12);
    _listColumn->setSpacing(0);
    // The stretch stays last and takes the spare height, so a short card sits at the top.
    _listColumn->addStretch(1);
    auto* stackHost = new QWidget;
    _stack = new QStackedLayout(stackHost);
    // The order matters: refresh selects page 0 for an empty list and page 1 for the rows.
    _stack->addWidget(_empty);
    _stack->addWidget(makePageScrollArea(_listPage));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(stackHost, 1);

    RvHeadBarOptions head;
    head.titleText = kTitle;
    VnScaffoldOptions options;
    options.headBar = new RvHeadBar(head);
    options.body = body;
    _view = new VnScaffold(options);
    // Must come after the label, the stack and the list column exist, since refresh uses all
    // three.
    refresh(controller);
    return _view;
}

void GlobalFontPage::refresh(GlobalFontController& controller)
{
    _current->setText(QStringLiteral("当前字体：") + GlobalFontController::currentFontText());
    const QList<GetDicByTypeEntity>& fonts = controller.state.fonts;
    QStringList keys;
    for (const GetDicByTypeEntity& row : fonts)
        keys << builtKey(row);
    // A missing card also leads here, so an empty list calls rebuildRows on each refresh; that
    // call returns before it builds anything.
    if (keys != _builtFrom || !_card)
        rebuildRows(controller);
    // Button i belongs to font i, which holds because equal keys mean the same fonts in the same
    // order.
    for (qsizetype i = 0; i < _buttons.size() && i < fonts.size(); ++i)
        _buttons.at(i)->label()->setText(fonts.at(i).isDownloaded ? kApply : kDownload);
    _stack->setCurrentIndex(fonts.isEmpty() ? 0 : 1);
}

void GlobalFontPage::rebuildRows(GlobalFontController& controller)
{
    // The surface and button lists point into the old card's rows, so they are emptied together
    // with it.
    delete _card;
    _card = nullptr;
    _surfaces.clear();
    _buttons.clear();
    _builtFrom.clear();
    const QList<GetDicByTypeEntity>& fonts = controller.state.fonts;
    if (fonts.isEmpty())
        return;
    const auto& theme = RvThemeManager::getCommonConfig();
    QPointer<GlobalFontController> c(&controller);
    QList<QWidget*> rows;
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const GetDicByTypeEntity& font = fonts.at(i);
        _builtFrom << builtKey(font);
        // Dividers go only between fonts: three fonts give five entries in rows, but three in
        // _surfaces and in _buttons, whose positions match the font indexes.
        if (i > 0)
            rows << new RvDivider;
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        auto* name = RvDialogParts::label(font.dicName.value_or(QString()), 16, themeText(theme.mainTextColor, 0xFF262626),
                                          QFont::Normal, Qt::AlignLeft | Qt::AlignVCenter);
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        texts->addWidget(preview(font.dicNote3.value_or(QString())), 0, Qt::AlignLeft);
        line->addLayout(texts, 1);
        // The callbacks keep the position, not the font. It stays right because a reordered list
        // changes the keys and rebuilds the rows.
        const int index = int(i);
        auto* button = new VnSmallBtn(font.isDownloaded ? kApply : kDownload,
                                         [c, index](bool) { if (c) c->downloadFonts(index); });
        line->addWidget(button, 0, Qt::AlignVCenter);
        auto* surface = new RvInkWell(content);
        surface->setPadding(16, 12);
        surface->setOnLongPress([c, index] { if (c) c->onLongPress(index); });
        _surfaces << surface;
        _buttons << button;
        rows << surface;
    }
    _card = new VnCardView(rows, 12, 0);
    // Position 0 puts the card above the stretch added in buildView.
    _listColumn->insertWidget(0, _card);
}
