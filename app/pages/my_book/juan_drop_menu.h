#pragma once
// The volume drop-down of the new-chapter dialog and of the book-and-volume picker: the volumes by
// name.
#include "app/database/tables/write_juan_box.h"
#include "app/pages/my_book/record_drop_menu.h"

class JuanDropMenu : public RecordDropMenu<WriteJuanBox> {
public:
    JuanDropMenu(const QList<WriteJuanBox>& juans, const std::optional<WriteJuanBox>& selected,
                 OnChanged onChanged, QWidget* parent = nullptr)
        : RecordDropMenu(juans, selected, [](const WriteJuanBox& juan) { return juan.name; }, std::move(onChanged),
                         parent)
    {
    }
};
