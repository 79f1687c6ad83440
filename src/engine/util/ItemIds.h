#pragma once

#include <QUuid>

// Ids for the items a scan finds.
namespace ItemIds {

// A new random id (version 4, the DCE variant), as QUuid::createUuid()
// makes, drawn from a generator of the calling thread that was seeded once
// from the system's randomness: a scan that finds a hundred thousand items
// asks the system for randomness once, not once per item.
QUuid next();

}
