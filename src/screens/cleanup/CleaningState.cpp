/*
 * Lends a pointer into the Results or Confirming state, valid only while that state lasts;
 * otherwise null.
 */
#include "CleaningState.h"

const ScanResult* CleaningState::reviewedResult() const
{
    if (const auto* results = as<Results>())
        return &results->result;
    if (const auto* confirming = as<Confirming>())
        return &confirming->result;
    return nullptr;
}
