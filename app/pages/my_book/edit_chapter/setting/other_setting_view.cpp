/*
 * Builds the panel's widgets once, in the constructor, and later only updates them. A tap or a
 * typed text goes from a widget to a setter of the state object, which stores it and, for many
 * settings, calls back into refresh(). That method reads the stored values again and writes them
 * into the widgets that already exist, so the pointers kept as members stay valid while the panel
 * lives. Sound samples go out the same way: the state asks for one through a callback and the
 * panel's player plays it.
 */
#include "app/pages/my_book/edit_chapter/setting/other_setting_view.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/edit_chapter/setting/setting_panel_parts.h"
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"
#include "app/router/route_map.h"
#include "app/utils/audio_player_util.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/setting_card_view.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_seek_bar.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace parts = setting_panel_parts;

// Members are initialised in the order the class declares them, so the player exists before the
// state whose callback uses it, and on destruction it outlives the state. Both callbacks capture
// this, and refresh() dereferences the widget pointers, so nothing may trigger a rebuild until the
// body below has created all of those widgets. Without a text colour the panel falls back to
// parts::kDefaultText.
OtherSettingView::OtherSettingView(AppContext& app, const QColor& cardColor, std::optional<QColor> textColor,
                                   qint64 bookId, QWidget* parent)
    : QWidget(parent), _app(app), _cardColor(cardColor), _text(textColor.value_or(QColor::fromRgba(parts::kDefaultText))),
      _bookId(bookId), _player(std::make_unique<AudioPlayerUtil>(app.settings, app.soundPlayers)),
      _state(std::make_unique<OtherSettingViewState>(
          app, [this](const QString& path) { _player->playAudio(path); }, [this] { refresh(); })),
      _soundMenu(new RvDropDownMenuController(this))
{
    OtherSettingViewState& s = *_state;
    AppSettings& settings = app.settings;

    // The trailing true marks a box whose value refresh() sets again later. The boxes made without
    // it get their value only here, when the panel is built.
    _wordBook = box(QStringLiteral("启用独立快捷短语(当前作品)"), s.wordBookEnable(),
                    [this](bool on) { _state->setWordBookEnable(on); }, true);
    VnCheckBox* clipboard = box(QStringLiteral("适配【Win+R】剪贴板"),
                                RvSpUtil::getBool(OtherSettingViewState::kNeedFixClipboard, false),
                                [this](bool on) { _state->setNeedFixClipboard(on); });
    // Names no outside product: the conflict is with word-picking tools in general.
    clipboard->setToolTip(QStringLiteral("可能与部分划词工具冲突，导致选中文字自动粘贴"));

    // Each reported change is stored, but the sample waits for onChangeEnd, so a drag does not
    // start one sound per step.
    _volume = new VnSeekBar({.value = double(settings.keyboardVoiceVolume()),
                             .min = 0,
                             .max = 100,
                             .color = _text,
                             .onChanged = [this](int v) { _state->setVolume(v); },
                             .onChangeEnd = [this](double) { _state->volumeReleased(); }});
    // Label and slider are kept together as one row so that refresh() can hide both with a single
    // call when the typing sound is off.
    _volumeRow = parts::row({parts::label(QStringLiteral("音量"), _text), _volume}, {0, 1});

    // The braced list is evaluated from left to right, so soundRow() and autoChapterRow() run here
    // and set _sound and _autoChapter. _sound has to exist before the refresh() at the end of the
    // constructor.
    QWidget* input = group(
        QStringLiteral("输入设置"),
        {box(QStringLiteral("朗读刚输入的内容"), settings.ttsEnable(), [this](bool on) { _state->setTtsEnable(on); }),
         _wordBook,
         box(QStringLiteral("无标点时换行自动加句号"), WriteSpUtil::isAutoJuHaoEnable(),
             [this](bool on) { _state->setAutoJuHao(on); }),
         box(QStringLiteral("输入成对标点自动补全"), settings.autoFillDoubleChar(),
             [this](bool on) { _state->setAutoFillDoubleChar(on); }),
         box(QStringLiteral("输入中文冒号自动带出双引号"), settings.maoAutoQuote(),
             [this](bool on) { _state->setMaoAutoQuote(on); }),
         box(QStringLiteral("码字礼花特效(空格或回车)"), settings.liHuaEnable(), [this](bool on) { _state->setLiHua(on); }),
         soundRow(), clipboard,
         box(QStringLiteral("启用自动分章"), settings.enableAutoChapter(),
             [this](bool on) { _state->setEnableAutoChapter(on); }),
         autoChapterRow(), _volumeRow});

    _water = box(QStringLiteral("导出长图是否添加水印"), s.exportWaterEnable(),
                 [this](bool on) { _state->setExportWater(on); }, true);
    _waterText = new QLabel;
    _waterText->setWordWrap(true);
    // The watermark is free text from a dialog. Plain format shows something like "<b>x</b>" as
    // typed, where the label's automatic detection could render it as markup.
    _waterText->setTextFormat(Qt::PlainText);

    // The first link goes through openPhrases() because its target depends on the state at the
    // moment of the tap; the other two have a fixed page.
    parts::fillPanel(this,
              {linkRow(QStringLiteral("快捷短语管理"), [this] { openPhrases(); }),
               linkRow(QStringLiteral("本地敏感词管理"), [] { RouteMap::goMinGanWordManagePage(); }),
               linkRow(QStringLiteral("自动替换规则管理"), [] { RouteMap::goAutoReplacePage(); }), input,
               group(QStringLiteral("隐私设置"),
                     {box(QStringLiteral("安全模式（窗口失去焦点后自动模糊化）"), WriteSpUtil::getSafeModeEnable(),
                          [this](bool on) { _state->setSafeMode(on); })}),
               group(QStringLiteral("统计设置"),
                     {box(QStringLiteral("标点符号是否计入字数统计"), s.countsPunctuation(),
                          [this](bool on) { _state->setCountsPunctuation(on); }),
                      box(QStringLiteral("剪切或粘贴内容是否计入字数日统计"), WriteSpUtil::getCopyCountEnable(),
                          [this](bool on) { _state->setCopyCount(on); }),
                      box(QStringLiteral("删除内容是否计入字数日统计(减去删除的字数)"),
                          WriteSpUtil::getDeleteCountEnable(), [this](bool on) { _state->setDeleteCount(on); })}),
               group(QStringLiteral("导出设置"),
                     {_water,
                      parts::row({parts::label(QStringLiteral("自定义水印文字"), _text),
                           parts::smallButton(QStringLiteral("修改"), [this] { editWaterText(); })},
                          {1, 0}),
                      _waterText}),
               group(QStringLiteral("存储设置"),
                     {box(QStringLiteral("隐藏保存状态指示器"), WriteSpUtil::isHideSaveIndicator(),
                          [this](bool on) { _state->setHideSaveIndicator(on); })})});
    // Completes the first display: the sound name and the watermark text are still empty at this
    // point, and the visibility of the volume row has not been decided.
    refresh();
}

// Defined here and not in the header, where AudioPlayerUtil is only forward-declared and a
// unique_ptr to it could not be destroyed. dispose() runs in the body, while the player and the
// state both still exist.
OtherSettingView::~OtherSettingView() { _player->dispose(); }

void OtherSettingView::setBookId(qint64 bookId)
{
    // The same book again is ignored, so a repeated call does not read the flag anew.
    if (bookId == _bookId)
        return;
    _bookId = bookId;
    // The flag is asked of the editor, not looked up by _bookId, so the editor should already be
    // on the new book when this is called. With no editor the flag keeps its last value and there
    // is nothing to redraw.
    if (_app.settingsEditor) {
        _state->readWordBookEnable();
        refresh();
    }
}

// Matches the whole label text exactly and returns the first hit in order of creation, or nullptr
// if there is none. Rewording a label in this file therefore also changes the key that callers
// must pass.
VnCheckBox* OtherSettingView::checkBox(const QString& text) const
{
    for (VnCheckBox* b : _boxes)
        if (b->label()->text() == text)
            return b;
    return nullptr;
}

// Creates a check box and records it in _boxes, which is how checkBox() finds it later. The list
// does not own the boxes; they have no parent yet and belong to the widget tree once the caller
// places them in a row or card.
VnCheckBox* OtherSettingView::box(const QString& text, bool value, std::function<void(bool)> onChanged, bool follows)
{
    auto* b = new VnCheckBox(value, text, std::move(onChanged),
                             {.labelColor = ThemeUtils::withOpacity(_text, 0.8), .followValue = follows,
                              .labelAtNaturalWidth = false});
    // Long labels wrap in a narrow side bar instead of pushing the cards past its edge.
    b->label()->setWordWrap(true);
    // Preferred lets the layout make the box narrower than its size hint, which the wrapping needs
    // in order to take effect. The vertical policy stays as the widget set it.
    b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
    _boxes.append(b);
    return b;
}

QWidget* OtherSettingView::group(const QString& title, const QList<QWidget*>& rows)
{
    QList<QWidget*> children{parts::label(title, _text)};
    children.append(rows);
    return new SettingCardView(_cardColor, children);
}

QWidget* OtherSettingView::linkRow(const QString& text, std::function<void()> onTap)
{
    auto* area = new parts::TapArea(std::move(onTap));
    // The style sheet selects by this object name, so the background applies to the row and not to
    // the labels inside it. WA_StyledBackground is what makes a plain QWidget subclass paint a
    // style sheet background.
    area->setObjectName(QStringLiteral("linkRow"));
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#linkRow { background: %1; border-radius: 6px; }")
                            .arg(parts::css(ThemeUtils::withOpacity(_cardColor, 0.2))));
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(16, 10, 12, 10);
    // The text takes all the spare width, which keeps the arrow at the right edge.
    layout->addWidget(parts::label(text, _text), 1);
    layout->addWidget(parts::label(QStringLiteral("›"), _text, 18), 0);
    return area;
}

// Nests three layers: the frame shows the current name and an arrow, the menu widget wraps the
// frame, and a TapArea around both opens the list. The label starts empty; refresh() fills it.
QWidget* OtherSettingView::soundRow()
{
    VnCheckBox* voice = box(QStringLiteral("码字音效"), _app.settings.keyboardVoiceEnable(),
                            [this](bool on) { _state->setKeyboardVoice(on); });
    voice->setToolTip(QStringLiteral("容易导致卡顿，请考虑设备性能酌情开启"));

    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("soundFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#soundFrame { border: 1px solid %1; border-radius: 4px; }")
                             .arg(parts::css(ThemeUtils::withOpacity(_text, 0.3))));
    _sound = parts::label(QString(), _text, 13);
    _sound->setMinimumWidth(0);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(_sound, 1);
    layout->addWidget(parts::label(QStringLiteral("▾"), _text), 0);
    auto* menu = new RvDropDownMenu(
        frame,
        [this](const RvDropMenuData& entry) {
            // Only the id is taken from the tapped entry, and the name is looked up from that id.
            // An entry without a value counts as the empty id.
            _state->chooseSound(entry.value.value_or(QString()), AudioPlayerUtil::soundNamesMap().value(entry.value.value_or(QString())).name);
        },
        _soundMenu);
    // Mouse events pass through the menu widget and the frame inside it to the surrounding
    // TapArea, so the handler below is the one that reacts to a click.
    menu->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* tap = new parts::TapArea([this] {
        // The entries are built anew at each tap, so the selected mark follows the pack id stored
        // at that moment.
        QList<RvDropMenuData> entries;
        for (const AudioData& pack : AudioPlayerUtil::soundNames())
            entries.append({.text = pack.name, .value = pack.id, .selected = pack.id == _app.settings.keyboardVoiceId()});
        _soundMenu->showPopMenu(entries);
    });
    auto* tapLayout = new QHBoxLayout(tap);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    tapLayout->addWidget(menu);
    return parts::row({voice, tap}, {2, 3});
}

// Typed text is reported after a 500 ms delay, so that half-typed numbers are not stored at each
// key. Five characters limit the entry to 99999. A number below the minimum is raised on its way
// to the store, while the field itself is not rewritten.
QWidget* OtherSettingView::autoChapterRow()
{
    _autoChapter = new RvTextFiled({.textColor = _text,
                                    .initialText = QString::number(WriteSpUtil::getAutoChapterQty()),
                                    .maxLength = 5,
                                    .hintText = QStringLiteral(""),
                                    .inputFormatters = TextInputFormatUtils::numbers(),
                                    .onDelayChanged = [this](const QString& text) { _state->setAutoChapterText(text); },
                                    .contentPadding = QMargins(6, 2, 6, 2),
                                    .height = 26,
                                    .showBorder = true,
                                    .delayMilliseconds = 500});
    _autoChapter->setFixedWidth(60);
    // The words after the field take the rest of the row and wrap there when the panel is narrow,
    // rather than running out of sight in a row scrolled sideways.
    auto* tail = parts::label(QStringLiteral("字，回车自动分章"), _text);
    tail->setWordWrap(true);
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(parts::label(QStringLiteral("超过"), _text), 0, Qt::AlignVCenter);
    layout->addWidget(_autoChapter, 0, Qt::AlignVCenter);
    layout->addWidget(tail, 1);
    return line;
}

void OtherSettingView::openPhrases()
{
    // Both conditions are needed: with no editor open the flag can still be true, because
    // setWordBookEnable() changes it even then. In that case the general phrase page opens.
    if (_app.settingsEditor && _state->wordBookEnable()) {
        QString name;
        // The lookup can fail or succeed without finding a book, hence the two checks. Either way
        // the page still opens with the book's id, just with an empty name.
        if (auto book = WriteBookDao::getBookById(_bookId); book.ok() && book.value())
            name = book.value()->name;
        RouteMap::goShortWordManagePage(_bookId, name);
        return;
    }
    RouteMap::goShortWordManagePage();
}

void OtherSettingView::editWaterText()
{
    RvInputDialogOptions options;
    // The dialog starts from the stored text. Its result goes to setWaterText(), whose rebuild
    // brings the new text into the label.
    options.defValue = _state->waterText();
    options.placeHolder = QStringLiteral("请输入水印文字");
    RvDialog::showInputDialog(QStringLiteral("修改水印"), [this](const QString& text) { _state->setWaterText(text); },
                              options);
}

// Writes the current values into the widgets that can change after construction. The state calls
// it synchronously from its setters, so it must read stored values and not start a change itself.
void OtherSettingView::refresh()
{
    _wordBook->setValue(_state->wordBookEnable());
    _water->setValue(_state->exportWaterEnable());
    const QString water = _state->waterText();
    _waterText->setText(water);
    _waterText->setStyleSheet(QStringLiteral("color: %1;").arg(
        parts::css(water.isEmpty() ? QColor(0xFF999999) : ThemeUtils::withOpacity(_text, 0.6))));
    const QString name = _app.settings.keyboardVoiceName();
    // The name is cut to the width the label has at the time of this call, but never to less than
    // 40 pixels: at a width of 10 it is still cut for 40, at 120 for 120. An empty name shows the
    // prompt to choose one.
    _sound->setText(_sound->fontMetrics().elidedText(name.isEmpty() ? QStringLiteral("请选择") : name, Qt::ElideRight,
                                                     qMax(40, _sound->width())));
    _volumeRow->setVisible(_app.settings.keyboardVoiceEnable());
    // The argument is a whole new configuration, so a field left out would fall back to its
    // default; range, colour and both callbacks are therefore given again and must match those in
    // the constructor. This also runs during a drag, since setVolume() triggers a rebuild.
    _volume->reconfigure({.value = double(_app.settings.keyboardVoiceVolume()),
                          .currentValue = double(_app.settings.keyboardVoiceVolume()),
                          .min = 0,
                          .max = 100,
                          .color = _text,
                          .onChanged = [this](int v) { _state->setVolume(v); },
                          .onChangeEnd = [this](double) { _state->volumeReleased(); }});
}
