#include "settings/AppResources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void initializeKuvroResources()
{
    Q_INIT_RESOURCE(kuvro);
}

namespace AppResources {

void initialize()
{
    static const bool done = (initializeKuvroResources(), true);
    (void)done;
}

} // namespace AppResources
