#pragma once

class QWidget;

// Ends every motion under `root` where it was going (figures rolling, charts
// and fills moving, highlights fading): what it shows next is the end of
// each. For a screen put on show with figures it has never shown: they stand
// there at once, as if they had always been there, instead of moving in
// from what the screen held before it was fed. Whether any motion was under
// way.
bool settleMotions(QWidget* root);
