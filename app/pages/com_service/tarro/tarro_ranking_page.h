#pragma once
// The Tarro ranking ("/TarroRankingPage", head bar "Tarro等级排榜榜Top50"): the empty view until the
// server's list has rows; then one entry per row in the order received (place, round avatar,
// nickname, level) above the footer with the user's own place. Names and avatar addresses come
// from other users: names are shown as plain text, avatars load only from web addresses.
#include <QWidget>
#include <optional>

class RvPageBuilderBase;
class TarroRankingController;

class TarroRankingPage : public QWidget {
    Q_OBJECT
public:
    explicit TarroRankingPage(QWidget* parent = nullptr);

    TarroRankingController* controller() const;

    // The avatar source a row's address gives: the address when it is an http(s) one, else the
    // default picture.
    static QString avatarSource(const std::optional<QString>& avatar);
    // The level text of a row: level + "级", "-" when absent.
    static QString levelText(const std::optional<qint64>& level);

private:
    QWidget* buildView(TarroRankingController& controller);

    RvPageBuilderBase* _builder = nullptr;
};
