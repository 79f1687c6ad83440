#pragma once

// Hands out now the layout requests that wait, and those that handling them
// brings in turn (a new size hint moves the layout above; a new size, those
// inside), until none is left: every widget shown stands where the next
// frame will paint it. For a screen put on show, so that what its layout
// changes (columns, rows, cut texts) is in place before its motions are
// settled, and its first frame is the one it keeps.
void layOutNow();
