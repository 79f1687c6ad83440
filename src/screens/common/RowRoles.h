#pragma once

#include <Qt>

// The item data roles the list models of the screens answer besides Qt's own
// (Qt::DisplayRole: the row's name; Qt::AccessibleTextRole: what a screen
// reader reads for the row; Qt::AccessibleDescriptionRole: what it reads
// after that (its explanation, else its hint);
// Qt::ToolTipRole: its tooltip, plain text; Qt::CheckStateRole: its
// checkbox, absent when it has none).
namespace RowRoles {

enum : int {
    // bool: the row carries the selected trait (a ticked file or item).
    selected = Qt::UserRole + 1,
    // bool, only on rows that hold others (a cleanup category): whether the
    // rows under it are shown.
    expanded,
    // bool: a double click opens the row's file (the first click's toggle is
    // undone), instead of counting as one more click.
    opensOnDoubleClick,
    // QString: what pressing the row does ("Collapse", "Expand"), for
    // assistive technology (the help text and the Press action's
    // description).
    pressHint,
    // The first role a model may use for values of its own.
    firstOwn = Qt::UserRole + 32,
};

} // namespace RowRoles
