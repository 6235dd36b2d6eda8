#pragma once
// The plain state of the services home: the height every tile takes once the first row has been
// laid out (none before: tiles at their natural heights).
#include <optional>

struct ComServiceState {
    std::optional<double> itemHeight;
};
