/*
 * Keeps one animation per highlighted row in `fades`. setHovered() sends the old row's animation
 * to 0 and the new row's to 1, and each value change goes out as stepped(). A finished animation
 * passes through settle(), which forgets it once it rests at 0, while amount() reads the present
 * value for painting.
 */
#include "screens/common/RowHoverMotion.h"

#include "design/KVAnimation.h"
#include "design/KVMotion.h"

#include <algorithm>

RowHoverMotion::RowHoverMotion(QObject* parent) : QObject(parent) {}

RowHoverMotion::~RowHoverMotion() = default;

RowHoverMotion::Fade* RowHoverMotion::fadeOf(const QModelIndex& index)
{
    for (Fade& fade : fades)
        if (fade.index.isValid() && fade.index == index)
            return &fade;
    return nullptr;
}

void RowHoverMotion::setHovered(const QModelIndex& index)
{
    if (index == hovered_ && (index.isValid() || !hovered_.isValid()))
        return;
    // Rows that went while highlighted leave nothing behind.
    for (auto gone = fades.begin(); gone != fades.end();) {
        if (gone->index.isValid()) {
            ++gone;
            continue;
        }
        gone->motion->deleteLater();
        gone = fades.erase(gone);
    }
    const QModelIndex before = hovered_;
    // Set before the old row's target changes, because settle() keeps a fade whose row is still
    // hovered_.
    hovered_ = index;
    if (Fade* leaving = before.isValid() ? fadeOf(before) : nullptr)
        leaving->motion->setTarget(0.0);
    if (!index.isValid())
        return;
    // A row the pointer comes back to while it fades out is still in `fades`, so its own animation
    // is sent back to 1.
    Fade* coming = fadeOf(index);
    if (!coming) {
        auto* motion = new KVAnimation(KVMotion::hover, 0.0, this);
        fades.push_back(Fade{QPersistentModelIndex(index), motion});
        // Looks the entry up by its animation, as entries shift within the vector when others are
        // erased.
        connect(motion, &KVAnimation::valueChanged, this, [this, motion] {
            for (const Fade& fade : fades)
                if (fade.motion == motion && fade.index.isValid())
                    emit stepped(fade.index);
        });
        connect(motion, &KVAnimation::finished, this, [this, motion] { settle(motion); });
        coming = &fades.back();
    }
    coming->motion->setTarget(1.0);
}

void RowHoverMotion::settle(KVAnimation* motion)
{
    // A highlight back at rest, or one whose row went, is forgotten.
    const auto done = std::find_if(fades.begin(), fades.end(), [&](const Fade& fade) {
        return fade.motion == motion && (!fade.index.isValid() || (motion->value() == 0.0 && fade.index != hovered_));
    });
    if (done == fades.end())
        return;
    // The animation's own signal led here, so it is deleted later from the event loop.
    done->motion->deleteLater();
    fades.erase(done);
}

double RowHoverMotion::amount(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0.0;
    for (const Fade& fade : fades)
        if (fade.index == index)
            return std::clamp(fade.motion->value(), 0.0, 1.0);
    return 0.0;
}

bool RowHoverMotion::isMoving() const
{
    return std::any_of(fades.begin(), fades.end(), [](const Fade& fade) { return fade.motion->isRunning(); });
}
