#pragma once
// What the window's close path asks of the chapter editor, on the editor registered at the time.
#include "app/pages/home/home_neighbours.h"

class RegisteredEditorOnExit : public EditorOnExit {
public:
    bool isOpen() const override;
    void saveBeforeExit() override;
};
