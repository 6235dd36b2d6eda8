#pragma once
// The off-screen picture of a widget, waited for while the event loop runs its passes.
#include "app/widgets/off_screen_render.h"
#include "tests/support/wait_until.h"

#include <optional>

inline platform::Result<OffScreenRender::Rendered> renderedOffScreen(QWidget* widget, QSize size,
                                                                     double pixelRatio = OffScreenRender::kPixelRatio)
{
    std::optional<platform::Result<OffScreenRender::Rendered>> answer;
    OffScreenRender::render(widget, size, pixelRatio, nullptr, [&](auto rendered) { answer = std::move(rendered); });
    if (!waitUntil([&] { return answer.has_value(); }))
        return platform::Result<OffScreenRender::Rendered>::failure(QStringLiteral("no answer"));
    return std::move(*answer);
}
