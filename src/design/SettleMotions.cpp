/*
 * Sends running animations, then moving progress bars, straight to their end values and reports
 * whether it found one; the search covers descendants at every depth, but not the root itself.
 */
#include "design/SettleMotions.h"

#include "design/KVAnimation.h"
#include "design/KVProgressBar.h"

#include <QWidget>

bool settleMotions(QWidget* root)
{
    bool moved = false;
    for (KVAnimation* motion : root->findChildren<KVAnimation*>()) {
        if (motion->isRunning()) {
            motion->jumpTo(motion->target());
            moved = true;
        }
    }
    // A bar's fill follows a spring of its own.
    for (KVProgressBar* bar : root->findChildren<KVProgressBar*>()) {
        if (bar->isMoving()) {
            bar->showFraction(bar->fraction());
            moved = true;
        }
    }
    return moved;
}
