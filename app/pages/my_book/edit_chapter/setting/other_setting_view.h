#pragma once
// The editor's side-bar panel "其他": links to the phrase, sensitive-word and replace-rule pages,
// then the input, privacy, counting, export and storage groups. The logic is
// OtherSettingViewState; the panel owns the typing-sound preview player and releases it when it goes.
#include "app/pages/my_book/edit_chapter/setting/other_setting_view_state.h"

#include <QColor>
#include <QWidget>
#include <memory>
#include <optional>

struct AppContext;
class AudioPlayerUtil;
class QLabel;
class RvDropDownMenuController;
class RvTextFiled;
class VnCheckBox;
class VnSeekBar;

class OtherSettingView : public QWidget {
    Q_OBJECT
public:
    OtherSettingView(AppContext& app, const QColor& cardColor, std::optional<QColor> textColor, qint64 bookId,
                     QWidget* parent = nullptr);
    ~OtherSettingView() override;

    OtherSettingViewState& state() { return *_state; }
    // The host passes another book: the own-phrase-list flag is read again.
    void setBookId(qint64 bookId);

    VnCheckBox* checkBox(const QString& label) const;
    RvTextFiled* autoChapterField() const { return _autoChapter; }
    QWidget* volumeRow() const { return _volumeRow; }
    VnSeekBar* volumeBar() const { return _volume; }
    QLabel* soundLabel() const { return _sound; }
    QLabel* waterTextLabel() const { return _waterText; }
    void openPhrases();
    void editWaterText();

private:
    void refresh();
    VnCheckBox* box(const QString& label, bool value, std::function<void(bool)> onChanged, bool follows = false);
    QWidget* group(const QString& title, const QList<QWidget*>& rows);
    QWidget* linkRow(const QString& text, std::function<void()> onTap);
    QWidget* soundRow();
    QWidget* autoChapterRow();

    AppContext& _app;
    QColor _cardColor;
    QColor _text;
    qint64 _bookId;
    std::unique_ptr<AudioPlayerUtil> _player;
    std::unique_ptr<OtherSettingViewState> _state;
    RvDropDownMenuController* _soundMenu;
    QList<VnCheckBox*> _boxes;
    VnCheckBox* _wordBook = nullptr;
    VnCheckBox* _water = nullptr;
    QLabel* _sound = nullptr;
    QWidget* _volumeRow = nullptr;
    VnSeekBar* _volume = nullptr;
    RvTextFiled* _autoChapter = nullptr;
    QLabel* _waterText = nullptr;
};
