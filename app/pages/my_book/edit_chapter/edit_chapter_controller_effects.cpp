// The small behaviours around typing: the key's sound, the particle burst on Space and Enter, the
// scrolling that keeps the caret off the bottom of the view, and the privacy blur while the
// program is in the background.
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/field_scroll_lift.h"

#include "app/config/app_context.h"
#include "app/utils/eventbus/key_voice_event.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/particle_burst.h"
#include "lumenkit/config/rv_global.h"

#include <QTimer>

namespace edit_chapter_controller_effects {

const QString kSpace = QStringLiteral("Space");
const QString kEnter = QStringLiteral("Enter");

ParticleBurstOptions editorBurst()
{
    ParticleBurstOptions o;
    o.particleCount = 30;
    o.direction = 90;
    o.spread = 360;
    o.startSpeed = 30;
    o.decay = 0.9;
    o.gravity = 1;
    o.drift = 0;
    o.flat = false;
    o.scale = 1;
    o.ticks = 60;
    for (QRgb c : {0xFF26CCFFu, 0xFFA25AFDu, 0xFFFF5E7Eu, 0xFFFCFF42u, 0xFFFFA62Du, 0xFFFF36FFu})
        o.colors << QColor::fromRgba(c);
    o.shapes = {ParticleBurstOptions::Shape::circle, ParticleBurstOptions::Shape::square,
                ParticleBurstOptions::Shape::star};
    return o;
}

} // namespace edit_chapter_controller_effects

using namespace edit_chapter_controller_effects;

void EditChapterController::subscribeKeyVoice()
{
    _keyVoice = EventBusUtils::global()->on<KeyVoiceEvent>(
        this, [this](KeyVoiceEvent& event) { playAudioWindows(event.keyLabel); });
}

void EditChapterController::stopEffects()
{
    _keyVoice.cancel();
    _audio->dispose();
    if (_scrollLift)
        _scrollLift->stop();
    // The overlay lives on the window, which outlives the editor.
    delete _burst;
}

void EditChapterController::playAudioWindows(const QString& keyLabel)
{
    // The events come from the keyboard listener only, so the listener runs. A key pressed in
    // another field or while the program is in the background (the stay timer stops then) is not
    // the author writing here.
    if (!_stayTimer->isActive() || !isValueFocused())
        return;
    _audio->playAudioByKey(keyLabel);
    if ((keyLabel == kSpace || keyLabel == kEnter) && _app.settings.liHuaEnable())
        playLiHua();
}

bool EditChapterController::isValueFocused() const { return _field && _field->hasFocus(); }

void EditChapterController::playLiHua()
{
    if (!isValueFocused())
        return;
    QWidget* window = RvGlobal::globalContext();
    if (!window || window->width() == 0 || window->height() == 0)
        return;
    const std::optional<QRectF> caret = _field->caretRectOnScreen(_field->selectionExtent());
    if (!caret)
        return;
    if (!_burst || _burst->parentWidget() != window)
        _burst = new ParticleBurstOverlay(window);
    const QPointF anchor = window->mapFromGlobal(QPointF(caret->center().x(), caret->top() - kBurstAboveCaret));
    ParticleBurstOptions options = editorBurst();
    options.origin = QPointF(anchor.x() / window->width(), anchor.y() / window->height());
    _burst->play(options);
}

void EditChapterController::autoScroll()
{
    afterNextFrame([this] {
        if (!_field || !state.viewportHeight)
            return;
        const std::optional<QRectF> caret = _field->caretRectInView(_field->selectionBase());
        if (!caret)
            return;
        // The caret's top in the view is its top in the text (below the title row) less the scroll
        // offset; the bars above the field push it further down the writing column.
        const double bars = (state.toolsEnable ? state.toolbarHeight : 0)
            + (state.chapterTags.isEmpty() ? 0 : state.tagBarHeight) + (state.isSearching ? state.searchBarHeight : 0);
        const double d = caret->top() - *state.viewportHeight * (1 - state.autoScrollPercent) + bars;
        if (d > 0)
            animateScrollTo(_field->scrollY() + d + caret->height() / 2);
    });
}

void EditChapterController::animateScrollTo(double target)
{
    if (!_scrollLift)
        _scrollLift = new FieldScrollLift(kAutoScrollMs, this);
    _scrollLift->liftTo(_field, target);
}

bool EditChapterController::isAutoScrolling() const { return _scrollLift && _scrollLift->isRunning(); }

bool EditChapterController::canScroll() const { return _field && _field->canScroll(); }

void EditChapterController::openSafeMode()
{
    if (WriteSpUtil::getSafeModeEnable())
        state.isSafeMode = true;
}

void EditChapterController::closeSafeMode()
{
    if (state.isSafeMode())
        state.isSafeMode = false;
}
